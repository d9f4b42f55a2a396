#include "Folvane/src/complex_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/fig_pdf_paths.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

namespace {

// The builder's view of the item and the page.
class ItemPathTarget : public PdfPathTarget {
public:
    ItemPathTarget(const DrawItem& item, pdf::PdfLib& lib) : m_item(item), m_lib(lib) {}
    QRectF MapRect(const RectF& r, const FigureCommon& base) override {
        QRectF out;
        folvane::MapRect(&out, r.RcL, r.RcT, r.RcWidth, r.RcHeight, base, m_item);
        return out;
    }
    std::vector<QPointF> MapPoints(const PointList& points, const FigureCommon& base) override {
        std::vector<QPointF> out;
        folvane::MapPoints(&out, points, base, 0, m_item);
        return out;
    }
    Arc ArcOf(const QRectF& r, double start, double sweep) override {
        ArcRecord arc;
        arc.X = r.x();
        arc.Y = r.y();
        arc.Width = r.width();
        arc.Height = r.height();
        arc.StartAngle = start;
        arc.SweepAngle = sweep;
        ArcPathOptions(&arc);
        return {arc.Start, arc.End, arc.Centre, arc.RadiusX, arc.RadiusY, arc.Options + QLatin1String(LargeArcOption(sweep))};
    }
    std::vector<QPointF> Smooth(const std::vector<QPointF>& points, bool closed) override {
        return SmoothedPoints(points, closed, kSmoothStepClosed);
    }
    int AddPathPoint(int path, double x, double y, const QString& type, const QString& options) override {
        return m_lib.AddPathPoint(path, x, y, WideText(type), WideText(options));
    }

private:
    const DrawItem& m_item;
    pdf::PdfLib& m_lib;
};

}  // namespace

QString ComplexPathOptions(int nextActType) {
    if (nextActType == 2) return QStringLiteral("clip cliprule=evenodd scale={1 -1}");
    if (nextActType == 5) return QStringLiteral("clip scale={1 -1}");
    return QStringLiteral("fill scale={1 -1}");
}

GdiComplexItem::~GdiComplexItem() { GdiComplexItem::ReleaseCache(); }

void GdiComplexItem::ReleaseCache() { m_regions.clear(); }

int GdiComplexItem::Prepare() {
    const ComplexFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    BuildComplexRegions(&m_regions, f->Data, *this);
    return 0;
}

int GdiComplexItem::DrawGdiplus(gdiplus::Graphics* g) {
    const ComplexFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    GradientGeom geometry;
    const bool gradient = f->Brush.Type == 3;
    if (gradient) GradientGeometry(&geometry, f->Brush.LineGBrushInfo, 0, 0, *this);
    const auto brush = CreateBrush(f->Brush, *this, gradient ? &geometry : nullptr);
    if (!brush) return 0;
    for (const gdiplus::Region& region : m_regions)
        if (!region.IsEmpty()) g->FillRegion(*brush, region);
    return 0;
}

PdfComplexItem::~PdfComplexItem() = default;

int PdfComplexItem::DrawPdf(PdfContext* pdf) {
    std::vector<PdfPathEntry> entries;
    std::vector<int> dropped;
    pdf::PdfLib* lib = pdf != nullptr ? pdf->Lib() : nullptr;
    const int result = GuardedPdfDraw(pdf, [&](pdf::PdfLib& page) {
        const ComplexFigure* f = Record();
        if (f == nullptr) return;
        FillOptionRecord fill;
        fill.Brush = &f->Brush;
        if (SetFillState(&fill, GetRectF(), *this, pdf) != 0) return;
        ItemPathTarget target(*this, page);
        BuildPdfPaths(&entries, f->Data, target, &dropped);
        const size_t n = entries.size();
        for (size_t i = 0; i + 1 < n; ++i) {
            if (entries[i].Path < 0) continue;
            page.DrawPath(entries[i].Path, 0, 0, ComplexPathOptions(entries[i + 1].ActType));
        }
        if (n > 0 && entries[n - 1].Path >= 0)
            page.DrawPath(entries[n - 1].Path, 0, 0, QStringLiteral("fill fillrule=winding scale={1 -1}"));
    });
    // The entries are ours: every path made, drawn or not, is deleted.
    if (lib != nullptr) {
        for (const PdfPathEntry& e : entries) dropped.push_back(e.Path);
        for (int path : dropped) {
            if (path < 0) continue;
            try {
                lib->DeletePath(path);
            } catch (const pdf::PdfError&) {
            }
        }
    }
    return result;
}

}  // namespace folvane
