#include "controls/ui/color_picker_button.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "app/language_texts.h"
#include "controls/color_palette.h"
#include "controls/picker_pens.h"
#include "controls/sys_colors.h"
#include "controls/ui/color_drop_cursor.h"
#include "controls/ui/color_palette_wnd.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

void PostColorCommand(QObject* control, QLineEdit* buddy, COLORREF colour, const std::function<void()>& emitCommand) {
    QTimer::singleShot(0, control, emitCommand);
    if (buddy) buddy->setText(BuddyColorText(colour));
}

CColorPickerButton::CColorPickerButton(QWidget* parent)
    : QPushButton(parent), m_crColor(GetSysColor(COLOR_BTNFACE)) {
    setMinimumSize(40, 22);
    if (!CColorPaletteWnd::CanReadScreen())
        setToolTip(LoadLangString(QStringLiteral("IDS_SCREEN_COLOR_UNREADABLE"), QStringLiteral("Controls")));
}

CColorPickerButton::~CColorPickerButton() { ClosePalette(); }

void CColorPickerButton::SetColor(COLORREF colour) {
    m_crColor = colour;
    PostColorCommand(this, m_buddy, colour, [this] { emit Command(platform::controlId(this)); });
    update();
}

void CColorPickerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const QColor face = SysColor(COLOR_BTNFACE);
    p.fillRect(r, face);
    if (!m_palette) {
        // Raised frame: white top-left, dark shadow bottom-right, face inside.
        p.setPen(g_penWhite);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(g_penDkShadow);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    } else {
        p.setPen(g_penDkShadow);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    const QRect swatch = r.adjusted(3, 3, -3, -3);
    p.fillRect(swatch, ColorFromRef(m_crColor));
    p.setPen(g_penBlack);
    p.drawRect(swatch.adjusted(0, 0, -1, -1));
    // The drop-down mark at the bottom-right corner.
    const QRect box(r.right() - 10, r.bottom() - 7, 9, 6);
    p.fillRect(box, face);
    p.setPen(g_penBlack);
    for (int i = 0; i < 3; ++i) p.drawLine(box.left() + 2 + i, box.top() + 1 + i, box.right() - 2 - i, box.top() + 1 + i);
}

void CColorPickerButton::OpenPalette() {
    if (m_palette) return;
    const QRect anchor(mapToGlobal(QPoint(0, 0)), size());
    m_palette = CColorPaletteWnd::Open(this, anchor, m_crColor);
    connect(m_palette, &CColorPaletteWnd::Picked, this, &CColorPickerButton::OnPicked);
    connect(m_palette, &CColorPaletteWnd::MoreColors, this, &CColorPickerButton::OnMoreColors);
    connect(m_palette, &CColorPaletteWnd::CursorRequest, this, &CColorPickerButton::OnCursorRequest);
    connect(m_palette, &CColorPaletteWnd::Cancelled, this, &CColorPickerButton::ClosePalette);
    update();
}

void CColorPickerButton::ClosePalette() {
    if (!m_palette) return;
    CColorPaletteWnd* wnd = m_palette;
    m_palette = nullptr;
    wnd->disconnect(this);
    wnd->releaseMouse();
    wnd->releaseKeyboard();
    wnd->close();
    unsetCursor();
    update();
}

void CColorPickerButton::OnCursorRequest(int overMoreButton) {
    if (m_palette && overMoreButton != 1) setCursor(ColorDropCursor());
    else setCursor(Qt::ArrowCursor);
}

void CColorPickerButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    OpenPalette();
    if (m_palette) m_palette->OnLButtonDown(event->globalPosition().toPoint());
}

void CColorPickerButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    if (m_palette) m_palette->OnMouseMove(event->globalPosition().toPoint());
}

void CColorPickerButton::mouseReleaseEvent(QMouseEvent* event) {
    setDown(false);
    if (event->button() == Qt::LeftButton && m_palette) m_palette->OnLButtonUp(event->globalPosition().toPoint());
}

void CColorPickerButton::OnPicked(COLORREF colour) {
    ClosePalette();
    if (colour == m_crColor) {
        update();
        return;
    }
    SetColor(colour);
}

void CColorPickerButton::OnMoreColors() {
    ClosePalette();
    QColor chosen;
    if (platform::Ui().PickColor(this, ColorFromRef(m_crColor), &chosen) && chosen.isValid())
        SetColor(RefFromColor(chosen));
}
