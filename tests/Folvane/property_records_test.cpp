#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Folvane/src/property_records.h"
#include "Folvane/src/record_merge.h"
#include "tests/Folvane/record_fixtures.h"

namespace {

using namespace folvane;

TEST(PropertyRecords, NewRecordsHoldTheirDefaults) {
    const FontRecord font;
    EXPECT_EQ(font.FtName, "Times New Roman");
    EXPECT_EQ(font.Size, 6.0);
    EXPECT_EQ(font.Unit, 3);
    const BrushRecord brush;
    EXPECT_EQ(brush.Type, -1);
    EXPECT_EQ(brush.ForeColor, 0xFF000000u);
    EXPECT_EQ(brush.BackColor, 0xFF000000u);
    const RulerSide side;
    EXPECT_EQ(side.RulerFont.FtName, "Times New Roman");
    EXPECT_EQ(side.RulerFont.Size, 6.0);
    EXPECT_EQ(side.RulerPen.Type, -1);
    EXPECT_EQ(side.RulerPen.Width, 1.0);
    const FieldBase base;
    EXPECT_EQ(base.Header.ValidMask, static_cast<int>(0x80000020u));
    EXPECT_TRUE(base.Header.GUID.isEmpty());
    EXPECT_EQ(FigureCommon().CtrlID.ValidMask, static_cast<int>(0x80000020u));
    EXPECT_EQ(FlowStrFigure().Font.FtName, "Times New Roman");
    // Every mask word starts at 0.
    EXPECT_EQ(PenRecord().Mask | PenRecord().PenBrush.Mask | FontRecord().Mask | TextFormat().Mask, 0);
}

TEST(PropertyRecords, FigLevelNamesTheLayer) {
    FieldBase base;
    EXPECT_EQ(&LayerFor(base, 1), &base.LevelM);
    EXPECT_EQ(&LayerFor(base, 2), &base.LevelT);
    for (int level : {0, 3, 7, -1}) EXPECT_EQ(&LayerFor(base, level), &base.LevelB) << level;
}

// One merge: a change to the source under a mask, and what must differ in the
// destination afterwards (everything else must stay as it was).
struct MergeCase {
    std::string name;
    std::function<void(FieldBase& src)> change;
    std::function<void(FieldBase& expected, const FieldBase& src)> effect;
};

TEST(RecordMerge, CopiesOnlyTheFieldsTheMasksName) {
    const std::vector<MergeCase> cases = {
        {"all masks 0 change nothing",
         [](FieldBase& s) { s.BK.HPen.Width = 9.0; s.Content.Data.Text = "x"; s.Border.BorderL.Type = 1; },
         [](FieldBase&, const FieldBase&) {}},
        {"pen 0x02 is the width alone",
         [](FieldBase& s) { s.Border.BorderT.Mask = 0x02; s.Border.BorderT.Width = 3.5; s.Border.BorderT.Type = 2; },
         [](FieldBase& e, const FieldBase&) { e.Border.BorderT.Width = 3.5; }},
        {"pen brush 0x02 leaves the pen's type and width",
         [](FieldBase& s) {
             s.Border.BorderR.PenBrush.Mask = 0x02;
             s.Border.BorderR.PenBrush.ForeColor = 0xFF00FF00u;
             s.Border.BorderR.Width = 7.0;
         },
         [](FieldBase& e, const FieldBase&) { e.Border.BorderR.PenBrush.ForeColor = 0xFF00FF00u; }},
        {"pen 0x10 is both caps; 0x40 the dash pattern",
         [](FieldBase& s) { s.BK.VPen.Mask = 0x50; s.BK.VPen.BgnCaps = 2; s.BK.VPen.EndCaps = 3; s.BK.VPen.DashPattern = {1, 2}; },
         [](FieldBase& e, const FieldBase&) { e.BK.VPen.BgnCaps = 2; e.BK.VPen.EndCaps = 3; e.BK.VPen.DashPattern = {1, 2}; }},
        {"gradient 0x02 is the begin point with its words",
         [](FieldBase& s) {
             auto& g = s.BK.BkBrush.LineGBrushInfo;
             g.Mask = 0x02;
             g.BgnPtX = 1; g.BgnPtY = 2; g.ScaleDependBgn = 3; g.RulerDependBgn = 4; g.EndPtX = 9; g.Degree = 9;
         },
         [](FieldBase& e, const FieldBase&) {
             auto& g = e.BK.BkBrush.LineGBrushInfo;
             g.BgnPtX = 1; g.BgnPtY = 2; g.ScaleDependBgn = 3; g.RulerDependBgn = 4;
         }},
        {"font 0x01 and 0x08",
         [](FieldBase& s) { s.Content.Font.Mask = 0x09; s.Content.Font.FtName = "Arial"; s.Content.Font.Unit = 2; s.Content.Font.Size = 20; },
         [](FieldBase& e, const FieldBase&) { e.Content.Font.FtName = "Arial"; e.Content.Font.Unit = 2; }},
        {"text format 0x08 is rotation and degree",
         [](FieldBase& s) { s.Content.TAlign.Mask = 0x08; s.Content.TAlign.Rotate = 1; s.Content.TAlign.RotDegree = 90; s.Content.TAlign.AlignH = 2; },
         [](FieldBase& e, const FieldBase&) { e.Content.TAlign.Rotate = 1; e.Content.TAlign.RotDegree = 90; }},
        {"content data 0x02 is the text",
         [](FieldBase& s) { s.Content.Data.Mask = 0x02; s.Content.Data.Text = "AHI 12.5"; s.Content.Data.DynEdit = 1; },
         [](FieldBase& e, const FieldBase&) { e.Content.Data.Text = "AHI 12.5"; }},
        {"background data bits",
         [](FieldBase& s) { s.BK.Data.Mask = 0x0A; s.BK.Data.ImagePath = "./a.png"; s.BK.Data.HLineNUM = 3; s.BK.Data.VLineNUM = 4; },
         [](FieldBase& e, const FieldBase&) { e.BK.Data.ImagePath = "./a.png"; e.BK.Data.VLineNUM = 4; }},
        {"ruler side 0x08 replaces the comments; its font by its own word",
         [](FieldBase& s) {
             s.Ruler.RulerT.Mask = 0x08;
             s.Ruler.RulerT.ExComment = {"a", "b"};
             s.Ruler.RulerT.SmallVal = 5;
             s.Ruler.RulerT.RulerFont.Mask = 0x02;
             s.Ruler.RulerT.RulerFont.Size = 11;
         },
         [](FieldBase& e, const FieldBase&) { e.Ruler.RulerT.ExComment = {"a", "b"}; e.Ruler.RulerT.RulerFont.Size = 11; }},
    };
    for (const MergeCase& c : cases) {
        FieldBase dst = ftest::FullRecord(1);
        dst.BK.VPen.DashPattern = {5};
        FieldBase src = ftest::FullRecord(2);
        // Start from a source equal to the destination but for the change.
        src = dst;
        c.change(src);
        FieldBase expected = dst;
        c.effect(expected, src);
        MergeBK(dst.BK, src.BK);
        MergeContent(dst.Content, src.Content);
        MergeBorder(dst.Border, src.Border);
        MergeRuler(dst.Ruler, src.Ruler);
        EXPECT_EQ(dst, expected) << c.name;
    }
}

TEST(RecordMerge, FigureDataBits) {
    // Pie 0x02: both angles; the point list is never merged.
    PieFigure pie;
    PieFigure src;
    src.Data.Mask = 0x02;
    src.Data.StartAngle = 10;
    src.Data.SweepAngle = 200;
    src.Data.PtList = {{1, 1}};
    src.Data.Rect = {1, 2, 3, 4};
    MergeFigure(pie, src);
    EXPECT_EQ(pie.Data.StartAngle, 10);
    EXPECT_EQ(pie.Data.SweepAngle, 200);
    EXPECT_TRUE(pie.Data.PtList.empty());
    EXPECT_EQ(pie.Data.Rect, RectF{});

    // Rectangle: 0x08 is the image path.
    RectFigure rect;
    RectFigure rsrc;
    rsrc.Data.Mask = 0x08;
    rsrc.Data.ImagePath = "./logo.png";
    rsrc.Data.PtList = {{1, 1}};
    MergeFigure(rect, rsrc);
    EXPECT_EQ(rect.Data.ImagePath, "./logo.png");
    EXPECT_TRUE(rect.Data.PtList.empty());

    // Chart pie: 0x40 is the rectangle; the font goes by its own word.
    FPieFigure fpie;
    FPieFigure fsrc;
    fsrc.Mask = 0x40;
    fsrc.Rect = {5, 6, 7, 8};
    fsrc.Font.FtName = "Arial";
    fsrc.Value = {1, 2};
    MergeFigure(fpie, fsrc);
    EXPECT_EQ(fpie.Rect, (RectF{5, 6, 7, 8}));
    EXPECT_EQ(fpie.Font.FtName, "Times New Roman");
    EXPECT_TRUE(fpie.Value.empty());

    // Figure common: the key never changes; 0x08 moves FigLevel.
    LineFigure line = ftest::Line(5, 0);
    LineFigure lsrc = ftest::Line(6, 2);
    lsrc.Data.Base.Mask = 0x09;
    MergeFigure(line, lsrc);
    EXPECT_EQ(line.Data.Base.CtrlID.ID, 5);
    EXPECT_EQ(line.Data.Base.FigLevel, 2);
    EXPECT_EQ(line.Data.Base.GroupFlag, 1);

    // Union complex: only its brush.
    UnionComplexFigure uni;
    UnionComplexFigure usrc;
    usrc.Brush.Mask = 0x01;
    usrc.Brush.Type = 0;
    usrc.Data.Base.Mask = 0x10;
    usrc.Data.Base.GroupFlag = 5;
    MergeFigure(uni, usrc);
    EXPECT_EQ(uni.Brush.Type, 0);
    EXPECT_EQ(uni.Data.Base.GroupFlag, 0);
}

TEST(RecordMerge, SelfMergeKeepsListsWhole) {
    PenRecord pen;
    pen.Mask = 0x40;
    pen.DashPattern = {1.0, 2.0, 3.0};
    MergePen(pen, pen);
    EXPECT_EQ(pen.DashPattern, (std::vector<double>{1.0, 2.0, 3.0}));
    LineFigure line = ftest::Line(1);
    line.Data.Mask = 0x03;
    const LineFigure before = line;
    MergeFigure(line, line);
    EXPECT_EQ(line, before);
}

TEST(RecordMerge, WholeRecordWithMask0StillReplacesLayersAndMergesSections) {
    FieldBase dst;
    dst.Header.GUID = "{KEEP}";
    dst.LevelB.DrawLine = {ftest::Line(1), ftest::Line(2)};
    dst.DrawFlowStr.resize(1);
    FieldBase src = ftest::FullRecord(3);
    src.Content.Font.Mask = 0x01;
    MergeFieldBase(dst, src);
    EXPECT_EQ(dst.Header.GUID, "{KEEP}");
    EXPECT_EQ(dst.Header.ID, src.Header.ID);
    EXPECT_EQ(dst.Header.ValidMask, src.Header.ValidMask);
    EXPECT_EQ(dst.LevelB, src.LevelB);
    EXPECT_EQ(dst.LevelT, src.LevelT);
    EXPECT_EQ(dst.Content.Font.FtName, src.Content.Font.FtName);
    EXPECT_EQ(dst.Content.Font.Size, 6.0);
    EXPECT_EQ(dst.DrawFlowStr.size(), 1u);  // mask bit 0x01 not set
    src.Mask = 0x01;
    MergeFieldBase(dst, src);
    EXPECT_EQ(dst.DrawFlowStr, src.DrawFlowStr);
}

TEST(RecordCopy, ACopyOwnsItsFiguresAndASelfCopyIsANoOp) {
    FieldBase src;
    src.LevelB.DrawLine = {ftest::Line(1), ftest::Line(2), ftest::Line(3)};
    auto* heap = new FieldBase(src);
    FieldBase dst;
    dst.LevelB.DrawLine = {ftest::Line(7), ftest::Line(8), ftest::Line(9), ftest::Line(10), ftest::Line(11)};
    dst = *heap;
    delete heap;
    ASSERT_EQ(dst.LevelB.DrawLine.size(), 3u);
    EXPECT_EQ(dst.LevelB.DrawLine[2], ftest::Line(3));
    dst.LevelB.DrawLine[0].Data.PtList.clear();
    EXPECT_FALSE(src.LevelB.DrawLine[0].Data.PtList.empty());

    FieldBase full = ftest::FullRecord(4);
    const FieldBase before = full;
    FieldBase& alias = full;
    full = alias;
    EXPECT_EQ(full, before);
}

}  // namespace
