#include "controls/ui/gui_tool_button.h"

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "app/gdi_text.h"
#include "controls/sys_colors.h"
#include "controls/tool_button_colors.h"
#include "platform/ui/control_id.h"

namespace {
constexpr int kIconTextGap = 5;

QSize IconSizeOf(const QIcon& icon) {
    if (icon.isNull()) return QSize(0, 0);
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QSize(16, 16) : sizes.first();
}
}  // namespace

CGuiToolButton::CGuiToolButton(QWidget* parent) : QPushButton(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    m_hoverTimer.setInterval(kHoverTimerMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] { OnHoverTimer(QCursor::pos()); });
    connect(this, &QPushButton::clicked, this, [this] {
        if (!m_menu) emit Command(platform::controlId(this));
    });
    UpdateHotFace();
}

void CGuiToolButton::UpdateHotFace() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A themed button takes the light face of the desktop's highlight where it has one.
    const COLORREF themed = ThemedFaceColor(m_bThemed, RaisedHighlight(GetSysColor(COLOR_HIGHLIGHT)), face);
    m_clrHotFace = ColorFromRef(themed != face ? themed : HotFaceColor(face));
}

void CGuiToolButton::SetIcon(const QIcon& icon) { SetIcons(icon, icon, icon); }

void CGuiToolButton::SetIcons(const QIcon& normal, const QIcon& hot, const QIcon& pressed) {
    m_iconNormal = normal;
    m_iconHot = hot;
    m_iconPressed = pressed;
    m_bShowIcon = true;
    ReMeasure();
}

void CGuiToolButton::SetToolTip(const QString& text) {
    m_sToolTip = text;
    setToolTip(text);
}

void CGuiToolButton::SetMenu(QMenu* menu, MenuSide side) {
    m_menu = menu;
    m_menuSide = side;
    update();
}

void CGuiToolButton::ReMeasure() {
    const QSize icon = m_bShowIcon ? IconSizeOf(m_iconNormal) : QSize(0, 0);
    const QFontMetrics fm(font());
    const bool withText = m_bShowText && !text().isEmpty();
    m_nContentWidth = withText ? icon.width() + fm.horizontalAdvance(text()) : icon.width() + 7;
    m_nContentHeight = std::max({icon.height(), withText ? fm.height() : 0, height()});
    if (m_bAutoSize) resize(m_nContentWidth + 3, std::max(height(), m_nContentHeight));
    updateGeometry();
    update();
}

QSize CGuiToolButton::sizeHint() const {
    const QFontMetrics fm(font());
    const QSize icon = m_bShowIcon ? IconSizeOf(m_iconNormal) : QSize(0, 0);
    const bool withText = m_bShowText && !text().isEmpty();
    const int w = withText ? icon.width() + fm.horizontalAdvance(text()) : icon.width() + 7;
    const int h = std::max(icon.height(), fm.height()) + 8;
    return QSize(w + 12 + (m_menu ? 12 : 0), h);
}

bool CGuiToolButton::event(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange) UpdateHotFace();
    return QPushButton::event(e);
}

void CGuiToolButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) ReMeasure();
    QPushButton::changeEvent(e);
}

void CGuiToolButton::mouseMoveEvent(QMouseEvent* e) {
    QPushButton::mouseMoveEvent(e);
    if (!m_bHot && rect().contains(e->position().toPoint())) {
        m_bHot = true;
        update();
        m_hoverTimer.start();
    }
}

void CGuiToolButton::OnHoverTimer(const QPoint& global) {
    if (rect().contains(mapFromGlobal(global))) return;
    m_bHot = false;
    m_hoverTimer.stop();
    update();
}

void CGuiToolButton::mousePressEvent(QMouseEvent* e) {
    QPushButton::mousePressEvent(e);
    update();
    if (e->button() == Qt::LeftButton && m_menu && !m_bMenuShown) ShowMenu();
}

void CGuiToolButton::ShowMenu() {
    setFocus();
    m_bMenuShown = true;
    const QPoint at = m_menuSide == MenuBelow ? mapToGlobal(QPoint(0, height())) : mapToGlobal(QPoint(width(), 0));
    QPointer<CGuiToolButton> self(this);
    QPointer<QAction> triggered;
    const QMetaObject::Connection c =
        connect(m_menu, &QMenu::triggered, this, [&triggered](QAction* a) { triggered = a; });
    QAction* picked = m_menu->exec(at);
    if (!self) return;
    disconnect(c);
    if (!picked) picked = triggered;
    m_bMenuShown = false;
    setDown(false);
    m_bHot = false;
    update();
    if (picked) {
        emit Command(platform::controlId(this));
        emit MenuCommand(picked->data().toInt());
    }
}

