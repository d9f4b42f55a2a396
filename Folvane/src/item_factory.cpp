#include "Folvane/src/item_factory.h"

namespace folvane {

std::unique_ptr<DrawItem> MakeFigureItem(FigureKind kind, ItemSide side) {
    (void)side;
    // One line per kind: MakeTwin<GdiXItem, PdfXItem>(side) once the kind's items exist.
    switch (kind) {
        case FigureKind::DrawArc: return std::make_unique<FigureItem<ArcFigure>>();
        case FigureKind::DrawAutoWave: return std::make_unique<FigureItem<AutoWaveFigure>>();
        case FigureKind::DrawBezier: return std::make_unique<FigureItem<LineFigure>>();
        case FigureKind::DrawCloseCurve: return std::make_unique<FigureItem<CloseCurveFigure>>();
        case FigureKind::DrawComplex: return std::make_unique<FigureItem<ComplexFigure>>();
        case FigureKind::DrawCurve: return std::make_unique<FigureItem<CurveFigure>>();
        case FigureKind::DrawEllipse: return std::make_unique<FigureItem<RectFigure>>();
        case FigureKind::DrawFHisto: return std::make_unique<FigureItem<HistoFigure>>();
        case FigureKind::DrawFPie: return std::make_unique<FigureItem<FPieFigure>>();
        case FigureKind::DrawLine: return std::make_unique<FigureItem<LineFigure>>();
        case FigureKind::DrawPie: return std::make_unique<FigureItem<PieFigure>>();
        case FigureKind::DrawPoly: return std::make_unique<FigureItem<PolyFigure>>();
        case FigureKind::DrawRectangle: return std::make_unique<FigureItem<RectFigure>>();
        case FigureKind::DrawUnionComplex: return std::make_unique<FigureItem<UnionComplexFigure>>();
    }
    return nullptr;
}

std::unique_ptr<DrawItem> MakeRulerItem(ItemSide side) {
    (void)side;
    return std::make_unique<RecordItem<RulerRecord>>();
}

std::unique_ptr<DrawItem> MakeFlowTextItem(ItemSide side) {
    (void)side;
    return std::make_unique<FigureItem<FlowStrFigure>>();
}

}  // namespace folvane
