#pragma once

// The flag-masked merge: each routine copies into `dst` the fields whose bit is
// set in the mask word of the `src` record that directly holds them; nested
// sub-records are merged by their own mask words; lists are replaced whole.
// The stored mask words are left as they were.

#include "Folvane/src/property_records.h"

namespace folvane {

void MergeGradient(GradientLine& dst, const GradientLine& src);
void MergeBrush(BrushRecord& dst, const BrushRecord& src);
void MergePen(PenRecord& dst, const PenRecord& src);
void MergeFont(FontRecord& dst, const FontRecord& src);
void MergeTextFormat(TextFormat& dst, const TextFormat& src);
void MergeFigureCommon(FigureCommon& dst, const FigureCommon& src);
void MergeBkData(BkData& dst, const BkData& src);
void MergeContentData(ContentData& dst, const ContentData& src);
void MergeRulerSide(RulerSide& dst, const RulerSide& src);

void MergeBK(BkRecord& dst, const BkRecord& src);
void MergeContent(ContentRecord& dst, const ContentRecord& src);
void MergeBorder(BorderRecord& dst, const BorderRecord& src);
void MergeRuler(RulerRecord& dst, const RulerRecord& src);

// Figures: each kind's parts by their own masks.
void MergeFigure(LineFigure& dst, const LineFigure& src);
void MergeFigure(RectFigure& dst, const RectFigure& src);
void MergeFigure(PieFigure& dst, const PieFigure& src);
void MergeFigure(ArcFigure& dst, const ArcFigure& src);
void MergeFigure(PolyFigure& dst, const PolyFigure& src);
void MergeFigure(CurveFigure& dst, const CurveFigure& src);
void MergeFigure(CloseCurveFigure& dst, const CloseCurveFigure& src);
void MergeFigure(ComplexFigure& dst, const ComplexFigure& src);
void MergeFigure(UnionComplexFigure& dst, const UnionComplexFigure& src);
void MergeFigure(HistoFigure& dst, const HistoFigure& src);
void MergeFigure(FPieFigure& dst, const FPieFigure& src);
void MergeFigure(FlowStrFigure& dst, const FlowStrFigure& src);
void MergeFigure(AutoWaveFigure& dst, const AutoWaveFigure& src);

// A whole property record: ID, CtrlType and ValidMask always (never the GUID);
// the group list and the value by the header mask; the sections by their own
// words; each layer replaced by a copy of the source's; the DrawFlowStr list
// when bit 0x01 of the record's mask is set.
void MergeFieldBase(FieldBase& dst, const FieldBase& src);

// The page setup record; the receiver keeps the mask of the last merge.
void MergePageInfo(PageInfoRecord& dst, const PageInfoRecord& src);

}  // namespace folvane
