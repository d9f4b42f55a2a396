#pragma once

// A control's background from its BK record: the filled rectangle, an
// optional picture and an even grid of inner lines (HLineNUM columns drawn
// with HPen, VLineNUM rows with VPen). On screen the picture is stretched
// into the rectangle inset by one pixel; on PDF it is fitted whole, centred,
// keeping its proportions, and read again at each draw.

#include <memory>
#include <vector>

#include "Folvane/src/draw_item.h"
#include "platform/gdiplus/gdiplus.h"

namespace folvane {

class GdiBackgroundItem : public RecordItem<BkRecord> {
public:
    ~GdiBackgroundItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;
    const gdiplus::Image* Picture() const { return m_picture.get(); }

    // The x of each inner vertical line and the y of each inner horizontal one.
    static std::vector<int> GridOffsets(int origin, int extent, int count);

private:
    std::unique_ptr<gdiplus::Image> m_picture;
};

class PdfBackgroundItem : public GdiBackgroundItem {
public:
    ~PdfBackgroundItem() override;
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
