#include "Folvane/src/bezier_item.h"

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/figure_pdf.h"
#include "Folvane/src/fig_bezier.h"
#include "Folvane/src/pdf_guard.h"
#include "Folvane/src/pdf_options.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

void MapLineFigure(const LineFigure& figure, const DrawItem& item, std::vector<QPointF>* points,
                   std::vector<QPointF>* offsets) {
    MapPoints(points, figure.Data.PtList, figure.Data.Base, 0, item);
    MapPoints(offsets, figure.Data.OffSetList, figure.Data.Base, 2, item);
}

std::vector<std::vector<QPointF>> MovedCopies(const std::vector<QPointF>& points, const std::vector<QPointF>& offsets) {
    std::vector<std::vector<QPointF>> copies;
    if (offsets.empty()) {
        copies.push_back(points);
        return copies;
    }
    for (const QPointF& o : offsets) {
        std::vector<QPointF> moved = points;
        for (QPointF& p : moved) p += o;
        copies.push_back(std::move(moved));
    }
    return copies;
}

GdiBezierItem::~GdiBezierItem() { GdiBezierItem::ReleaseCache(); }

void GdiBezierItem::ReleaseCache() {
    m_points.clear();
    m_offsets.clear();
}

int GdiBezierItem::Prepare() {
    const LineFigure* f = Record();
    if (f == nullptr) return 0;
    ReleaseCache();
    MapLineFigure(*f, *this, &m_points, &m_offsets);
    return 0;
}

int GdiBezierItem::DrawGdiplus(gdiplus::Graphics* g) {
    const LineFigure* f = Record();
    if (f == nullptr || g == nullptr) return 0;
    const auto pen = CreatePen(f->Pen, *this);
    if (!pen || m_points.empty()) return 0;
    // The count goes to the drawing layer as it is; it reports the ones it refuses.
    for (const auto& copy : MovedCopies(m_points, m_offsets)) g->DrawBeziers(*pen, copy);
    return 0;
}

PdfBezierItem::~PdfBezierItem() = default;

int PdfBezierItem::DrawPdf(PdfContext* pdf) {
    const LineFigure* f = Record();
    if (f == nullptr) return 0;
    const int n = static_cast<int>(m_points.size());
    // A chain that is not 4 + 3k points draws nothing on the screen either:
    // it is left out and named, and the rest of the document is written.
    if (!IsBezierChain(n)) {
        if (pdf != nullptr)
            pdf->NoteSkipped(QStringLiteral("bezier figure %1 (%2 points, not 4 + 3k)").arg(f->Data.Base.CtrlID.ID).arg(n));
        return 0;
    }
    const int result = GuardedPdfDraw(pdf, [&](pdf::PdfLib& lib) {
        if (SetStrokeState(f->Pen, pdf) != 0) return;
        if (n == 4) {
            for (const auto& p : MovedCopies(m_points, m_offsets)) {
                lib.MoveTo(p[0].x(), p[0].y());
                lib.CurveTo(p[1].x(), p[1].y(), p[2].x(), p[2].y(), p[3].x(), p[3].y());
                lib.Stroke();
            }
            return;
        }
        const std::vector<const char*> types = BezierPathTypes(n);
        for (const QPointF& at : OnceOrPerOffset(m_offsets)) {
            int path = -1;
            for (int i = 0; i < n; ++i)
                path = lib.AddPathPoint(path, m_points[static_cast<size_t>(i)].x(), m_points[static_cast<size_t>(i)].y(),
                                        QString::fromLatin1(types[static_cast<size_t>(i)]), QString());
            lib.DrawPath(path, at.x(), at.y(), QStringLiteral("stroke scale={1 -1}"));
            lib.DeletePath(path);
        }
    });
    return result;
}

}  // namespace folvane
