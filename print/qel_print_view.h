#pragma once

// The report view of the QEL310: the QEL page design with the pulse-rate
// line from "Pulse.res", the body mass index to one decimal, the logo scaled
// before it is copied, and the waves in their channel colours.

#include "print/qel_print_view_base.h"

class CQelPrintView : public CQelPrintViewBase {
public:
    static CQelPrintView* CreateObject() { return new CQelPrintView; }

    void DrawPulseRateSection(platform::CDC* dc, platform::CRect box);
    // The bitmap read at the box's size, then copied into it.
    static void DrawImageScaled(platform::CDC* dc, const platform::CRect& box, const QString& path);

protected:
    void DrawRateSection(platform::CDC* dc, platform::CRect box) override { DrawPulseRateSection(dc, box); }
    void DrawLogo(platform::CDC* dc, const platform::CRect& box) override { DrawImageScaled(dc, box, LogoPath()); }
    bool BmiWithDecimal() const override { return true; }
    bool WavesInStyleColours() const override { return true; }
    std::array<int, 3> OverviewChannels() const override { return {1, 4, 7}; }
};
