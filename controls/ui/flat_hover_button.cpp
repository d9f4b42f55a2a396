#include "controls/ui/flat_hover_button.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "app/gdi_text.h"
#include "controls/sys_colors.h"
#include "platform/ui/control_id.h"

CFlatHoverButton::CFlatHoverButton(QWidget* parent) : QPushButton(parent) {
    setMouseTracking(true);
    setFlat(true);
    m_watchTimer.setInterval(kWatchMs);
    connect(&m_watchTimer, &QTimer::timeout, this, [this] { OnWatchTimer(QCursor::pos()); });
    connect(this, &QPushButton::clicked, this, [this] { emit Command(platform::controlId(this)); });
}

void CFlatHoverButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    const QWidget* top = window();
    if (!m_bHover && rect().contains(event->position().toPoint()) && top && top->isActiveWindow() &&
        top->isEnabled() && isEnabled()) {
        m_bHover = true;
        m_watchTimer.start();
        update();
    }
}

void CFlatHoverButton::OnWatchTimer(const QPoint& global) {
    if (rect().contains(mapFromGlobal(global))) return;
    EndHover();
}

void CFlatHoverButton::EndHover() {
    m_watchTimer.stop();
    if (!m_bHover) return;
    m_bHover = false;
    RepaintUnder();
}

void CFlatHoverButton::RepaintUnder() {
    if (parentWidget()) parentWidget()->update(geometry());
    update();
}

void CFlatHoverButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    RepaintUnder();
}

void CFlatHoverButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    if (m_bHover || down) {
        p.fillRect(r, SysColor(COLOR_BTNFACE));
        p.setPen(down ? SysColor(COLOR_BTNSHADOW) : SysColor(COLOR_BTNHIGHLIGHT));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? SysColor(COLOR_BTNHIGHLIGHT) : SysColor(COLOR_BTNSHADOW));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    const int shift = down ? 1 : 0;
    QRect content = r.adjusted(2 + shift, 2 + shift, -2 + shift, -2 + shift);
    if (!icon().isNull()) {
        const QSize is = iconSize();
        const int ix = text().isEmpty() ? content.left() + (content.width() - is.width()) / 2 : content.left() + 2;
        icon().paint(&p, QRect(QPoint(ix, content.top() + (content.height() - is.height()) / 2), is), Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (!text().isEmpty()) content.setLeft(ix + is.width() + 4);
    }
    if (!text().isEmpty()) {
        p.setPen(isEnabled() ? SysColor(COLOR_BTNTEXT) : SysColor(COLOR_GRAYTEXT));
        DrawText(&p, text(), content, DT_VCENTER | DT_SINGLELINE | (icon().isNull() ? DT_CENTER : DT_LEFT));
    }
}
