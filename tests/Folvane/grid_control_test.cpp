#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <vector>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/clipboard_object_list.h"
#include "Folvane/src/clipboard_port.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/grid_control.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/track_state.h"

namespace {

using namespace folvane;

using Cells = std::vector<RectI>;  // column, row, column span, row span

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        ResetTrackState();
        ReleaseClipObjects();
        ClearDefaultClipboard();
        view.PixelsPerMm = 1.0;
        view.Zoom = 1.0;
        grid.SetView(&view);
        grid.Create({3, 2, 10.0, 20.0});
    }
    Cells CellRects() const {
        Cells cells;
        for (const auto& c : grid.Children()) cells.push_back(c->GetCellRect());
        std::sort(cells.begin(), cells.end(), [](const RectI& a, const RectI& b) {
            return std::tie(a.RcT, a.RcL) < std::tie(b.RcT, b.RcL);
        });
        return cells;
    }
    void Select(std::initializer_list<std::pair<int, int>> columnRow) {
        for (const auto& c : grid.Children()) c->SetSelected(0);
        for (const auto& [column, row] : columnRow)
            for (const auto& c : grid.Children())
                if (c->GetCellRect().RcL == column && c->GetCellRect().RcT == row) c->SetSelected(1);
    }

    ReportLibraryApp app;
    ViewParams view;
    GridControl grid;
};

TEST_F(GridTest, CreationLaysOutLinesAndCellsRowByRow) {
    EXPECT_EQ(grid.HLines(), (std::vector<double>{0, 10, 20, 30}));
    EXPECT_EQ(grid.VLines(), (std::vector<double>{0, 20, 40}));
    ASSERT_EQ(grid.Children().size(), 6u);
    EXPECT_EQ(grid.Children()[1]->GetCellRect(), (RectI{1, 0, 1, 1}));
    EXPECT_EQ(grid.Children()[2]->GetCellRect(), (RectI{0, 1, 1, 1}));
    EXPECT_EQ(grid.GetLogicalRect(), (RectF{0, 0, 40, 30}));
    EXPECT_EQ(grid.Children()[5]->GetLogicalRect(), (RectF{20, 20, 20, 10}));
    EXPECT_EQ(grid.Children()[0]->GetCtrlType(), kCtrlTypeGridCell);
    EXPECT_FALSE(grid.Children()[0]->GetName().isEmpty());
    EXPECT_NE(grid.Children()[0]->GetName(), grid.Children()[1]->GetName());
    GridControl empty;
    empty.Create({0, 3, 10, 10});
    EXPECT_TRUE(empty.HLines().empty());
    EXPECT_TRUE(empty.Children().empty());
}

