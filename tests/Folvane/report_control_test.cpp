#include <gtest/gtest.h>

#include <vector>

#include "Folvane/src/report_control.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/track_state.h"
#include "tests/Folvane/record_fixtures.h"
#include "tests/Folvane/recording_canvas.h"

namespace {

using namespace folvane;

class ReportControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        ResetTrackState();
        view.PixelsPerMm = 4.0;
        view.Zoom = 1.5;
        control.SetView(&view);
        control.SetId(3);
        control.SetLogicalRect(10.0, 20.0, 30.0, 15.0);
        control.UpdatePageGeometry();
        control.UpdateScreenGeometry();
    }
    void TearDown() override { ResetTrackState(); }

    ReportLibraryApp app;
    ViewParams view;
    ReportControl control;
};

TEST_F(ReportControlTest, RequestsForAnotherChildAnswer9AndChangeNothing) {
    CtrlRef other;
    other.child = 4;
    const LineFigure line = ftest::Line(1);
    EXPECT_EQ(control.AddDrawLine(&other, &line), 9);
    BkRecord bk;
    bk.Data.Mask = 0x04;
    bk.Data.HLineNUM = 9;
    EXPECT_EQ(control.SetBK(&other, &bk), 9);
    EXPECT_EQ(control.Base(), [] {
        FieldBase b;
        b.Header.ID = 3;
        return b;
    }());
    CtrlRef mine;
    mine.child = 3;
    EXPECT_EQ(control.SetBK(&mine, &bk), 0);
    EXPECT_EQ(control.Base().BK.Data.HLineNUM, 9);
    EXPECT_EQ(control.SetBK(&mine, nullptr), 1);
}

TEST_F(ReportControlTest, AddersNameTheFigureAndFileItByItsLevel) {
    LineFigure line = ftest::Line(8, 1);
    line.Data.Base.CtrlID.GUID.clear();
    ASSERT_EQ(control.AddDrawLine(nullptr, &line), 0);
    ASSERT_EQ(control.Base().LevelM.DrawLine.size(), 1u);
    const CtrlHeader& added = control.Base().LevelM.DrawLine[0].Data.Base.CtrlID;
    EXPECT_EQ(added.GUID.size(), 38);  // a new GUID text
    ASSERT_EQ(control.Base().LevelM.FigOrder.size(), 1u);
    EXPECT_EQ(control.Base().LevelM.FigOrder[0], added);
    EXPECT_TRUE(control.Base().LevelB.DrawLine.empty());
    // Flowing texts go to their own list and take no order entry.
    FlowStrFigure flow;
    flow.Data.Base.FigLevel = 2;
    ASSERT_EQ(control.AddDrawFlowStr(nullptr, &flow), 0);
    EXPECT_EQ(control.Base().DrawFlowStr.size(), 1u);
    EXPECT_TRUE(control.Base().LevelT.FigOrder.empty());
}

