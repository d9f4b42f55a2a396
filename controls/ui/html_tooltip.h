#pragma once

// A top-most pop-up that shows a short HTML text near the pointer: balloon
// outline with an anchor, background effect, border, soft shadow and
// partial transparency, with a show delay, auto-hide and fading. It never
// takes the focus and never acts on a click.
//
// Showing values under the pointer (what the waveform view does):
//     CHtmlToolTip tip;
//     tip.Create(view, true);
//     tip.ApplyValueTipSettings();           // the fixed look of value tips
//     ...on a mouse move over a value:
//     tip.ShowTip(markup, valueRectOnScreen, QCursor::pos());
//     (or tip.ShowTip(view, markup, valueRectInView, QCursor::pos()))
//     ...when the pointer leaves every value, or after a scroll:
//     tip.HideTip();
// ShowTip shows after the initial delay and keeps the tip while the pointer
// stays inside the hot rectangle; leaving the rectangle starts hiding.
//
// Shadow and transparency use the compositor where the window system has
// one; without one the tip is drawn opaque and without a shadow (the pixels
// of other windows are never read).

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "controls/html_drawer.h"
#include "controls/ui/html_tooltip_placement.h"

// One tool of the tip: what to show and, per mask bit, its own look.
struct HtmlToolInfo {
    enum Mask : unsigned {
        kStyles = 0x01,
        kEffect = 0x02,
        kColors = 0x04,
        kDirection = 0x08,
        kBehaviour = 0x10,
        kTransparency = 0x20,
    };
    unsigned id = 0;
    QRect rect;
    QString text;
    unsigned mask = 0;
    unsigned styles = 0;
    unsigned direction = 16;
    unsigned effect = 0;
    unsigned behaviour = 0;
    uint8_t granularity = 0;
    uint8_t transparency = 0;
    html::Color colorBegin = 0;
    html::Color colorMid = 0;
    html::Color colorEnd = 0;
};

class CHtmlToolTip : public QWidget, public CHtmlNotifyTarget {
public:
    enum State : int { kHidden = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3 };
    enum TimerId : int {
        kTimerShow = 256,
        kTimerHide = 257,
        kTimerFadeIn = 258,
        kTimerFadeOut = 259,
        kTimerRepaint = 260,
    };
    enum DelayKind : int { kDelayAutoHide = 2, kDelayInitial = 3, kDelayFadeIn = 4, kDelayFadeOut = 5, kDelayRepaint = 6 };
    enum Behaviour : unsigned { kForgetOnHide = 0x01, kCloseOverTip = 0x02, kNoAutoHide = 0x10 };

    CHtmlToolTip();
    ~CHtmlToolTip() override;

    // Makes the window (owned by parent's window) with the balloon or plain
    // sizes and starts the repaint timer. Returns 1.
    int Create(QWidget* parent, bool balloon);
    void DestroyTip();

    // --- what an owner of value tips uses ---
    void ApplyValueTipSettings();
    void ShowTip(const QString& markup, const QRect& hotRect, const QPoint& pointer);
    // The same with the hot rectangle in the owner's coordinates.
    void ShowTip(QWidget* owner, const QString& markup, const QRect& hotInOwner, const QPoint& pointer);
    void HideTip() { HideAtOnce(); }

    // Mouse moves of the owner go here (only moves act).
    int RelayEvent(QEvent* event, QWidget* source);
    void ShowAt(const QString& text, const QPoint& screenPoint);