TEST_F(GridTest, InsertingRowsAndColumns) {
    Select({{0, 1}});
    grid.InsertRowAbove();
    EXPECT_EQ(grid.HLines(), (std::vector<double>{0, 10, 20, 30, 40}));
    EXPECT_EQ(CellRects(), (Cells{{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {0, 2, 1, 1},
                                  {1, 2, 1, 1}, {0, 3, 1, 1}, {1, 3, 1, 1}}));
    // The old row-1 cell is at row 2 now and still selected.
    const auto selected = std::find_if(grid.Children().begin(), grid.Children().end(),
                                       [](const auto& c) { return c->IsSelected() != 0; });
    EXPECT_EQ((*selected)->GetCellRect(), (RectI{0, 2, 1, 1}));

    grid.InsertColRight();
    EXPECT_EQ(grid.VLines(), (std::vector<double>{0, 20, 40, 60}));
    EXPECT_EQ(grid.Children().size(), 12u);
    EXPECT_EQ(grid.GetLogicalRect(), (RectF{0, 0, 60, 40}));
}

TEST_F(GridTest, ACellSpanningRowsGrowsWhenARowGoesInsideIt) {
    Select({{0, 0}, {0, 1}});
    grid.MergeCells();  // column 0 spans rows 0 and 1
    Select({{1, 1}});
    grid.InsertRowAbove();
    const Cells cells = CellRects();
    EXPECT_EQ(cells[0], (RectI{0, 0, 1, 3}));  // grown by the new row
    EXPECT_EQ(grid.HLines(), (std::vector<double>{0, 10, 20, 30, 40}));
}

TEST_F(GridTest, DeletingTheRowsOfASpanningCell) {
    Select({{0, 0}, {0, 1}});
    grid.MergeCells();
    Select({{0, 0}});
    grid.DeleteRow();
    EXPECT_EQ(grid.HLines(), (std::vector<double>{0, 10}));
    EXPECT_EQ(CellRects(), (Cells{{0, 0, 1, 1}, {1, 0, 1, 1}}));
    EXPECT_EQ(grid.GetLogicalRect(), (RectF{0, 0, 40, 10}));

    // A column inserted beside a merged cell spans its rows; deleting it again
    // removes every cell inside it.
    GridControl tall;
    tall.SetView(&view);
    tall.Create({3, 1, 10.0, 20.0});
    for (const auto& c : tall.Children()) c->SetSelected(c->GetCellRect().RcT >= 1);
    tall.MergeCells();  // rows 1..2 merged
    for (const auto& c : tall.Children()) c->SetSelected(c->GetCellRect().RcT == 0);
    tall.InsertColRight();
    EXPECT_EQ(tall.Children().size(), 4u);  // the new column follows the merged cell's rows
    for (const auto& c : tall.Children())
        if (c->GetCellRect().RcL == 1 && c->GetCellRect().RcT == 1) {
            EXPECT_EQ(c->GetCellRect().RcHeight, 2);
        }
    // Two cells selected: no current cell, nothing happens.
    for (const auto& c : tall.Children()) c->SetSelected(c->GetCellRect().RcL == 1);
    tall.DeleteCol();
    EXPECT_EQ(tall.VLines().size(), 3u);
    for (const auto& c : tall.Children()) c->SetSelected(c->GetCellRect().RcL == 1 && c->GetCellRect().RcT == 0);
    tall.DeleteCol();
    EXPECT_EQ(tall.VLines(), (std::vector<double>{0, 20}));
    for (const auto& c : tall.Children()) EXPECT_EQ(c->GetCellRect().RcWidth, 1);
}

TEST_F(GridTest, MergeNeedsAFullRectangle) {
    Select({{0, 0}, {1, 0}, {0, 1}});  // L-shaped
    grid.MergeCells();
    EXPECT_EQ(grid.Children().size(), 6u);
    Select({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    grid.MergeCells();
    EXPECT_EQ(CellRects(), (Cells{{0, 0, 2, 2}, {0, 2, 1, 1}, {1, 2, 1, 1}}));
    EXPECT_EQ(grid.Children().back()->GetLogicalRect(), (RectF{0, 0, 40, 20}));
    // Commands that need one current cell do nothing with none.
    Select({});
    grid.InsertRowBelow();
    grid.DeleteCol();
    EXPECT_EQ(grid.Children().size(), 3u);
    EXPECT_EQ(grid.HLines().size(), 4u);
}

TEST_F(GridTest, EvenRowsSpacesTheInnerLines) {
    GridControl g;
    g.SetView(&view);
    g.Create({4, 1, 10.0, 10.0});
    TiXmlElement e("Ctrl");
    g.WriteElement(&e);
    TiXmlElement* h = e.FirstChildElement("HLine");
    const double lines[] = {0, 5, 20, 25, 40};
    for (int i = 0; i < 5; ++i) xml::WriteReal(h, ("Line" + std::to_string(i)).c_str(), lines[i]);
    g.ReadElement(&e);
    for (const auto& c : g.Children()) c->SetSelected(1);
    g.MergeCells();
    g.Children()[0]->SetSelected(1);
    g.EvenRows();
    EXPECT_EQ(g.HLines(), (std::vector<double>{0, 10, 20, 30, 40}));
}

TEST_F(GridTest, LinesAreHitWithinOnePixel) {
    view.PixelsPerMm = 4.0;
    grid.SetView(&view);
    grid.Refresh();
    grid.UpdatePageGeometry();
    grid.UpdateScreenGeometry();
    grid.SetSelected(1);
    const int line = grid.HLinesScreen()[1];  // 40 px
    ASSERT_EQ(line, 40);
    struct Case {
        int dy;
        bool hit;
    };
    for (const Case& c : {Case{-1, true}, Case{0, true}, Case{1, true}, Case{-2, false}, Case{2, false}}) {
        TrackState state;
        grid.HitRoutine(state, QPoint(30, line + c.dy));
        EXPECT_EQ((state.DragMode & kDragHLine) != 0, c.hit) << c.dy;
        if (c.hit) {
            EXPECT_EQ(grid.TrackedLine(), 1);
        }
    }
    TrackState vertical;
    grid.HitRoutine(vertical, QPoint(grid.VLinesScreen()[1] + 1, 30));
    EXPECT_NE(vertical.DragMode & kDragVLine, 0);
    // Unselected, the lines are not offered.
    grid.SetSelected(0);
    TrackState none;
    grid.HitRoutine(none, QPoint(30, line));
    EXPECT_EQ(none.DragMode & (kDragHLine | kDragVLine), 0);
}

TEST_F(GridTest, DraggingALineMovesItAndTheCells) {
    grid.SetSelected(1);
    TrackState& state = Tracking();
    state = TrackState{};
    grid.HitRoutine(state, QPoint(10, 10));
    ASSERT_NE(state.DragMode & kDragHLine, 0);
    state.PtPress = QPoint(10, 10);
    ClearModified();
    EXPECT_EQ(grid.MouseUp(0, 10, 14), 0);
    EXPECT_EQ(grid.HLines(), (std::vector<double>{0, 14, 20, 30}));
    EXPECT_EQ(grid.Children()[0]->GetLogicalRect().RcHeight, 14.0);
    EXPECT_TRUE(IsModified());
}

TEST_F(GridTest, TemplateElementAndClipboardKeepLinesAndCells) {
    Select({{0, 0}, {1, 0}});
    grid.MergeCells();
    TiXmlElement e("Ctrl");
    grid.WriteElement(&e);
    EXPECT_EQ(xml::ReadInt(&e, "FdCount"), 5);
    EXPECT_EQ(xml::ReadInt(e.FirstChildElement("VLine"), "Count"), 3);
    GridControl read;
    read.SetView(&view);
    read.ReadElement(&e);
    EXPECT_EQ(read.HLines(), grid.HLines());
    EXPECT_EQ(read.Children().size(), 5u);
    EXPECT_EQ(read.GetCtrlType(), kCtrlTypeGrid);

    grid.SetSelected(1);
    ASSERT_EQ(grid.Copy(), 0);
    EXPECT_TRUE(Clipboard().GetData("ZZGrid").has_value());
    GridControl pasted;
    pasted.SetView(&view);
    ASSERT_EQ(pasted.Paste(), 0);
    EXPECT_EQ(pasted.VLines(), grid.VLines());
    EXPECT_EQ(pasted.Children().size(), 5u);
    ReleaseClipObjects();
    GridControl late;
    EXPECT_EQ(late.Paste(), 1);
}

TEST_F(GridTest, MovingTheGridMovesItsLines) {
    grid.OffsetLogical(5.0, 7.0);
    EXPECT_EQ(grid.HLines().front(), 7.0);
    EXPECT_EQ(grid.VLines().back(), 45.0);
    EXPECT_EQ(grid.GetLogicalRect(), (RectF{5, 7, 40, 30}));
    EXPECT_EQ(grid.Children()[0]->GetLogicalRect().RcL, 5.0);
}

}  // namespace

namespace {

TEST_F(GridTest, CellsDrawTheirFillsBeforeAnyBorder) {
    struct Masks : RenderList {
        explicit Masks(std::vector<int>* log) : log(log) {}
        int DrawGroups(DrawContext*, const int* mask) override {
            log->push_back(mask != nullptr ? *mask : -1);
            return 0;
        }
        std::vector<int>* log;
    };
    std::vector<int> log;
    for (const auto& c : grid.Children()) c->SetRenderers(std::make_unique<Masks>(&log), nullptr);
    for (const auto& c : grid.Children()) {
        FieldBase b = c->Base();
        b.Header.ValidMask = 0xFF;
        c->SetBase(b);
    }
    grid.DrawPartsAll(nullptr);
    std::vector<int> expected(6, 0x1F);
    expected.insert(expected.end(), 6, 0xE0);
    EXPECT_EQ(log, expected);
}

}  // namespace

namespace {

TEST_F(GridTest, APressSelectsTheGridThenTheCellUnderIt) {
    view.PixelsPerMm = 4.0;
    grid.SetView(&view);
    grid.OffsetLogical(10.0, 10.0);  // lines 10..40 mm down, 10..50 mm across
    // First press inside: the grid is selected, no cell yet.
    EXPECT_EQ(grid.MouseDown(1, 100, 100), 10);
    EXPECT_TRUE(grid.IsSelected());
    // Second press inside a cell (row 1, column 1: 30..50 x 20..30 mm): that cell.
    EXPECT_EQ(grid.MouseDown(1, 160, 100), 10);
    int selected = 0;
    for (const auto& c : grid.Children())
        if (c->IsSelected()) {
            ++selected;
            EXPECT_EQ(c->GetCellRect(), (RectI{1, 1, 1, 1}));
        }
    EXPECT_EQ(selected, 1);
    // On a line of the selected grid the press is the grid's own (a line drag).
    EXPECT_EQ(grid.MouseDown(1, 100, 80), 0);
    EXPECT_NE(Tracking().DragMode & kDragHLine, 0);
    // In the band outside it the grid is moved.
    EXPECT_EQ(grid.MouseDown(1, 30, 100), 0);
    EXPECT_NE(Tracking().DragMode & kDragMove, 0);
    // Far away: deselected, cells too.
    EXPECT_EQ(grid.MouseDown(1, 1000, 1000), 10);
    EXPECT_FALSE(grid.IsSelected());
    for (const auto& c : grid.Children()) EXPECT_FALSE(c->IsSelected());
}

}  // namespace

namespace {

// Lines are read in one pass over the attributes, in index order whatever
// the order written, up to the first missing one; a cell near INT_MAX spans
// only what the lines give.
TEST_F(GridTest, LinesReadInIndexOrderUpToAGapAndFarCellsStayInside) {
    const struct {
        const char* what;
        const char* attributes;
        std::vector<double> lines;
    } cases[] = {
        {"written backwards", R"(Count="3" Line2="30" Line1="20" Line0="10")", {10, 20, 30}},
        {"a gap ends the run", R"(Count="4" Line0="1" Line1="2" Line3="4")", {1, 2}},
        {"an overstated count", R"(Count="99" Line0="1" Line1="2")", {1, 2}},
        {"a count below the lines", R"(Count="1" Line0="1" Line1="2")", {1}},
        {"names that are no index", R"(Count="3" Line0="1" Line01="2" Line1x="3" Line-1="4" Line1="5")", {1, 5}},
        {"no count", R"(Line0="1")", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string("<Ctrl FdCount=\"0\"><HLine ") + c.attributes + "/><VLine " + c.attributes +
                                 "/></Ctrl>";
        TiXmlDocument doc;
        doc.Parse(text.c_str());
        ASSERT_FALSE(doc.Error());
        GridControl read;
        read.SetView(&view);
        read.ReadElement(doc.RootElement());
        EXPECT_EQ(read.HLines(), c.lines);
        EXPECT_EQ(read.VLines(), c.lines);
    }
    auto far = grid.Cell(0);
    ASSERT_NE(far, nullptr);
    far->SetCellRect({2147483646, 2147483640, 5, 2147483647});
    grid.Relayout();
    EXPECT_EQ(far->GetLogicalRect().RcWidth, 0.0);
    EXPECT_EQ(far->GetLogicalRect().RcHeight, 0.0);
}

}  // namespace
