#pragma once

// A stretch of 16-bit samples drawn as a waveform across the item, scaled by
// the control's rulers: entry to entry while the samples fit, else one
// min-max bar per pixel column. The samples are read in place (pointer and
// count, or a read view of a file mapping) while the item prepares.

#include <QLine>

#include <vector>

#include "Folvane/src/draw_item.h"
#include "Folvane/src/fig_wave.h"

namespace folvane {

class GdiAutoWaveItem : public FigureItem<AutoWaveFigure> {
public:
    ~GdiAutoWaveItem() override;
    int Prepare() override;
    int DrawGdiplus(gdiplus::Graphics* graphics) override;
    void ReleaseCache() override;

    const WaveLayout& Layout() const { return m_layout; }
    // The lines the item strokes, in order.
    std::vector<QLine> Lines() const;

protected:
    WaveLayout m_layout;
};

class PdfAutoWaveItem : public GdiAutoWaveItem {
public:
    ~PdfAutoWaveItem() override;
    int PreparePdf() override;
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