    // Settings; none repaints.
    QString m_strTip;   // written by the owner before a show
    QRect m_rcHot;      // screen coordinates
    void SetRepaintOnRequest(bool on) { m_bRepaintOnRequest = on; }
    void SetSize(int index, int value);
    int GetSize(int index) const { return index >= 0 && index < html_tip::kSizeCount ? m_nSizes[static_cast<size_t>(index)] : 0; }
    void SetSizePreset(bool balloon);
    void SetColorBk(html::Color colour) { SetColorBk(colour, colour, colour); }
    void SetColorBk(html::Color begin, html::Color mid, html::Color end);
    void SetEffectBk(unsigned effect, uint8_t granularity);
    void SetDirection(unsigned direction) { m_defTool.direction = direction; }
    void SetBehaviour(unsigned flags) { m_defTool.behaviour = flags; }
    void SetDelayTime(int kind, int milliseconds);
    void SetBorder(html::Color colour, int width, int height);
    // Taken only when width, height and brush are all set; else no border.
    void SetBorder(const QBrush& brush, int width, int height);
    void SetTransparency(int transparency);
    void SetShadow(int dx, int dy, int darkness, bool gradient, int depthX, int depthY);
    CHtmlDrawer& Drawer() { return m_drawer; }

    // State, for the owner and for tests.
    int GetState() const { return m_nState; }
    int Transparency() const { return m_nTransparency; }
    bool IsTimerActive(int id) const { return m_timers.count(id) > 0; }
    int TimerInterval(int id) const;
    const HtmlToolInfo& NextTool() const { return m_toolNext; }
    const html_tip::Placement& LastPlacement() const { return m_placement; }
    bool UsesCompositor() const { return m_bTranslucent; }
    // Runs one tick of a timer (the timers call it).
    void OnTimer(int id);
    // Shows the tool after the initial delay (useDelay) or at once; while the
    // tip still fades out, the show waits for the end of the fade.
    // mode 0 follows the pointer, 1 and 2 use the last position.
    void ScheduleShow(const HtmlToolInfo& tool, bool useDelay, int mode);
    bool IsShowPending() const { return m_bPending; }
    // Where the pointer is; the screen bounds (tests replace both).
    void SetCursorSource(std::function<QPoint()> source) { m_cursorPos = std::move(source); }
    void SetScreenBounds(const QRect& bounds) { m_rcScreen = bounds; }
    // The tip as it would show over the given background (shadow included).
    QImage RenderOver(const QImage& background) const;

    void OnHtmlNotify(unsigned message, int wParam, intptr_t lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void StartTimer(int id, int ms);
    void KillTimer(int id);
    void ShowNow();
    bool Show(const QPoint& anchor);
    void StartHiding();
    void HideAtOnce();
    void RestartAutoHide();
    void ForgetTool();
    void FinishFadeOut();
    void Repaint(int transparency);
    void PaintTip(QPainter* p, int transparency, bool shadow) const;
    QImage ShadowMask(int transparency) const;
    QRect ScreenBounds() const;

    mutable CHtmlDrawer m_drawer;  // painting draws the measured text
    QWidget* m_pParentWnd = nullptr;
    bool m_bRepaintOnRequest = true;
    QPoint m_ptLast{-1, -1};
    HtmlToolInfo m_toolCur;
    HtmlToolInfo m_toolNext;
    int m_nShowMode = 0;
    bool m_bPending = false;
    bool m_bDelayed = false;
    int m_nState = kHidden;
    int m_nTransparency = 0;
    HtmlToolInfo m_defTool;

    QImage m_bmpBack;       // the body painted with the effect
    QPainterPath m_outline;
    QRegion m_rgnWindow;
    QBrush m_borderBrush;
    int m_nBorderWidth = 1;
    int m_nBorderHeight = 1;
    html::ImageShadow m_shadow{true, 6, 6, 7, 7, 50};
    int m_nDelayAutoHide = 5000;
    int m_nDelayInitial = 500;
    int m_nDelayFadeIn = 0;
    int m_nDelayFadeOut = 0;
    bool m_bFadeIn = true;
    bool m_bFadeOut = true;
    std::array<int, html_tip::kSizeCount> m_nSizes{};
    QRect m_rcContent;
    QSize m_szWindow;
    QPoint m_ptAnchor;
    html_tip::Placement m_placement;
    bool m_bTranslucent = false;
    int m_nPaintOverride = -1;

    std::map<int, std::pair<int, int>> m_timers;  // our id -> (Qt id, interval)
    std::function<QPoint()> m_cursorPos;
    QRect m_rcScreen;
};
