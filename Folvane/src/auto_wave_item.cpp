#include "Folvane/src/auto_wave_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"

namespace folvane {

GdiAutoWaveItem::~GdiAutoWaveItem() { GdiAutoWaveItem::ReleaseCache(); }

void GdiAutoWaveItem::ReleaseCache() { m_layout = WaveLayout(); }

int GdiAutoWaveItem::Prepare() {
    const AutoWaveFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    const WaveSamples samples(f->Data);  // a mapped view lasts only while the entries are built
    const RulerRecord ruler = Ruler() != nullptr ? *Ruler() : RulerRecord();
    m_layout = LayoutWave(samples.Data(), samples.Count(), WaveAxesFor(f->Data, QRect(X(), Y(), Width(), Height()), ruler));
    return 0;
}

std::vector<QLine> GdiAutoWaveItem::Lines() const {
    const AutoWaveFigure* f = Record();
    return WaveLines(m_layout, f != nullptr && f->Data.Vert != 0);
}

int GdiAutoWaveItem::DrawGdiplus(gdiplus::Graphics* g) {
    const AutoWaveFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    const auto pen = CreatePen(f->Pen, *this);
    if (!pen) return 0;
    for (const QLine& l : Lines()) g->DrawLine(*pen, l.p1(), l.p2());
    return 0;
}

PdfAutoWaveItem::~PdfAutoWaveItem() = default;

int PdfAutoWaveItem::PreparePdf() {
    try {
        return Prepare();
    } catch (...) {
        return 1;
    }
}

int PdfAutoWaveItem::DrawPdf(PdfContext* pdf) {
    return GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        const AutoWaveFigure* f = Record();
        if (f == nullptr || SetStrokeState(f->Pen, pdf) != 0) return;
        const std::vector<QLine> lines = Lines();
        if (lines.empty()) return;
        for (const QLine& l : lines) {
            lib.MoveTo(l.x1(), l.y1());
            lib.LineTo(l.x2(), l.y2());
        }
        lib.Stroke();
    });
}

}  // namespace folvane
