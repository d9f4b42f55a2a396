#pragma once

// A flat hover button that repeats its command while held, as long as the
// pointer stays on it and it is enabled. Leaving stops the repeat, and
// coming back does not start it again.

#include "controls/ui/flat_hover_button.h"

class CAutoRepeatFlatButton : public CFlatHoverButton {
    Q_OBJECT
public:
    explicit CAutoRepeatFlatButton(QWidget* parent = nullptr);

    void SetRepeatPeriod(int ms) { m_repeatTimer.setInterval(qMax(1, ms)); }
    int RepeatPeriod() const { return m_repeatTimer.interval(); }
    bool IsRepeating() const { return m_repeatTimer.isActive(); }
    // A repeat tick with the pointer's screen position.
    void OnRepeatTimer(const QPoint& global);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_repeatTimer;
};
