#pragma once

// The strips of the case window: paints CWaveStrips, scrolls and pages the
// shown window (scroll bar of the form, wheel, keys), zooms and shifts the
// current channel, and shows the value and time under the pointer.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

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
    void leaveEvent(QEvent* e) override;

private:
    tCHAN_STYLE* CurrentStyle();
    void WindowChanged();

    CWaveStrips m_strips;
    int m_nScreenTimeIndex = -1;
    int64_t m_nBeginMs = 0;
    int64_t m_nLengthMs = 0;
    std::unique_ptr<IWaveToolTip> m_tip;
    int m_nObserver = 0;
    const CSettingsSet* m_pSettings = nullptr;  // the set the strips were built on
};
