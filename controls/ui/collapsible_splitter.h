#pragma once

// A splitter whose bar carries a three-zone button. A click on a zone asks
// the frame (through Request) to collapse or restore a pane; what each zone
// does is the frame's business. Codes: 3 first third, 2 middle, 1 last.

#include <QRect>
#include <QSplitter>
#include <QTimer>

class QPainter;
class QSplitterHandle;

class CCollapsibleSplitter : public QSplitter {
    Q_OBJECT
public:
    // Vertical orientation stacks the panes, so the bar is horizontal.
    explicit CCollapsibleSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetFlatBorder(bool flat) { m_bFlatBorder = flat; RepaintBars(); }
    void HideButton(bool hide) { m_bHideButton = hide; RepaintBars(); }
    void ShowArrows(bool show) { m_bShowArrows = show; RepaintBars(); }
    bool IsButtonHidden() const { return m_bHideButton; }
    int HotZone() const { return m_nHotZone; }
    bool HoverTimerRunning() const { return m_bTimerRunning; }
    // The button of the last drawn bar, in that bar's coordinates.
    QRect ButtonRect() const { return m_rcButton; }

    // Bar handlers (the bar widget forwards to them; points in bar coordinates).
    void DrawBar(QPainter* painter, const QRect& bar);
    void OnBarMouseMove(QSplitterHandle* bar, const QPoint& point);
    void OnBarLButtonUp(const QRect& bar, const QPoint& point);
    // The hover check of a timer tick; point is the pointer in bar coordinates.
    void OnHoverCheck(QSplitterHandle* bar, const QPoint& point);

signals:
    // The request to the frame (message WM_USER+102, this is its lParam).
    void Request(int zoneCode);

protected:
    QSplitterHandle* createHandle() override;
    bool event(QEvent* e) override;

private:
    void DrawButton(QPainter* painter);
    void RepaintBars();

    bool m_bFlatBorder = false;
    QRect m_rcButton;
    bool m_bTimerRunning = false;
    int m_nTimerId = 0;
    bool m_bHorizontal = true;
    bool m_bShowArrows = true;
    bool m_bHideButton = false;
    int m_nHotZone = -1;
    QTimer m_hoverTimer;
    QSplitterHandle* m_hoverBar = nullptr;
};
