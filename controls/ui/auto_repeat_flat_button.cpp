#include "controls/ui/auto_repeat_flat_button.h"

#include <QCursor>
#include <QMouseEvent>

#include "platform/ui/control_id.h"

CAutoRepeatFlatButton::CAutoRepeatFlatButton(QWidget* parent) : CFlatHoverButton(parent) {
    m_repeatTimer.setInterval(100);
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] { OnRepeatTimer(QCursor::pos()); });
}

void CAutoRepeatFlatButton::OnRepeatTimer(const QPoint& global) {
    if (!isEnabled() || !rect().contains(mapFromGlobal(global))) {
        m_repeatTimer.stop();
        return;
    }
    emit Command(platform::controlId(this));
}

void CAutoRepeatFlatButton::mousePressEvent(QMouseEvent* event) {
    CFlatHoverButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) m_repeatTimer.start();
}

void CAutoRepeatFlatButton::mouseMoveEvent(QMouseEvent* event) {
    CFlatHoverButton::mouseMoveEvent(event);
    if (m_repeatTimer.isActive() && !rect().contains(event->position().toPoint())) m_repeatTimer.stop();
}

void CAutoRepeatFlatButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_repeatTimer.stop();
    CFlatHoverButton::mouseReleaseEvent(event);
}

void CAutoRepeatFlatButton::hideEvent(QHideEvent* event) {
    m_repeatTimer.stop();
    CFlatHoverButton::hideEvent(event);
}
