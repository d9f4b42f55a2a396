#include "Folvane/src/record_merge.h"

namespace folvane {

namespace {

// Copies `from` into `to` when `bit` is set in `mask`.
template <class T>
void Take(int mask, int bit, T& to, const T& from) {
    if ((mask & bit) != 0) to = from;
}

}  // namespace

void MergeGradient(GradientLine& dst, const GradientLine& src) {
    const int m = src.Mask;
    Take(m, 0x01, dst.Type, src.Type);
    if (m & 0x02) {
        dst.ScaleDependBgn = src.ScaleDependBgn;
        dst.RulerDependBgn = src.RulerDependBgn;
        dst.BgnPtX = src.BgnPtX;
        dst.BgnPtY = src.BgnPtY;
    }
    if (m & 0x04) {
        dst.ScaleDependEnd = src.ScaleDependEnd;
        dst.RulerDependEnd = src.RulerDependEnd;
        dst.EndPtX = src.EndPtX;
        dst.EndPtY = src.EndPtY;
    }
    Take(m, 0x08, dst.Degree, src.Degree);
}

void MergeBrush(BrushRecord& dst, const BrushRecord& src) {
    const int m = src.Mask;
    Take(m, 0x01, dst.Type, src.Type);
    Take(m, 0x02, dst.ForeColor, src.ForeColor);
    Take(m, 0x04, dst.BackColor, src.BackColor);
    Take(m, 0x08, dst.HatchStyle, src.HatchStyle);
    MergeGradient(dst.LineGBrushInfo, src.LineGBrushInfo);
}

void MergePen(PenRecord& dst, const PenRecord& src) {
    const int m = src.Mask;
    Take(m, 0x01, dst.Type, src.Type);
    Take(m, 0x02, dst.Width, src.Width);
    Take(m, 0x04, dst.DashStyle, src.DashStyle);
    Take(m, 0x08, dst.Align, src.Align);
    if (m & 0x10) {
        dst.BgnCaps = src.BgnCaps;
        dst.EndCaps = src.EndCaps;
    }
    Take(m, 0x20, dst.LineJoin, src.LineJoin);
    if ((m & 0x40) && &dst != &src) dst.DashPattern = src.DashPattern;
    MergeBrush(dst.PenBrush, src.PenBrush);
}

void MergeFont(FontRecord& dst, const FontRecord& src) {
    const int m = src.Mask;
    Take(m, 0x01, dst.FtName, src.FtName);
    Take(m, 0x02, dst.Size, src.Size);
    Take(m, 0x04, dst.Style, src.Style);
    Take(m, 0x08, dst.Unit, src.Unit);
    MergeBrush(dst.PenBrush, src.PenBrush);
}

void MergeTextFormat(TextFormat& dst, const TextFormat& src) {
    const int m = src.Mask;
    Take(m, 0x01, dst.AlignH, src.AlignH);
    Take(m, 0x02, dst.AlignV, src.AlignV);
    Take(m, 0x04, dst.Format, src.Format);
    if (m & 0x08) {
        dst.Rotate = src.Rotate;
        dst.RotDegree = src.RotDegree;
    }
}

void MergeFigureCommon(FigureCommon& dst, const FigureCommon& src) {
    const int m = src.Mask;
    // CtrlID is the figure's key and never changes by a merge.
    if (m & 0x02) {
        dst.RulerDependOffset = src.RulerDependOffset;
        dst.RulerDependLT = src.RulerDependLT;
        dst.RulerDependSize = src.RulerDependSize;
    }
    if (m & 0x04) {
        dst.ScaleDependOffset = src.ScaleDependOffset;
        dst.ScaleDependLT = src.ScaleDependLT;
        dst.ScaleDependSize = src.ScaleDependSize;
    }
    Take(m, 0x08, dst.FigLevel, src.FigLevel);
    Take(m, 0x10, dst.GroupFlag, src.GroupFlag);
}

void MergeBkData(BkData& dst, const BkData& src) {
    Take(src.Mask, 0x02, dst.ImagePath, src.ImagePath);
    Take(src.Mask, 0x04, dst.HLineNUM, src.HLineNUM);
    Take(src.Mask, 0x08, dst.VLineNUM, src.VLineNUM);
}

void MergeContentData(ContentData& dst, const ContentData& src) {
    Take(src.Mask, 0x01, dst.DynEdit, src.DynEdit);
    Take(src.Mask, 0x02, dst.Text, src.Text);
}

void MergeRulerSide(RulerSide& dst, const RulerSide& src) {
    const int m = src.Mask;
    if (m & 0x01) {
        dst.SmallVal = src.SmallVal;
        dst.LargeVal = src.LargeVal;
    }
    if (m & 0x02) {
        dst.DrawLine = src.DrawLine;
        dst.LineStartVal = src.LineStartVal;
        dst.LineSpan = src.LineSpan;
        dst.LineLen = src.LineLen;
        dst.LineMaxNum = src.LineMaxNum;
    }
    if (m & 0x04) {
        dst.DrawComm = src.DrawComm;
        dst.CommFlag = src.CommFlag;
        dst.CommStartIdx = src.CommStartIdx;
        dst.CommSpan = src.CommSpan;
        dst.CommMaxNum = src.CommMaxNum;
        dst.DesimalNum = src.DesimalNum;
    }
    if ((m & 0x08) && &dst != &src) dst.ExComment = src.ExComment;
    MergePen(dst.RulerPen, src.RulerPen);
    MergeFont(dst.RulerFont, src.RulerFont);
    MergeTextFormat(dst.RulerTAlign, src.RulerTAlign);
}

void MergeBK(BkRecord& dst, const BkRecord& src) {
    MergeBrush(dst.BkBrush, src.BkBrush);
    MergePen(dst.HPen, src.HPen);
    MergePen(dst.VPen, src.VPen);
    MergeBkData(dst.Data, src.Data);
}

void MergeContent(ContentRecord& dst, const ContentRecord& src) {
    MergeFont(dst.Font, src.Font);
    MergeTextFormat(dst.TAlign, src.TAlign);
    MergeContentData(dst.Data, src.Data);
}

void MergeBorder(BorderRecord& dst, const BorderRecord& src) {
    MergePen(dst.BorderL, src.BorderL);
    MergePen(dst.BorderR, src.BorderR);
    MergePen(dst.BorderT, src.BorderT);
    MergePen(dst.BorderB, src.BorderB);
}

void MergeRuler(RulerRecord& dst, const RulerRecord& src) {
    MergeRulerSide(dst.RulerL, src.RulerL);
    MergeRulerSide(dst.RulerR, src.RulerR);
    MergeRulerSide(dst.RulerT, src.RulerT);
    MergeRulerSide(dst.RulerB, src.RulerB);
}

namespace {

void MergeData(LineData& dst, const LineData& src) {
    if (&dst != &src) {
        Take(src.Mask, 0x01, dst.PtList, src.PtList);
        Take(src.Mask, 0x02, dst.OffSetList, src.OffSetList);
    }
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(RectData& dst, const RectData& src) {
    Take(src.Mask, 0x01, dst.Value, src.Value);
    if (&dst != &src) Take(src.Mask, 0x02, dst.PtList, src.PtList);
    Take(src.Mask, 0x04, dst.Rect, src.Rect);
    Take(src.Mask, 0x08, dst.ImagePath, src.ImagePath);
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(PieData& dst, const PieData& src) {
    // The point list is not merged.
    Take(src.Mask, 0x01, dst.Rect, src.Rect);
    if (src.Mask & 0x02) {
        dst.StartAngle = src.StartAngle;
        dst.SweepAngle = src.SweepAngle;
    }
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(PolyData& dst, const PolyData& src) {
    if (&dst != &src) {
        Take(src.Mask, 0x01, dst.PtList, src.PtList);
        Take(src.Mask, 0x04, dst.OffsetPtList, src.OffsetPtList);
    }
    Take(src.Mask, 0x02, dst.FillMode, src.FillMode);
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(CurveData& dst, const CurveData& src) {
    if (&dst != &src) Take(src.Mask, 0x01, dst.PtList, src.PtList);
    Take(src.Mask, 0x02, dst.Offset, src.Offset);
    Take(src.Mask, 0x04, dst.Segment, src.Segment);
    Take(src.Mask, 0x08, dst.Tension, src.Tension);
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(CloseCurveData& dst, const CloseCurveData& src) {
    if (&dst != &src) Take(src.Mask, 0x01, dst.PtList, src.PtList);
    Take(src.Mask, 0x02, dst.FillMode, src.FillMode);
    Take(src.Mask, 0x08, dst.Tension, src.Tension);
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(ComplexData& dst, const ComplexData& src) {
    if (&dst == &src) return;
    Take(src.Mask, 0x01, dst.FillMode, src.FillMode);
    Take(src.Mask, 0x02, dst.Order, src.Order);
    MergeFigureCommon(dst.Base, src.Base);
    // The sub-figures always follow the source.
    dst.DrawLine = src.DrawLine;
    dst.DrawBezier = src.DrawBezier;
    dst.DrawRectangle = src.DrawRectangle;
    dst.DrawEllipse = src.DrawEllipse;
    dst.DrawPie = src.DrawPie;
    dst.DrawArc = src.DrawArc;
    dst.DrawPoly = src.DrawPoly;
    dst.DrawCurve = src.DrawCurve;
    dst.DrawCloseCurve = src.DrawCloseCurve;
}

void MergeData(HistoData& dst, const HistoData& src) {
    const int m = src.Mask;
    Take(m, 0x01, dst.HistoType, src.HistoType);
    if (m & 0x02) {
        dst.DetailCount = src.DetailCount;
        dst.Stand = src.Stand;
        dst.Index = src.Index;
        dst.DetailIndex = src.DetailIndex;
    }
    if ((m & 0x04) && &dst != &src) {
        dst.DrawComm = src.DrawComm;
        dst.CommValue = src.CommValue;
    }
    if ((m & 0x08) && &dst != &src) {
        dst.PrimeValue = src.PrimeValue;
        dst.SlaveValue = src.SlaveValue;
    }
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(FlowData& dst, const FlowData& src) {
    Take(src.Mask, 0x01, dst.Text, src.Text);
    if (&dst != &src) Take(src.Mask, 0x02, dst.PtList, src.PtList);
    MergeFigureCommon(dst.Base, src.Base);
}

void MergeData(WaveData& dst, const WaveData& src) {
    // The sample-source words travel with the value they belong to.
    if (src.Mask & 0x01) {
        dst.BDirect = src.BDirect;
        dst.Source.Samples = src.Source.Samples;
        dst.Source.SampleCount = src.Source.SampleCount;
    }
    if (src.Mask & 0x02) {
        dst.BRange = src.BRange;
        dst.Source.Mapping = src.Source.Mapping;
        dst.Source.FirstSample = src.Source.FirstSample;
        dst.Source.EndSample = src.Source.EndSample;
        dst.Source.RangeBegin = src.Source.RangeBegin;
        dst.Source.RangeEnd = src.Source.RangeEnd;
    }
    Take(src.Mask, 0x04, dst.Vert, src.Vert);
    MergeFigureCommon(dst.Base, src.Base);
}

}  // namespace

namespace {

// Most kinds are a pen (and a brush) over their data; the parts are disjoint,
// so the order of the merges does not matter.
template <class Fig>
void MergePenAndData(Fig& dst, const Fig& src) {
    MergePen(dst.Pen, src.Pen);
    MergeData(dst.Data, src.Data);
}
template <class Fig>
void MergePenBrushAndData(Fig& dst, const Fig& src) {
    MergePenAndData(dst, src);
    MergeBrush(dst.Brush, src.Brush);
}

}  // namespace

void MergeFigure(LineFigure& dst, const LineFigure& src) { MergePenAndData(dst, src); }
void MergeFigure(ArcFigure& dst, const ArcFigure& src) { MergePenAndData(dst, src); }
void MergeFigure(CurveFigure& dst, const CurveFigure& src) { MergePenAndData(dst, src); }
void MergeFigure(AutoWaveFigure& dst, const AutoWaveFigure& src) { MergePenAndData(dst, src); }
void MergeFigure(RectFigure& dst, const RectFigure& src) { MergePenBrushAndData(dst, src); }
void MergeFigure(PieFigure& dst, const PieFigure& src) { MergePenBrushAndData(dst, src); }
void MergeFigure(PolyFigure& dst, const PolyFigure& src) { MergePenBrushAndData(dst, src); }
void MergeFigure(CloseCurveFigure& dst, const CloseCurveFigure& src) { MergePenBrushAndData(dst, src); }
void MergeFigure(ComplexFigure& dst, const ComplexFigure& src) { MergePenBrushAndData(dst, src); }
void MergeFigure(UnionComplexFigure& dst, const UnionComplexFigure& src) {
    // Only the brush (with its gradient line) is merged.
    MergeBrush(dst.Brush, src.Brush);
}
void MergeFigure(HistoFigure& dst, const HistoFigure& src) {
    MergeData(dst.Data, src.Data);
    MergeFont(dst.Font, src.Font);
    MergeTextFormat(dst.Align, src.Align);
    MergeBrush(dst.Brush, src.Brush);
    MergePen(dst.Pen, src.Pen);
}
void MergeFigure(FPieFigure& dst, const FPieFigure& src) {
    const int m = src.Mask;
    MergeFigureCommon(dst.Base, src.Base);
    Take(m, 0x02, dst.StartDegree, src.StartDegree);
    if (&dst != &src) {
        if (m & 0x04) {
            dst.DrawComm = src.DrawComm;
            dst.Comment = src.Comment;
        }
        if (m & 0x08) {
            dst.TotalValue = src.TotalValue;
            dst.Value = src.Value;
        }
        Take(m, 0x10, dst.PenList, src.PenList);
        Take(m, 0x20, dst.BrushList, src.BrushList);
    }
    Take(m, 0x40, dst.Rect, src.Rect);
    MergeFont(dst.Font, src.Font);
    MergeTextFormat(dst.TextAlign, src.TextAlign);
}
void MergeFigure(FlowStrFigure& dst, const FlowStrFigure& src) {
    MergeData(dst.Data, src.Data);
    MergeFont(dst.Font, src.Font);
    MergeTextFormat(dst.Align, src.Align);
}

void MergeFieldBase(FieldBase& dst, const FieldBase& src) {
    if (&dst == &src) return;
    dst.Header.ID = src.Header.ID;
    dst.Header.CtrlType = src.Header.CtrlType;
    dst.Header.ValidMask = src.Header.ValidMask;
    Take(src.HeaderMask, 0x01, dst.GroupList, src.GroupList);
    Take(src.HeaderMask, 0x02, dst.Value, src.Value);
    MergeBK(dst.BK, src.BK);
    MergeContent(dst.Content, src.Content);
    MergeRuler(dst.Ruler, src.Ruler);
    MergeBorder(dst.Border, src.Border);
    dst.LevelB = src.LevelB;
    dst.LevelM = src.LevelM;
    dst.LevelT = src.LevelT;
    Take(src.Mask, 0x01, dst.DrawFlowStr, src.DrawFlowStr);
}

void MergePageInfo(PageInfoRecord& dst, const PageInfoRecord& src) {
    const int m = src.Mask;
    Take(m, 0x01, dst.PaperType, src.PaperType);
    Take(m, 0x02, dst.Unit, src.Unit);
    Take(m, 0x04, dst.PaperDirect, src.PaperDirect);
    if (m & 0x08) {
        dst.LeftMargin = src.LeftMargin;
        dst.LeftMarginVal = src.LeftMarginVal;
        dst.TopMargin = src.TopMargin;
        dst.TopMarginVal = src.TopMarginVal;
        dst.RightMargin = src.RightMargin;
        dst.RightMarginVal = src.RightMarginVal;
        dst.BottomMargin = src.BottomMargin;
        dst.BottomMarginVal = src.BottomMarginVal;
    }
    if (m & 0x10) {
        dst.VSpan = src.VSpan;
        dst.HSpan = src.HSpan;
    }
    if (m & 0x20) {
        dst.DrawPageNum = src.DrawPageNum;
        dst.PageNumStyle = src.PageNumStyle;
        dst.PageNumPos = src.PageNumPos;
    }
    MergePen(dst.PenLeft, src.PenLeft);
    MergePen(dst.PenTop, src.PenTop);
    MergePen(dst.PenRight, src.PenRight);
    MergePen(dst.PenBottom, src.PenBottom);
    dst.Mask = m;
}

}  // namespace folvane
