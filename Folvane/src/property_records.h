#pragma once

// The property records of a report control: one FieldBase record per control,
// made of sub-records that each begin with their own mask word. A setter copies
// only the fields whose bit is set in the mask of the record that holds them;
// getters and whole copies carry the masks; the template file never stores them.
//
// Records are values: every list, and every figure of a layer, is owned by
// value, so a copy never shares anything with its source.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class FileMapping;
}

namespace folvane {

constexpr int kNewValidMask = static_cast<int>(0x80000020u);  // Border only
constexpr int kAllPartsMask = static_cast<int>(0x800000FFu);   // every part present
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// ValidMask bits: which parts of a FieldBase record are present.
enum PartBit : int {
    kPartBK = 0x01,
    kPartLevelB = 0x02,
    kPartLevelM = 0x04,
    kPartLevelT = 0x08,
    kPartContent = 0x10,
    kPartBorder = 0x20,
    kPartRuler = 0x40,
    kPartFlowStr = 0x80,
};

struct PointF {
    double X = 0.0;
    double Y = 0.0;
    bool operator==(const PointF&) const = default;
};
using PointList = std::vector<PointF>;

struct RectF {
    double RcL = 0.0, RcT = 0.0, RcWidth = 0.0, RcHeight = 0.0;
    bool operator==(const RectF&) const = default;
};

struct RectI {
    int RcL = 0, RcT = 0, RcWidth = 0, RcHeight = 0;
    bool operator==(const RectI&) const = default;
};

// The control header, also every figure's CtrlID, FigOrder entries, group
// lists and act items.
struct CtrlHeader {
    int ID = 0;
    int CtrlType = 0;
    int ValidMask = kNewValidMask;
    QString GUID;
    bool operator==(const CtrlHeader&) const = default;
};

struct GradientLine {
    int Mask = 0;
    int Type = 0;
    int ScaleDependBgn = 0, RulerDependBgn = 0;
    double BgnPtX = 0.0, BgnPtY = 0.0;
    int ScaleDependEnd = 0, RulerDependEnd = 0;
    double EndPtX = 0.0, EndPtY = 0.0;
    double Degree = 0.0;
    bool operator==(const GradientLine&) const = default;
};

struct BrushRecord {
    int Mask = 0;
    int Type = -1;  // 0 solid, 1 hatch, 3 linear gradient, other values no fill
    std::uint32_t ForeColor = kOpaqueBlack;
    std::uint32_t BackColor = kOpaqueBlack;
    int HatchStyle = 0;
    GradientLine LineGBrushInfo;
    bool operator==(const BrushRecord&) const = default;
};

struct PenRecord {
    int Mask = 0;
    int Type = -1;  // 0..2 draw, other values no line
    double Width = 1.0;
    int DashStyle = 0, Align = 0, BgnCaps = 0, EndCaps = 0, LineJoin = 0;
    BrushRecord PenBrush;
    std::vector<double> DashPattern;  // not stored in templates
    bool operator==(const PenRecord&) const = default;
};

struct FontRecord {
    int Mask = 0;
    QString FtName = QStringLiteral("Times New Roman");
    double Size = 6.0;
    int Style = 0;
    int Unit = 3;  // points
    BrushRecord PenBrush;
    bool operator==(const FontRecord&) const = default;
};

struct TextFormat {
    int Mask = 0;
    int AlignH = 0, AlignV = 0, Format = 0, Rotate = 0;
    double RotDegree = 0.0;
    bool operator==(const TextFormat&) const = default;
};

// The figure common part inside every figure's data.
struct FigureCommon {
    int Mask = 0;
    CtrlHeader CtrlID;  // its ID is the key setters and getters find the figure by
    int RulerDependOffset = 0, RulerDependLT = 0, RulerDependSize = 0;
    int ScaleDependOffset = 0, ScaleDependLT = 0, ScaleDependSize = 0;
    int FigLevel = 0;  // 1 LevelM, 2 LevelT, any other value LevelB
    int GroupFlag = 0;
    bool operator==(const FigureCommon&) const = default;
};

struct BkData {
    int Mask = 0;
    int HLineNUM = 0, VLineNUM = 0;
    QString ImagePath;
    bool operator==(const BkData&) const = default;
};

struct BkRecord {
    BrushRecord BkBrush;
    PenRecord HPen, VPen;
    BkData Data;
    bool operator==(const BkRecord&) const = default;
};

struct ContentData {
    int Mask = 0;
    int DynEdit = 0;  // non-zero: a field the user edits and hit tests find
    QString Text;
    bool operator==(const ContentData&) const = default;
};

struct ContentRecord {
    FontRecord Font;
    TextFormat TAlign;
    ContentData Data;
    bool operator==(const ContentRecord&) const = default;
};

struct BorderRecord {
    PenRecord BorderL, BorderR, BorderT, BorderB;
    bool operator==(const BorderRecord&) const = default;
};

struct RulerSide {
    int Mask = 0;
    double SmallVal = 0.0, LargeVal = 0.0;
    int DrawLine = 0;
    double LineStartVal = 0.0, LineSpan = 0.0, LineLen = 0.0;
    int LineMaxNum = 0;
    PenRecord RulerPen;
    int DrawComm = 0, CommFlag = 0, CommStartIdx = 0, CommSpan = 0, CommMaxNum = 0, DesimalNum = 0;
    FontRecord RulerFont;
    TextFormat RulerTAlign;
    std::vector<QString> ExComment;
    bool operator==(const RulerSide&) const = default;
};

struct RulerRecord {
    RulerSide RulerL, RulerR, RulerT, RulerB;
    bool operator==(const RulerRecord&) const = default;
};

// Figure data records.

struct LineData {
    int Mask = 0;
    PointList PtList, OffSetList;
    FigureCommon Base;
    bool operator==(const LineData&) const = default;
};

struct RectData {
    int Mask = 0;
    int Value = 0;  // not stored in templates
    PointList PtList;
    RectF Rect;
    QString ImagePath;
    FigureCommon Base;
    bool operator==(const RectData&) const = default;
};

struct PieData {
    int Mask = 0;
    PointList PtList;
    RectF Rect;
    double StartAngle = 0.0, SweepAngle = 0.0;  // degrees
    FigureCommon Base;
    bool operator==(const PieData&) const = default;
};

struct PolyData {
    int Mask = 0;
    int FillMode = 0;
    PointList PtList, OffsetPtList;
    FigureCommon Base;
    bool operator==(const PolyData&) const = default;
};

struct CurveData {
    int Mask = 0;
    PointList PtList;
    double Tension = 0.0;
    int Offset = 0, Segment = 0;
    FigureCommon Base;
    bool operator==(const CurveData&) const = default;
};

struct CloseCurveData {
    int Mask = 0;
    double Tension = 0.0;
    int FillMode = 0;
    PointList PtList;
    FigureCommon Base;
    bool operator==(const CloseCurveData&) const = default;
};

struct ActItem {
    CtrlHeader ID;
    int ActType = 0;
    bool operator==(const ActItem&) const = default;
};

struct ComplexData {
    int Mask = 0;
    FigureCommon Base;
    int FillMode = 0;
    std::vector<ActItem> Order;
    std::vector<LineData> DrawLine, DrawBezier;
    std::vector<RectData> DrawRectangle, DrawEllipse;
    std::vector<PieData> DrawPie, DrawArc;
    std::vector<PolyData> DrawPoly;
    std::vector<CurveData> DrawCurve;
    std::vector<CloseCurveData> DrawCloseCurve;
    bool operator==(const ComplexData&) const = default;
};

// Not stored in templates beyond an empty item.
struct UnionData {
    int Mask = 0;
    FigureCommon Base;
    std::vector<ActItem> ActList;
    std::vector<ComplexData> DataList;
    bool operator==(const UnionData&) const = default;
};

struct HistoData {
    FigureCommon Base;
    int Mask = 0;
    int HistoType = 0, Index = 0, DetailCount = 0, DetailIndex = 0;
    double Stand = 0.0;
    int DrawComm = 0;
    std::vector<double> PrimeValue, SlaveValue;
    std::vector<QString> CommValue;
    bool operator==(const HistoData&) const = default;
};

struct FlowData {
    FigureCommon Base;
    int Mask = 0;
    PointList PtList;
    QString Text;
    bool operator==(const FlowData&) const = default;
};

// Where an auto-wave figure takes its samples: either a pointer and count or a
// file mapping with a sample range. The figure owns neither: the mapping is
// held weakly, so a figure never keeps a closed night's file mapped, and one
// whose mapping is gone draws nothing. Not in templates.
struct WaveSource {
    const std::int16_t* Samples = nullptr;
    int SampleCount = 0;
    std::weak_ptr<platform::FileMapping> Mapping;
    std::int64_t FirstSample = 0, EndSample = 0;  // 16-bit samples of the mapping
    double RangeBegin = 0.0, RangeEnd = 0.0;       // ruler values of the time axis (BRange)
    bool operator==(const WaveSource& o) const {
        const bool sameMapping = !Mapping.owner_before(o.Mapping) && !o.Mapping.owner_before(Mapping);
        return Samples == o.Samples && SampleCount == o.SampleCount && sameMapping && FirstSample == o.FirstSample &&
               EndSample == o.EndSample && RangeBegin == o.RangeBegin && RangeEnd == o.RangeEnd;
    }
};

struct WaveData {
    int Mask = 0;
    int Vert = 0, BRange = 0, BDirect = 0;
    WaveSource Source;
    FigureCommon Base;
    bool operator==(const WaveData&) const = default;
};

// Figures.

struct LineFigure {  // DrawLine, DrawBezier
    PenRecord Pen;
    LineData Data;
    bool operator==(const LineFigure&) const = default;
};

struct RectFigure {  // DrawRectangle, DrawEllipse
    PenRecord Pen;
    BrushRecord Brush;
    RectData Data;
    bool operator==(const RectFigure&) const = default;
};

struct PieFigure {
    PenRecord Pen;
    BrushRecord Brush;
    PieData Data;
    bool operator==(const PieFigure&) const = default;
};

struct ArcFigure {
    PenRecord Pen;
    PieData Data;
    bool operator==(const ArcFigure&) const = default;
};

struct PolyFigure {
    PenRecord Pen;
    BrushRecord Brush;
    PolyData Data;
    bool operator==(const PolyFigure&) const = default;
};

struct CurveFigure {
    PenRecord Pen;
    CurveData Data;
    bool operator==(const CurveFigure&) const = default;
};

struct CloseCurveFigure {
    CloseCurveData Data;
    PenRecord Pen;
    BrushRecord Brush;
    bool operator==(const CloseCurveFigure&) const = default;
};

struct ComplexFigure {
    PenRecord Pen;
    BrushRecord Brush;
    ComplexData Data;
    bool operator==(const ComplexFigure&) const = default;
};

struct UnionComplexFigure {
    BrushRecord Brush;
    UnionData Data;
    bool operator==(const UnionComplexFigure&) const = default;
};

struct HistoFigure {
    HistoData Data;
    FontRecord Font;
    TextFormat Align;
    BrushRecord Brush;
    PenRecord Pen;
    bool operator==(const HistoFigure&) const = default;
};

struct FPieFigure {
    FigureCommon Base;
    int Mask = 0;
    double TotalValue = 0.0, StartDegree = 0.0;
    RectF Rect;
    int DrawComm = 0;
    std::vector<QString> Comment;
    std::vector<double> Value;
    FontRecord Font;
    TextFormat TextAlign;
    std::vector<PenRecord> PenList;
    std::vector<BrushRecord> BrushList;
    bool operator==(const FPieFigure&) const = default;
};

struct FlowStrFigure {
    FlowData Data;
    FontRecord Font;
    TextFormat Align;
    bool operator==(const FlowStrFigure&) const = default;
};

struct AutoWaveFigure {
    WaveData Data;
    PenRecord Pen;
    bool operator==(const AutoWaveFigure&) const = default;
};

// One layer of figures: the drawing order, then one owned list per kind.
struct FigureLayer {
    std::vector<CtrlHeader> FigOrder;
    std::vector<LineFigure> DrawLine, DrawBezier;
    std::vector<RectFigure> DrawRectangle, DrawEllipse;
    std::vector<PieFigure> DrawPie;
    std::vector<ArcFigure> DrawArc;
    std::vector<PolyFigure> DrawPoly;
    std::vector<CurveFigure> DrawCurve;
    std::vector<CloseCurveFigure> DrawCloseCurve;
    std::vector<ComplexFigure> DrawComplex;
    std::vector<UnionComplexFigure> DrawUnionComplex;
    std::vector<HistoFigure> DrawFHisto;
    std::vector<FPieFigure> DrawFPie;
    std::vector<AutoWaveFigure> DrawAutoWave;
    bool operator==(const FigureLayer&) const = default;
};

// The whole property record of a control ("FieldBase").
struct FieldBase {
    int Mask = 0;  // 0x01: the DrawFlowStr list, in a whole-record merge
    CtrlHeader Header;
    int HeaderMask = 0;  // 0x01 the group list, 0x02 the value, in a whole-record merge
    int Value = 0;       // not stored in templates
    std::vector<CtrlHeader> GroupList;
    BkRecord BK;
    ContentRecord Content;
    RulerRecord Ruler;
    BorderRecord Border;
    FigureLayer LevelB, LevelM, LevelT;
    std::vector<FlowStrFigure> DrawFlowStr;
    bool operator==(const FieldBase&) const = default;
};

// The layer a FigLevel names.
inline FigureLayer& LayerFor(FieldBase& base, int figLevel) {
    return figLevel == 1 ? base.LevelM : figLevel == 2 ? base.LevelT : base.LevelB;
}
inline const FigureLayer& LayerFor(const FieldBase& base, int figLevel) {
    return figLevel == 1 ? base.LevelM : figLevel == 2 ? base.LevelT : base.LevelB;
}

// The page setup of a template.
struct PageInfoRecord {
    int Mask = 0;
    int PaperType = 0, Unit = 0, PaperDirect = 0;
    int LeftMargin = 0;
    double LeftMarginVal = 0.0;
    PenRecord PenLeft;
    int TopMargin = 0;
    double TopMarginVal = 0.0;
    PenRecord PenTop;
    int RightMargin = 0;
    double RightMarginVal = 0.0;
    PenRecord PenRight;
    int BottomMargin = 0;
    double BottomMarginVal = 0.0;
    PenRecord PenBottom;
    double VSpan = 0.0, HSpan = 0.0;
    int DrawPageNum = 0, PageNumStyle = 0, PageNumPos = 0;
    bool operator==(const PageInfoRecord&) const = default;
};

}  // namespace folvane
