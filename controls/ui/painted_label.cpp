#include "controls/ui/painted_label.h"

#include <QPainter>

#include "platform/gdi/dc.h"

CPaintedLabel::CPaintedLabel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void CPaintedLabel::ShowImage(const QString& path) {
    m_sPath = path;
    Render();
    repaint();
}

void CPaintedLabel::Render() {
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    if (m_memory.size() != size) m_memory = QImage(size, QImage::Format_RGB32);
    m_memory.fill(GroundColor());
    if (m_sPath.isEmpty()) return;
    QPainter p(&m_memory);
    platform::CDC dc(&p);
    DrawImageFile(&dc, m_memory.rect(), m_sPath);
}

void CPaintedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Render();
}

void CPaintedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_memory.isNull()) Render();
    p.drawImage(contentsRect().topLeft(), m_memory);
    drawFrame(&p);
}