void CGuiToolButton::mouseReleaseEvent(QMouseEvent* e) {
    QPushButton::mouseReleaseEvent(e);
    m_bHot = false;
    update();
}

void CGuiToolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool pressed = isDown();
    p.fillRect(r, m_bHot ? m_clrHotFace : SysColor(COLOR_BTNFACE));
    if (pressed || m_bHot) {
        // Pressed: dark top-left; hot: raised with light top-left.
        p.setPen(pressed ? SysColor(COLOR_BTNSHADOW) : SysColor(COLOR_BTNHIGHLIGHT));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pressed ? SysColor(COLOR_BTNHIGHLIGHT) : SysColor(COLOR_BTNSHADOW));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    QRect content = r.adjusted(4, 2, -4, -2);
    if (m_menu) {
        // The arrow part at the right with its own frame.
        const QRect arrow(r.right() - 12, r.top() + 2, 10, r.height() - 4);
        const COLORREF light = LightHighlightColor(GetSysColor(COLOR_HIGHLIGHT));
        p.setPen(m_bHot ? SysColor(COLOR_HIGHLIGHT) : SysColor(COLOR_BTNSHADOW));
        p.drawRect(arrow.adjusted(0, 0, -1, -1));
        p.setPen(m_bHot ? QColor(0xFF, 0xCA, 0x82) : ColorFromRef(light));
        p.drawLine(arrow.left() + 1, arrow.top() + 1, arrow.right() - 1, arrow.top() + 1);
        p.setPen(m_bHot ? QColor(0xFF, 0xC1, 0x6F) : ColorFromRef(light));
        p.drawLine(arrow.left() + 1, arrow.bottom() - 1, arrow.right() - 1, arrow.bottom() - 1);
        p.setPen(Qt::black);
        const int cx = arrow.center().x(), cy = arrow.center().y();
        for (int i = 0; i < 3; ++i) p.drawLine(cx - 2 + i, cy - 1 + i, cx + 2 - i, cy - 1 + i);
        content.setRight(arrow.left() - 2);
    }
    const QIcon& icon = pressed ? m_iconPressed : (m_bHot ? m_iconHot : m_iconNormal);
    const QSize is = IconSizeOf(m_iconNormal);
    const bool withText = m_bShowText && !text().isEmpty();
    int textLeft = content.left();
    if (m_bShowIcon && !icon.isNull()) {
        const int ix = withText ? content.left() : content.left() + (content.width() - is.width()) / 2;
        const int iy = content.top() + (content.height() - is.height()) / 2;
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        if (m_bHot && isEnabled() && m_bIconShadow) {
            // A silhouette one pixel down-right and the icon one up-left: lifted.
            QPixmap shape = icon.pixmap(is, mode);
            QPainter sp(&shape);
            sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            sp.fillRect(shape.rect(), ColorFromRef(FrameShadowColor(m_bThemed, RaisedHighlight(GetSysColor(COLOR_HIGHLIGHT)),
                                                                    GetSysColor(COLOR_BTNSHADOW))));
            sp.end();
            p.drawPixmap(ix + 1, iy + 1, shape);
            icon.paint(&p, QRect(QPoint(ix - 1, iy - 1), is), Qt::AlignCenter, mode);
        } else {
            icon.paint(&p, QRect(QPoint(ix, iy), is), Qt::AlignCenter, mode);
        }
        textLeft = ix + is.width() + kIconTextGap;
    }
    if (withText) {
        p.setPen(isEnabled() ? SysColor(COLOR_BTNTEXT) : SysColor(COLOR_GRAYTEXT));
        const bool centred = !(m_bShowIcon && !icon.isNull());
        const QRect tr = centred ? content : QRect(QPoint(textLeft, content.top()), content.bottomRight());
        DrawText(&p, text(), tr, DT_VCENTER | DT_SINGLELINE | (centred ? DT_CENTER : DT_LEFT));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect fo;
        fo.initFrom(this);
        fo.rect = r.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
    }
}
