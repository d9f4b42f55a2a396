#pragma once

// The strips of the case window: paints CWaveStrips, scrolls and pages the
// shown window (scroll bar of the form, wheel, keys), zooms and shifts the
// current channel, and shows the value and time under the pointer.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include <vector>

#include "analysis/event_record.h"
#include "review/wave_strips.h"

class CSettingsSet;

// What shows the value under the pointer. The plain one is Qt's tooltip; a
// richer tip window can take its place.
class IWaveToolTip {
public:
    virtual ~IWaveToolTip() = default;
    // hot: the area (widget coordinates) the text belongs to.
    virtual void Show(QWidget* owner, const QString& text, const QRect& hot, const QPoint& globalPos) = 0;
    virtual void Hide() = 0;
};

class CPlainWaveToolTip : public IWaveToolTip {
public:
    void Show(QWidget* owner, const QString& text, const QRect& hot, const QPoint& globalPos) override;
    void Hide() override;
};

class CWaveView : public QWidget {
public:
    enum { IDC_WAVE_VIEW = 3010 };

    explicit CWaveView(QWidget* parent = nullptr);
    ~CWaveView() override;

    // Rebuilds the strips from the settings set, the case files and the
    // event store, keeping the shown window where it can.
    void Rebuild();
    CWaveStrips& Strips() { return m_strips; }

    int64_t Begin() const { return m_nBeginMs; }
    int64_t Length() const { return m_nLengthMs; }
    int64_t RecordMs() const { return m_strips.RecordMs(); }
    int ScreenTimeIndex() const { return m_nScreenTimeIndex; }
    void SetScreenTimeIndex(int index);
    void SetBegin(int64_t ms);
    void Page(int pages);
    void Step(int steps);

    int CurrentStrip() const { return m_strips.Current(); }
    void SetCurrentStrip(int strip);
    // Zoom and shift of the current channel's display range (its style).
    void ZoomCurrent(bool larger);
    void ShiftCurrent(int up);
    void ResetCurrent();

    void SetToolTip(std::unique_ptr<IWaveToolTip> tip);

    // Editing: the mark type a drag makes (-1: dragging only selects).
    void SetMarkType(int markId) { m_nMarkType = markId; }
    int MarkType() const { return m_nMarkType; }
    // Selected events, by value (indices move as events are edited).
    const std::vector<EventRecord>& Selection() const { return m_selection; }
    void SelectEvent(const EventRecord& e);
    // Shows the event (scrolls to it when outside the window) and selects it.
    void ShowEvent(const EventRecord& e);
    // Removes the selected events as one undo step.
    void DeleteSelection();
    // Called after the selection changed.
    std::function<void()> onSelectionChanged;
    // Called after the shown window or the screen time changed.
    std::function<void()> onWindowChanged;
    // Called when the current strip changed.
    std::function<void(int)> onCurrentChanged;

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    tCHAN_STYLE* CurrentStyle();
    int64_t XToMs(int x) const;
    int MsToX(int64_t ms) const;
    void PruneSelection();
    void DragEdgeTo(int64_t ms);
    void WindowChanged();

    CWaveStrips m_strips;
    int m_nScreenTimeIndex = -1;
    int64_t m_nBeginMs = 0;
    int64_t m_nLengthMs = 0;
    std::unique_ptr<IWaveToolTip> m_tip;
    // The value tip follows the pointer and what is drawn under it.
    void ShowValueTip();
    bool m_bPointerIn = false;
    QPoint m_ptPointer;
    QPoint m_ptPointerGlobal;
    QString m_strTipShown;
    int m_nObserver = 0;
    const CSettingsSet* m_pSettings = nullptr;  // the set the strips were built on

    int m_nMarkType = -1;
    std::vector<EventRecord> m_selection;
    enum class Drag { None, Mark, Edge } m_drag = Drag::None;
    int m_nDragStrip = -1;
    int64_t m_nDragFromMs = 0;
    int64_t m_nDragToMs = 0;
    int m_nDragFromX = 0;
    EventRecord m_dragEvent;  // the event whose edge moves, as it is now
    std::vector<EventRecord> m_dragPartners;  // the other records of the same apnea, as they are now
    bool m_bDragBegin = false;
};
