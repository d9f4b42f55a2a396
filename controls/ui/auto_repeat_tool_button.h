#pragma once

// A tool button that, while the left button is held on it, repeats its
// command every 200 ms; releasing stops at once.

#include "controls/ui/gui_tool_button.h"

class CAutoRepeatToolButton : public CGuiToolButton {
    Q_OBJECT
public:
    explicit CAutoRepeatToolButton(QWidget* parent = nullptr);

    static constexpr int kRepeatMs = 200;
    bool IsRepeating() const { return m_repeatTimer.isActive(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_repeatTimer;
};
