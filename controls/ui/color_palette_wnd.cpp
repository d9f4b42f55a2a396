#include "controls/ui/color_palette_wnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>

#include "app/language_texts.h"
#include "controls/color_palette.h"
#include "platform/ui/control_id.h"

namespace {

constexpr int kBorder = 1;

// The owner-drawn more-colours button: a light-grey square with a 3-D edge
// and three overlapping small squares.
class MoreColorsButton : public QPushButton {
public:
    explicit MoreColorsButton(QWidget* parent) : QPushButton(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        const bool down = isDown();
        p.fillRect(r, QColor(0xC0, 0xC0, 0xC0));
        p.setPen(down ? QColor(128, 128, 128) : Qt::white);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? Qt::white : QColor(64, 64, 64));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const int o = down ? 1 : 0;
        const QColor fills[3] = {Qt::red, Qt::green, Qt::yellow};
        const QPoint at[3] = {QPoint(3, 3), QPoint(6, 6), QPoint(9, 4)};
        for (int i = 0; i < 3; ++i) {
            const QRect sq(at[i].x() + o, at[i].y() + o, 5, 5);
            p.fillRect(sq, fills[i]);
            p.setPen(Qt::black);
            p.drawRect(sq.adjusted(0, 0, -1, -1));
        }
    }
};

}  // namespace

QSize CColorPaletteWnd::ClientSize() { return QSize(kPaletteWidth, kPaletteHeight); }

CColorPaletteWnd::CColorPaletteWnd(QWidget* owner)
    // A window of the owner's window: a modal dialog that holds the owner
    // (the settings dialog) lets its clicks and keys through.
    : QWidget(owner ? owner->window() : nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_owner(owner) {
    setObjectName(QStringLiteral("ColorPalette"));
    setWindowTitle(QStringLiteral("Palatte"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kPaletteWidth + 2 * kBorder, kPaletteHeight + 2 * kBorder);
    setMouseTracking(true);
    m_font = QFont(QString::fromUtf8("宋体"));
    m_font.setPixelSize(12);
    m_font.setWeight(QFont::Normal);
    m_more = new MoreColorsButton(this);
    platform::setControlId(m_more, kPaletteMoreButtonId);
    m_more->setGeometry(kPaletteMoreButtonRect.translated(kBorder, kBorder));
    m_more->setToolTip(LoadLangString(QStringLiteral("IDS_MORE_COLORS"), QStringLiteral("Controls")));
    connect(m_more, &QPushButton::clicked, this, [this] { emit MoreColors(); });
    if (!CanReadScreen())
        setToolTip(LoadLangString(QStringLiteral("IDS_SCREEN_COLOR_UNREADABLE"), QStringLiteral("Controls")));
}

CColorPaletteWnd* CColorPaletteWnd::Open(QWidget* owner, const QRect& anchor, COLORREF colour) {
    auto* wnd = new CColorPaletteWnd(owner);
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    wnd->move(PalettePosition(anchor, area));
    wnd->SetColor(colour);
    wnd->show();
    wnd->raise();
    return wnd;
}

void CColorPaletteWnd::SetColor(COLORREF colour) {
    m_crPreview = m_crCurrent = colour;
    update();
}

bool CColorPaletteWnd::CanReadScreen() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool CColorPaletteWnd::ReadScreenPixel(const QPoint& global, COLORREF* colour) {
    if (!colour || !CanReadScreen()) return false;
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen) return false;
    const QPoint local = global - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pixel.isNull()) return false;
    const QImage img = pixel.toImage();
    if (img.isNull() || img.width() < 1) return false;
    *colour = RefFromColor(img.pixelColor(0, 0));
    return true;
}

QPoint CColorPaletteWnd::ToClient(const QPoint& global) const {
    return mapFromGlobal(global) - QPoint(kBorder, kBorder);
}

void CColorPaletteWnd::OnLButtonDown(const QPoint& global) {
    m_ptDown = global;
    m_bMoved = false;
    update();
}

