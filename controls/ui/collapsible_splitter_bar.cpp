#include "controls/ui/collapsible_splitter_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/ui/collapsible_splitter.h"

CCollapsibleSplitterBar::CCollapsibleSplitterBar(Qt::Orientation orientation, CCollapsibleSplitter* parent)
    : QSplitterHandle(orientation, parent), m_owner(parent), m_splitCursor(cursor()) {
    setMouseTracking(true);
}

void CCollapsibleSplitterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_owner->DrawBar(&p, rect());
}

void CCollapsibleSplitterBar::mouseMoveEvent(QMouseEvent* event) {
    QSplitterHandle::mouseMoveEvent(event);
    m_owner->OnBarMouseMove(this, event->position().toPoint());
}

void CCollapsibleSplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    QSplitterHandle::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) m_owner->OnBarLButtonUp(rect(), event->position().toPoint());
}
