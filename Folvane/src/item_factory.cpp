#include "Folvane/src/item_factory.h"

#include "Folvane/src/arc_item.h"
#include "Folvane/src/auto_wave_item.h"
#include "Folvane/src/bezier_item.h"
#include "Folvane/src/complex_item.h"
#include "Folvane/src/curve_items.h"
#include "Folvane/src/flow_text_item.h"
#include "Folvane/src/histo_item.h"
#include "Folvane/src/pie_items.h"
#include "Folvane/src/poly_items.h"
#include "Folvane/src/rectangle_item.h"
#include "Folvane/src/ruler_item.h"
#include "Folvane/src/union_region_item.h"

namespace folvane {

std::unique_ptr<DrawItem> MakeFigureItem(FigureKind kind, ItemSide side) {
    switch (kind) {
        case FigureKind::DrawArc: return MakeTwin<GdiArcItem, PdfArcItem>(side);
        case FigureKind::DrawAutoWave: return MakeTwin<GdiAutoWaveItem, PdfAutoWaveItem>(side);
        case FigureKind::DrawBezier: return MakeTwin<GdiBezierItem, PdfBezierItem>(side);
        case FigureKind::DrawCloseCurve: return MakeTwin<GdiCloseCurveItem, PdfCloseCurveItem>(side);
        case FigureKind::DrawComplex: return MakeTwin<GdiComplexItem, PdfComplexItem>(side);
        case FigureKind::DrawCurve: return MakeTwin<GdiCurveItem, PdfCurveItem>(side);
        case FigureKind::DrawEllipse: return MakeTwin<GdiEllipseItem, PdfEllipseItem>(side);
        case FigureKind::DrawFHisto: return MakeTwin<GdiHistoItem, PdfHistoItem>(side);
        case FigureKind::DrawFPie: return MakeTwin<GdiLabelledPieItem, PdfLabelledPieItem>(side);
        case FigureKind::DrawLine: return MakeTwin<GdiPolylineItem, PdfPolylineItem>(side);
        case FigureKind::DrawPie: return MakeTwin<GdiPieItem, PdfPieItem>(side);
        case FigureKind::DrawPoly: return MakeTwin<GdiPolygonItem, PdfPolygonItem>(side);
        case FigureKind::DrawRectangle: return MakeTwin<GdiRectangleItem, PdfRectangleItem>(side);
        case FigureKind::DrawUnionComplex: return MakeTwin<GdiUnionRegionItem, PdfUnionRegionItem>(side);
    }
    return nullptr;
}

std::unique_ptr<DrawItem> MakeRulerItem(ItemSide side) { return MakeTwin<RulerItem, PdfRulerItem>(side); }

std::unique_ptr<DrawItem> MakeFlowTextItem(ItemSide side) { return MakeTwin<GdiFlowTextItem, PdfFlowTextItem>(side); }

}  // namespace folvane
