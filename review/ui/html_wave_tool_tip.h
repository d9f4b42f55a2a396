#pragma once

// The case window's value tip under the pointer, on the HTML tooltip with its
// fixed value-tip settings.

#include "controls/ui/html_tooltip.h"
#include "review/ui/wave_view.h"

class CHtmlWaveToolTip : public IWaveToolTip {
public:
    void Show(QWidget* owner, const QString& text, const QRect& hot, const QPoint& globalPos) override;
    void Hide() override;

private:
    CHtmlToolTip m_tip;
    bool m_bCreated = false;
};
