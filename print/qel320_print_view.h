#pragma once

// The report view of the QEL320 and of PSG: the QEL page design with the
// heart-rate line from "HR.res", the body mass index as a whole number, the
// logo stretched from its own size, and black waves.

#include "print/qel_print_view_base.h"

class CQel320PrintView : public CQelPrintViewBase {
public:
    static CQel320PrintView* CreateObject() { return new CQel320PrintView; }

    void DrawHeartRateSection(platform::CDC* dc, platform::CRect box);

protected:
    void DrawRateSection(platform::CDC* dc, platform::CRect box) override { DrawHeartRateSection(dc, box); }
    void DrawLogo(platform::CDC* dc, const platform::CRect& box) override;
    bool BmiWithDecimal() const override { return false; }
    bool WavesInStyleColours() const override { return false; }
    std::array<int, 3> OverviewChannels() const override { return {3, 8, 2}; }
};