TEST_F(ReportControlTest, FigureSettersFindFiguresByLevelAndId) {
    const LineFigure bottom = ftest::Line(5, 0), middle = ftest::Line(5, 1);
    control.AddDrawLine(nullptr, &bottom);
    control.AddDrawLine(nullptr, &middle);
    control.AddDrawLine(nullptr, &middle);
    LineFigure change = ftest::Line(5, 1);
    change.Pen.Mask = 0x02;
    change.Pen.Width = 9.0;
    // Both figures with ID 5 in LevelM change; the one in LevelB does not.
    EXPECT_EQ(control.SetDrawLine(nullptr, &change), 0);
    EXPECT_EQ(control.Base().LevelM.DrawLine[0].Pen.Width, 9.0);
    EXPECT_EQ(control.Base().LevelM.DrawLine[1].Pen.Width, 9.0);
    EXPECT_NE(control.Base().LevelB.DrawLine[0].Pen.Width, 9.0);
    // No such figure in the named layer.
    LineFigure missing = ftest::Line(6, 1);
    EXPECT_EQ(control.SetDrawLine(nullptr, &missing), 9);
    LineFigure inTop = ftest::Line(5, 2);
    EXPECT_EQ(control.SetDrawLine(nullptr, &inTop), 9);
    EXPECT_EQ(control.GetDrawLine(nullptr, &inTop), 9);
    // A new FigLevel is stored and the figure stays where it is; later
    // requests find it by the layer the new value names.
    LineFigure move = ftest::Line(5, 7);
    move.Data.Base.Mask = 0x08;
    EXPECT_EQ(control.SetDrawLine(nullptr, &move), 0);
    ASSERT_EQ(control.Base().LevelB.DrawLine.size(), 1u);
    EXPECT_EQ(control.Base().LevelB.DrawLine[0].Data.Base.FigLevel, 7);
    LineFigure got = ftest::Line(5, 7);
    got.Pen = PenRecord{};
    EXPECT_EQ(control.GetDrawLine(nullptr, &got), 0);
    EXPECT_EQ(got.Pen, bottom.Pen);
}

TEST_F(ReportControlTest, PixelGeometryRoundsWithTheZoom) {
    EXPECT_EQ(control.GetPageRect(), QRect(40, 80, 120, 60));
    EXPECT_EQ(control.GetScreenRect(), QRect(60, 120, 180, 90));
    // Handles: 2 x 2 mm, 3 mm before the left and top edges, 1 mm past the others.
    EXPECT_EQ(control.GetHandle(0).Mm, (RectF{7.0, 17.0, 2.0, 2.0}));
    EXPECT_EQ(control.GetHandle(3).Mm, (RectF{41.0, 36.0, 2.0, 2.0}));
    EXPECT_EQ(control.GetHandle(3).Page, QRect(164, 144, 8, 8));
    EXPECT_EQ(control.GetHandle(3).Screen, QRect(246, 216, 12, 12));
    // Sizes below one pixel become one; halves round up.
    view.PixelsPerMm = 0.01;
    control.SetLogicalRect(12.5, 0.0, 1.0, 1.0);
    control.UpdatePageGeometry();
    EXPECT_EQ(control.GetPageRect(), QRect(0, 0, 1, 1));
    view.PixelsPerMm = 1.0;
    control.UpdatePageGeometry();
    EXPECT_EQ(control.GetPageRect().x(), 13);
}

TEST_F(ReportControlTest, HitTestFindsEditableFieldsInsideTheirLeftAndTopEdges) {
    FieldHitInfo info;
    EXPECT_EQ(control.HitTest(100, 150, &info), 9);  // DynEdit 0
    ContentRecord content;
    content.Data.Mask = 0x03;
    content.Data.DynEdit = 1;
    content.Data.Text = "AHI";
    control.SetContent(nullptr, &content);
    struct Case {
        int x, y, answer;
    };
    for (const Case& c : std::vector<Case>{{60, 120, 0}, {239, 209, 0}, {240, 150, 9}, {100, 210, 9}, {59, 150, 9}}) {
        EXPECT_EQ(control.HitTest(c.x, c.y, &info), c.answer) << c.x << "," << c.y;
    }
    control.HitTest(60, 120, &info);
    EXPECT_EQ(info.ID, 3);
    EXPECT_EQ(info.Text, "AHI");
    EXPECT_EQ(info.Place.Screen, (RectI{60, 120, 180, 90}));
}

