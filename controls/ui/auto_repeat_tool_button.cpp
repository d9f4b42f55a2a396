#include "controls/ui/auto_repeat_tool_button.h"

#include <QMouseEvent>

#include "platform/ui/control_id.h"

CAutoRepeatToolButton::CAutoRepeatToolButton(QWidget* parent) : CGuiToolButton(parent) {
    m_repeatTimer.setInterval(kRepeatMs);
    connect(&m_repeatTimer, &QTimer::timeout, this, [this] { emit Command(platform::controlId(this)); });
}

void CAutoRepeatToolButton::mousePressEvent(QMouseEvent* event) {
    CGuiToolButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) m_repeatTimer.start();
}

void CAutoRepeatToolButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_repeatTimer.stop();
    CGuiToolButton::mouseReleaseEvent(event);
}

void CAutoRepeatToolButton::hideEvent(QHideEvent* event) {
    m_repeatTimer.stop();
    CGuiToolButton::hideEvent(event);
}