void CColorPaletteWnd::OnMouseMove(const QPoint& global) {
    if (global == m_ptDown) {
        emit CursorRequest(0);
        return;
    }
    m_bMoved = true;
    const QPoint c = ToClient(global);
    const QRect client(QPoint(0, 0), ClientSize());
    const bool overPalette = client.contains(c);
    int hot = -1;
    if (overPalette && c.y() < kPaletteGridHeight) {
        hot = PaletteCellAt(c);
        if (hot >= 0) m_crPreview = PaletteCellColor(hot);
    } else if (overPalette) {
        m_crPreview = m_crCurrent;
    } else {
        COLORREF screen = 0;
        // Where the screen can't be read the preview stays on the current
        // colour rather than showing a wrong one.
        if (ReadScreenPixel(global, &screen)) {
            m_crPreview = screen;
        } else {
            m_crPreview = m_crCurrent;
            if (toolTip().isEmpty())
                setToolTip(LoadLangString(QStringLiteral("IDS_SCREEN_COLOR_UNREADABLE"), QStringLiteral("Controls")));
        }
    }
    m_nHotCell = hot;
    update();
    emit CursorRequest(m_more->geometry().contains(mapFromGlobal(global)) ? 1 : 0);
}

void CColorPaletteWnd::OnLButtonUp(const QPoint& global) {
    if (m_more->geometry().contains(mapFromGlobal(global))) {
        m_bOpening = false;
        m_more->click();
        return;
    }
    // The release of the click that opened the palette leaves it open.
    if (m_bOpening && !m_bMoved) {
        m_bOpening = false;
        grabMouse();
        grabKeyboard();
        return;
    }
    m_bOpening = false;
    Pick();
}

void CColorPaletteWnd::Pick() { emit Picked(m_crPreview); }

void CColorPaletteWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonDown(event->globalPosition().toPoint());
}

void CColorPaletteWnd::mouseMoveEvent(QMouseEvent* event) { OnMouseMove(event->globalPosition().toPoint()); }

void CColorPaletteWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonUp(event->globalPosition().toPoint());
}

void CColorPaletteWnd::keyPressEvent(QKeyEvent* event) {
    // The pointer is held by the palette; Escape is the way out without a pick.
    if (event->key() == Qt::Key_Escape) {
        emit Cancelled();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CColorPaletteWnd::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Leaving the palette for another window picks, as a release would.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !m_bOpening) Pick();
}

void CColorPaletteWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.translate(kBorder, kBorder);
    PaintPalette(&p);
}

void CColorPaletteWnd::PaintPalette(QPainter* p) {
    p->fillRect(QRect(0, 0, kPaletteWidth, kPaletteGridHeight), Qt::white);
    p->fillRect(QRect(0, kPaletteGridHeight, kPaletteWidth, kPaletteHeight - kPaletteGridHeight),
                QColor(0xC0, 0xC0, 0xC0));
    p->setPen(QColor(0x80, 0x80, 0x80));
    for (int x = 9; x <= 179; x += 10) p->drawLine(x, 0, x, kPaletteGridHeight - 1);
    for (int y = 9; y <= 119; y += 10) p->drawLine(0, y, 190, y);
    for (int i = 0; i < kPaletteCellCount; ++i)
        p->fillRect(PaletteCellRect(i).adjusted(0, 0, -1, -1), ColorFromRef(PaletteCellColor(i)));
    if (m_nHotCell >= 0) {
        QPen focus(Qt::black, 1, Qt::DotLine);
        p->setPen(focus);
        p->setBrush(Qt::NoBrush);
        p->drawRect(PaletteCellRect(m_nHotCell).adjusted(0, 0, -1, -1));
    }
    p->setPen(Qt::black);
    p->setBrush(Qt::NoBrush);
    p->drawRect(kPalettePreviewRect.adjusted(-1, -1, 0, 0));
    p->fillRect(kPalettePreviewRect, ColorFromRef(m_crPreview));
    p->setFont(m_font);
    const QFontMetrics fm(m_font);
    p->drawText(kPaletteTextPos.x(), kPaletteTextPos.y() + fm.ascent(), ColorHexText(m_crPreview));
}