TEST_F(ReportControlTest, MoveEdgeChangesThePageRectangleAndFollowsWithTheRest) {
    struct Case {
        int dx, dy, edge;
        QRect page;
    };
    const std::vector<Case> cases = {
        {5, 0, 0, QRect(45, 80, 115, 60)}, {8, 0, 1, QRect(40, 80, 128, 60)}, {0, 4, 2, QRect(40, 84, 120, 56)},
        {0, -4, 3, QRect(40, 80, 120, 56)}, {4, 8, 4, QRect(44, 88, 120, 60)}, {4, 8, 9, QRect(40, 80, 120, 60)},
    };
    for (const Case& c : cases) {
        SetUp();
        control.MoveEdge(c.dx, c.dy, c.edge);
        EXPECT_EQ(control.GetPageRect(), c.page) << c.edge;
        EXPECT_EQ(control.GetLogicalRect().RcL, c.page.x() / 4.0) << c.edge;
        EXPECT_EQ(control.GetScreenRect().width(), static_cast<int>(c.page.width() * 1.5 + 0.5)) << c.edge;
        EXPECT_EQ(control.GetHandle(0).Mm.RcL, c.page.x() / 4.0 - 3.0) << c.edge;
    }
}

TEST_F(ReportControlTest, APressSetsTheDragModeByWhereItLies) {
    struct Case {
        int selected, x, y;
        int mode;
        int answer;
    };
    const std::vector<Case> cases = {
        {0, 100, 150, kDragSelect, 0},              // inside, not selected
        {1, 100, 150, kDragSelect | kDragMove, 0},  // inside a selected control
        {0, 50, 110, kDragSelect | kDragTopLeft, 0},
        {1, 250, 220, kDragSelect | kDragBottomRight, 0},
        {0, 300, 300, 0, 10},  // nowhere
    };
    for (const Case& c : cases) {
        control.SetSelected(c.selected);
        EXPECT_EQ(control.MouseDown(0, c.x, c.y), c.answer) << c.x;
        EXPECT_EQ(Tracking().DragMode, c.mode) << c.x;
        EXPECT_EQ(control.IsSelected(), c.mode != 0 ? 1 : 0);
    }
}

TEST_F(ReportControlTest, DragMoveAndResizeFollowThePointer) {
    control.SetSelected(1);
    ASSERT_EQ(control.MouseDown(0, 100, 150), 0);
    Tracking().PtNow = {130, 165};
    ASSERT_EQ(control.MouseUp(0, 130, 165), 0);
    EXPECT_EQ(control.GetScreenRect(), QRect(90, 135, 180, 90));
    EXPECT_EQ(control.GetPageRect(), QRect(60, 90, 120, 60));
    EXPECT_EQ(control.GetLogicalRect(), (RectF{15.0, 22.5, 30.0, 15.0}));
    EXPECT_TRUE(IsModified());
    // A resize past the origin turns the rectangle round.
    ASSERT_EQ(control.MouseDown(0, 280, 235), 0);
    ASSERT_EQ(Tracking().DragMode & kDragBottomRight, kDragBottomRight);
    ASSERT_EQ(control.MouseUp(0, 80, 235), 0);
    EXPECT_EQ(control.GetPageRect(), QRect(47, 90, 13, 60));
    // Another control's release does nothing here.
    Tracking().ID = 99;
    EXPECT_EQ(control.MouseUp(0, 0, 0), 10);
}

TEST_F(ReportControlTest, RubberBandSelectsWhatItOverlaps) {
    Tracking().PtPress = {0, 0};
    Tracking().DragMode = 0;
    EXPECT_EQ(control.MouseMove(1, 60, 120), 10);  // the corner pixel, inclusive
    EXPECT_EQ(control.IsSelected(), 1);
    EXPECT_EQ(control.MouseMove(1, 59, 119), 10);
    EXPECT_EQ(control.IsSelected(), 0);
}

TEST_F(ReportControlTest, GroupsAndIds) {
    std::vector<int> ids;
    control.SetGroup({1, 2});  // not ours: no change
    EXPECT_EQ(control.CollectIds(&ids), 1);
    control.SetGroup({1, 3, 2});
    EXPECT_EQ(control.CollectIds(&ids), 4);
    EXPECT_EQ(ids, (std::vector<int>{3, 3, 1, 2}));
    EXPECT_EQ(control.Base().GroupList[0].ValidMask, static_cast<int>(0x80000020u));
    EXPECT_EQ(control.CollectIds(nullptr), 0);
}

