#include "controls/ui/collapsible_splitter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>

#include "controls/colorref.h"
#include "controls/splitter_zones.h"
#include "controls/sys_colors.h"
#include "controls/ui/collapsible_splitter_bar.h"

namespace {

const QEvent::Type kHoverEvent = static_cast<QEvent::Type>(QEvent::User + 1001);
constexpr COLORREF kArrowColour = 0xC56A31;
constexpr COLORREF kDotColour = 0xC56A2E;
constexpr COLORREF kHotColour = 0xFFCFCF;

// A small triangle, 4 wide and 2 high, pointing up/down (or left/right) with
// its middle at (cx, cy).
void DrawArrow(QPainter* p, int cx, int cy, bool horizontalLayout, bool towardsStart) {
    QPolygon tri;
    if (horizontalLayout) {
        if (towardsStart) tri << QPoint(cx - 2, cy + 1) << QPoint(cx + 2, cy + 1) << QPoint(cx, cy - 1);
        else tri << QPoint(cx - 2, cy - 1) << QPoint(cx + 2, cy - 1) << QPoint(cx, cy + 1);
    } else {
        if (towardsStart) tri << QPoint(cx + 1, cy - 2) << QPoint(cx + 1, cy + 2) << QPoint(cx - 1, cy);
        else tri << QPoint(cx - 1, cy - 2) << QPoint(cx - 1, cy + 2) << QPoint(cx + 1, cy);
    }
    p->drawPolygon(tri);
}

}  // namespace

CCollapsibleSplitter::CCollapsibleSplitter(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), m_bHorizontal(orientation == Qt::Vertical) {
    setHandleWidth(8);
    m_hoverTimer.setInterval(kSplitterHoverTimerMs);
    connect(&m_hoverTimer, &QTimer::timeout, this,
            [this] { QCoreApplication::postEvent(this, new QEvent(kHoverEvent)); });
}

QSplitterHandle* CCollapsibleSplitter::createHandle() {
    m_bHorizontal = orientation() == Qt::Vertical;
    return new CCollapsibleSplitterBar(orientation(), this);
}

bool CCollapsibleSplitter::event(QEvent* e) {
    if (e->type() == kHoverEvent) {
        if (m_hoverBar) OnHoverCheck(m_hoverBar, m_hoverBar->mapFromGlobal(QCursor::pos()));
        return true;
    }
    return QSplitter::event(e);
}

void CCollapsibleSplitter::RepaintBars() {
    for (int i = 0; i < count(); ++i) {
        if (QSplitterHandle* h = handle(i)) h->update();
    }
}

void CCollapsibleSplitter::DrawBar(QPainter* p, const QRect& bar) {
    p->fillRect(bar, SysColor(COLOR_BTNFACE));
    m_rcButton = SplitterButtonRect(bar, m_bHorizontal);
    if (m_bFlatBorder) {
        p->setPen(QColor(0x80, 0x80, 0x80));
        p->setBrush(Qt::NoBrush);
        p->drawRect(bar.adjusted(1, 1, -2, -2));
    }
    if (!m_bHideButton) DrawButton(p);
}

void CCollapsibleSplitter::DrawButton(QPainter* p) {
    const QRect b = m_rcButton;
    if (b.width() < 3 || b.height() < 1) return;
    const int x1 = SplitterFirstBoundary(b);
    const int x2 = SplitterSecondBoundary(b);
    p->fillRect(b, SysColor(COLOR_BTNFACE));
    if (m_nHotZone >= 0) {
        const QRect thirds[3] = {QRect(QPoint(b.left(), b.top()), QPoint(x1, b.bottom())),
                                 QRect(QPoint(x1, b.top()), QPoint(x2, b.bottom())),
                                 QRect(QPoint(x2, b.top()), b.bottomRight())};
        p->fillRect(thirds[m_nHotZone], ColorFromRef(kHotColour));
    }
    p->setBrush(Qt::NoBrush);
    p->setPen(Qt::black);
    p->drawRect(b.adjusted(0, 0, -1, -1));
    p->drawRect(QRect(QPoint(x1, b.top()), QPoint(x2, b.bottom())));
    const int cy = b.top() + b.height() / 2;
    const int cx1 = b.left() + b.width() / 6;
    const int cx2 = b.left() + b.width() / 2;
    const int cx3 = b.left() + b.width() * 5 / 6;
    if (m_bShowArrows) {
        p->setPen(ColorFromRef(kArrowColour));
        p->setBrush(ColorFromRef(kArrowColour));
        DrawArrow(p, cx1, cy, m_bHorizontal, true);
        DrawArrow(p, cx2 - 3, cy, m_bHorizontal, true);
        DrawArrow(p, cx2 + 3, cy, m_bHorizontal, false);
        DrawArrow(p, cx3, cy, m_bHorizontal, false);
    }
    // Grip dots along each third, 6 pixels clear of the arrows.
    const QColor dot = ColorFromRef(kDotColour);
    const struct { int from, to, mid, half; } parts[3] = {
        {b.left() + 2, x1 - 2, cx1, 2}, {x1 + 2, x2 - 2, cx2, 5}, {x2 + 2, b.right() - 2, cx3, 2}};
    for (const auto& part : parts) {
        for (int x = part.from; x + 1 <= part.to; x += 3) {
            if (m_bShowArrows && x + 1 >= part.mid - part.half - 6 && x <= part.mid + part.half + 6) continue;
            p->fillRect(QRect(x, cy - 1, 2, 2), dot);
        }
    }
}

void CCollapsibleSplitter::OnBarMouseMove(QSplitterHandle* bar, const QPoint& point) {
    if (m_bHideButton || !bar) return;
    auto* ourBar = static_cast<CCollapsibleSplitterBar*>(bar);
    m_rcButton = SplitterButtonRect(bar->rect(), m_bHorizontal);
    if (point.x() > m_rcButton.left() && point.x() < m_rcButton.left() + m_rcButton.width())
        bar->setCursor(Qt::ArrowCursor);
    else
        bar->setCursor(ourBar->SplitCursor());
    if (!m_rcButton.contains(point)) return;
    const int zone = SplitterZoneAt(m_rcButton, point.x());
    if (zone != m_nHotZone) {
        m_nHotZone = zone;
        bar->update();
    }
    m_hoverBar = bar;
    if (!m_bTimerRunning) {
        m_bTimerRunning = true;
        m_nTimerId = 1;
        m_hoverTimer.start();
    }
}

void CCollapsibleSplitter::OnHoverCheck(QSplitterHandle* bar, const QPoint& point) {
    if (bar && SplitterButtonRect(bar->rect(), m_bHorizontal).contains(point)) return;
    m_hoverTimer.stop();
    const bool wasRunning = m_bTimerRunning;
    m_bTimerRunning = false;
    m_nTimerId = 0;
    m_nHotZone = -1;
    if (wasRunning && bar) bar->update();
}

void CCollapsibleSplitter::OnBarLButtonUp(const QRect& bar, const QPoint& point) {
    if (m_bHideButton) return;
    const QRect button = SplitterButtonRect(bar, m_bHorizontal);
    if (!button.contains(point)) return;
    const int code = SplitterRequestCode(SplitterZoneAt(button, point.x()));
    if (code != 0) emit Request(code);
}