TEST_F(ReportControlTest, SetBasePartsTakesTheFlaggedParts) {
    FieldBase src = ftest::FullRecord(2);
    src.Content.Font.Mask = 0x01;
    src.BK.Data.Mask = 0x04;
    src.Header.ValidMask = 0x13;
    control.SetBaseParts(src, 0x02);
    EXPECT_EQ(control.Base().Border, src.Border);
    EXPECT_NE(control.Base().Header.ValidMask, 0x13);
    EXPECT_EQ(control.Base().BK, BkRecord{});
    control.SetBaseParts(src, 0x15);
    EXPECT_EQ(control.Base().Header.ValidMask, 0x13);
    EXPECT_EQ(control.Base().BK.Data.HLineNUM, src.BK.Data.HLineNUM);
    EXPECT_TRUE(control.Base().BK.Data.ImagePath.isEmpty());
    EXPECT_EQ(control.Base().Content.Font.FtName, src.Content.Font.FtName);
    EXPECT_EQ(control.Base().Content.Font.Size, 6.0);
    EXPECT_TRUE(IsModified());
}

TEST_F(ReportControlTest, DecorationsDrawOutlineLabelAndHandlesWhenSelected) {
    ftest::RecordingCanvas canvas;
    canvas.labelAnswer = 4;
    EXPECT_EQ(control.DrawDecorations(&canvas), 4);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"outline", "label"}));
    EXPECT_EQ(canvas.outlineColour, 0xFF808080u);
    EXPECT_EQ(canvas.label, "3");
    EXPECT_EQ(canvas.labelColour, 0xFFFF00FFu);
    EXPECT_EQ(canvas.labelRect, control.GetPageRect());
    control.SetSelected(1);
    canvas.calls.clear();
    EXPECT_EQ(control.DrawDecorations(&canvas), 0);
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"outline", "label", "handles"}));
    EXPECT_EQ(canvas.boxes.size(), 4u);
}

TEST_F(ReportControlTest, DrawPartsLimitsTheGroupsToTheValidMask) {
    FieldBase base;
    base.Header.ValidMask = 0x31;
    control.SetBase(base);
    const int mask = 0x11;
    control.DrawParts(nullptr, &mask);
    EXPECT_EQ(control.GetRenderList()->LastMask(), 0x11);
    control.DrawParts(nullptr, nullptr);
    EXPECT_EQ(control.GetRenderList()->LastMask(), 0x31);
    control.DrawPdfParts(nullptr, &mask);
    EXPECT_EQ(control.GetPdfRenderList()->LastMask(), 0x11);
    EXPECT_EQ(control.GetRenderList()->Rect(), control.GetPageRect());
}

TEST_F(ReportControlTest, InitialiseAndCloneMakeIndependentControls) {
    InitRecord record;
    record.CtrlType = 6;
    record.Rect = {1.0, 2.0, 3.0, 4.0};
    control.Initialise(record);
    EXPECT_EQ(control.GetCtrlType(), 6);
    EXPECT_EQ(control.GetName().size(), 38);
    EXPECT_EQ(control.GetPageRect(), QRect(4, 8, 12, 16));
    const LineFigure line = ftest::Line(1);
    control.AddDrawLine(nullptr, &line);
    std::unique_ptr<ReportControl> copy = control.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Base(), control.Base());
    EXPECT_EQ(copy->GetPageRect(), control.GetPageRect());
    LineFigure change = ftest::Line(1);
    change.Pen.Mask = 0x01;
    change.Pen.Type = 2;
    copy->SetDrawLine(nullptr, &change);
    EXPECT_NE(copy->Base().LevelB.DrawLine[0].Pen.Type, control.Base().LevelB.DrawLine[0].Pen.Type);
}

}  // namespace
