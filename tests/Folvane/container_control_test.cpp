#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstring>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/clipboard_object_list.h"
#include "Folvane/src/clipboard_port.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/ctrl_name_table.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/track_state.h"
#include "tests/Folvane/record_fixtures.h"
#include "tests/Folvane/recording_canvas.h"

namespace {

using namespace folvane;

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        ResetTrackState();
        ReleaseClipObjects();
        ClearDefaultClipboard();
        chart.ClearChildren();
        chart.SetSelected(0);
        view.PixelsPerMm = 2.0;
        chart.SetView(&view);
        FieldBase base;
        base.Header = {1, kCtrlTypeChart, kNewValidMask, QStringLiteral("{CHART}")};
        chart.SetBase(base);
        chart.SetLogicalRect(10.0, 10.0, 100.0, 50.0);
        chart.UpdatePageGeometry();
        chart.UpdateScreenGeometry();
        for (int id : {5, 7, 9}) {
            auto child = std::make_unique<ReportControl>();
            child->SetId(id);
            child->SetView(&view);
            child->SetLogicalRect(10.0 + id * 6, 10.0, 5.0, 5.0);
            child->UpdatePageGeometry();
            child->UpdateScreenGeometry();
            chart.AppendChild(std::move(child));
        }
    }
    void TearDown() override {
        ReleaseClipObjects();
        ClearDefaultClipboard();
        ResetTrackState();
    }
    ReportControl& Child(int i) { return *chart.Children()[static_cast<size_t>(i)]; }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (const auto& c : chart.Children()) ids.push_back(c->GetId());
        return ids;
    }

    ReportLibraryApp app;
    ViewParams view;
    ChartControl chart;
};

TEST_F(ContainerTest, RequestsAreRoutedByNameOrIdThenByChild) {
    struct Case {
        const char* what;
        int id;
        QString name;
        int child;
        int answer;
        int changed;  // -1 the container, else the index of the child changed
    };
    const std::vector<Case> cases = {
        {"the container itself", 1, QString(), -1, 0, -1},
        {"child 7 only", 1, QString(), 7, 0, 1},
        {"no child 7 in another container", 2, QString(), 7, 9, -2},
        {"no such child", 1, QString(), 8, 9, -2},
        {"the name wins over the id", 42, QStringLiteral("{CHART}"), -1, 0, -1},
        {"a name that differs", 1, QStringLiteral("{chart}"), -1, 9, -2},
    };
    for (const Case& c : cases) {
        SetUp();
        CtrlRef ref;
        ref.group = 0;
        ref.id = c.id;
        ref.name = c.name;
        ref.child = c.child;
        ContentRecord content;
        content.Data.Mask = 0x02;
        content.Data.Text = "changed";
        EXPECT_EQ(chart.SetContent(&ref, &content), c.answer) << c.what;
        EXPECT_EQ(chart.Base().Content.Data.Text == "changed", c.changed == -1) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Child(i).Base().Content.Data.Text == "changed", c.changed == i) << c.what << " child " << i;
    }
}

TEST_F(ContainerTest, ZOrderMovesTheOneSelectedChild) {
    struct Case {
        int selected;
        int mode;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {1, 0, {7, 5, 9}}, {0, 0, {5, 7, 9}}, {1, 1, {5, 9, 7}}, {2, 1, {5, 7, 9}},
        {2, 2, {9, 5, 7}}, {0, 3, {7, 9, 5}}, {1, 6, {5, 7, 9}},
    };
    for (const Case& c : cases) {
        SetUp();
        Child(c.selected).SetSelected(1);
        ClearModified();
        EXPECT_EQ(chart.ChangeChildZOrder(c.mode), 0);
        EXPECT_EQ(Ids(), c.order) << c.selected << " mode " << c.mode;
        EXPECT_TRUE(IsModified());
    }
    SetUp();
    Child(0).SetSelected(1);
    Child(2).SetSelected(1);
    ClearModified();
    EXPECT_EQ(chart.ChangeChildZOrder(3), 0);
    EXPECT_EQ(Ids(), (std::vector<int>{5, 7, 9}));
    EXPECT_FALSE(IsModified());
}

TEST_F(ContainerTest, SelectNextChildWrapsToTheFirst) {
    chart.SelectNextChild();
    EXPECT_EQ(Child(0).IsSelected(), 1);
    chart.SelectNextChild();
    EXPECT_EQ(Child(0).IsSelected() + Child(1).IsSelected() * 2, 2);
    Child(1).SetSelected(0);
    Child(2).SetSelected(1);
    chart.SelectNextChild();
    EXPECT_EQ(Child(0).IsSelected() + Child(2).IsSelected() * 2, 1);
    ChartControl single;
    single.AppendChild(std::make_unique<ReportControl>());
    single.SelectNextChild();
    single.SelectNextChild();
    EXPECT_EQ(single.Children()[0]->IsSelected(), 1);
    ChartControl none;
    EXPECT_EQ(none.SelectNextChild(), 0);
}

TEST_F(ContainerTest, FieldsAreWrittenAfterTheBodyAndReadBackAsPlainControls) {
    chart.ClearChildren();
    chart.ChartAddField();
    chart.ChartAddField();
    ASSERT_EQ(chart.Children().size(), 2u);
    const ReportControl& field = *chart.Children()[0];
    EXPECT_EQ(field.GetCtrlType(), kCtrlTypeChartField);
    EXPECT_EQ(field.GetLogicalRect(), (RectF{10.0, 10.0, 10.0, 10.0}));
    EXPECT_EQ(field.GetPageRect(), QRect(20, 20, 20, 20));
    EXPECT_EQ(field.GetName().size(), 38);
    EXPECT_NE(chart.Children()[1]->GetName(), field.GetName());
    TiXmlElement ctrl("Ctrl");
    chart.WriteElement(&ctrl);
    EXPECT_STREQ(ctrl.Attribute("FdCount"), "2");
    std::vector<std::string> names;
    for (const TiXmlElement* c = ctrl.FirstChildElement(); c; c = c->NextSiblingElement()) names.push_back(c->Value());
    EXPECT_EQ(names, (std::vector<std::string>{"FieldBase", "FieldRc", "Field", "Field"}));
    ChartControl read;
    read.AppendChild(std::make_unique<ReportControl>());
    read.ReadElement(&ctrl);
    ASSERT_EQ(read.Children().size(), 2u);
    EXPECT_EQ(typeid(*read.Children()[0]), typeid(ReportControl));
    EXPECT_EQ(read.Children()[1]->GetName(), chart.Children()[1]->GetName());
    // An overstated count stops at the last element present.
    ctrl.SetAttribute("FdCount", "9");
    read.ReadElement(&ctrl);
    EXPECT_EQ(read.Children().size(), 2u);
}

TEST_F(ContainerTest, ChartLabelAndDeletingSelectedFields) {
    ftest::RecordingCanvas canvas;
    chart.DrawDecorations(&canvas);
    EXPECT_EQ(canvas.label, "9");  // the last child's label
    canvas.calls.clear();
    canvas.labelAnswer = 1;  // stops after the chart's own decorations
    chart.DrawDecorations(&canvas);
    EXPECT_EQ(canvas.label, "Chart:1");
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"outline", "label"}));
    Child(0).SetSelected(1);
    Child(2).SetSelected(1);
    EXPECT_EQ(chart.DeleteSelectedFields(), 0);
    EXPECT_EQ(Ids(), std::vector<int>{7});
    ContainerControl plain;
    EXPECT_EQ(plain.ChartAddField(), 9);
}

TEST_F(ContainerTest, HitTestNamesTheHolder) {
    ContentRecord content;
    content.Data.Mask = 0x01;
    content.Data.DynEdit = 1;
    CtrlRef ref;
    ref.id = 1;
    ref.child = 7;
    chart.SetContent(&ref, &content);
    FieldHitInfo info;
    const QRect r = Child(1).GetScreenRect();
    EXPECT_EQ(chart.HitTest(r.x(), r.y(), &info), 0);
    EXPECT_EQ(info.ID, 7);
    EXPECT_EQ(info.HolderID, 1);
    EXPECT_EQ(info.HolderName, "{CHART}");
    EXPECT_EQ(chart.HitTest(0, 0, &info), 9);
    EXPECT_EQ(ContainerControl().HitTest(0, 0, &info), 9);
}

TEST_F(ContainerTest, SelBaseGoesToTheSelectedChildren) {
    FieldBase record = ftest::FullRecord(4);
    record.Content.Font.Mask = 0x01;
    chart.SetSelBase(record);  // none selected: the chart, then 0x10 on each child
    EXPECT_EQ(chart.Base(), record);
    EXPECT_EQ(Child(0).Base().Header.ValidMask, record.Header.ValidMask);
    EXPECT_NE(Child(0).Base().Border, record.Border);
    SetUp();
    Child(0).SetSelected(1);
    Child(1).SetSelected(1);
    chart.SetSelBase(record);  // several: 0x17 on each selected child
    EXPECT_EQ(Child(0).Base().Border, record.Border);
    EXPECT_EQ(Child(1).Base().Content.Font.FtName, record.Content.Font.FtName);
    EXPECT_NE(Child(2).Base().Border, record.Border);
    FieldBase out;
    chart.GetSelBase(&out);
    EXPECT_EQ(out, Child(0).Base());
}

TEST_F(ContainerTest, CopyAndPasteGiveAnIndependentChart) {
    ASSERT_EQ(chart.Copy(), 0);
    EXPECT_EQ(ClipObjectCount(), 1);
    ChartControl pasted;
    pasted.SetView(&view);
    ASSERT_EQ(pasted.Paste(), 0);
    ASSERT_EQ(pasted.Children().size(), 3u);
    EXPECT_EQ(pasted.Base(), chart.Base());
    EXPECT_EQ(pasted.GetPageRect(), chart.GetPageRect());
    CtrlRef ref;
    ref.id = 1;
    ref.child = 5;
    BorderRecord border;
    border.BorderL.Mask = 0x01;
    border.BorderL.Type = 2;
    ASSERT_EQ(pasted.SetBorder(&ref, &border), 0);
    EXPECT_EQ(pasted.Children()[0]->Base().Border.BorderL.Type, 2);
    EXPECT_EQ(Child(0).Base().Border.BorderL.Type, -1);
    // A chart's copy is not a container's.
    ContainerControl container;
    EXPECT_EQ(container.Paste(), 1);
    // The library's release destroys the copies.
    ReleaseClipObjects();
    EXPECT_EQ(ClipObjectCount(), 0);
    EXPECT_EQ(ChartControl().Paste(), 1);
}

TEST_F(ContainerTest, ClipboardDataFromElsewhereIsRefused) {
    ASSERT_EQ(chart.Copy(), 0);
    const QByteArray good = *Clipboard().GetData("ZZChart");
    auto patched = [&](int offset, char delta) {
        QByteArray b = good;
        b[offset] = static_cast<char>(b[offset] + delta);
        return b;
    };
    const std::vector<QByteArray> foreign = {
        patched(0, 1),                // another process id
        patched(4, 1),                // another process's list
        patched(8, 1),                // no such copy
        good.left(8),                 // a bare pointer-sized block
        QByteArray(16, '\0'),
    };
    for (const QByteArray& data : foreign) {
        Clipboard().SetData("ZZChart", data);
        ChartControl target;
        EXPECT_EQ(target.Paste(), 1) << data.toHex().constData();
        EXPECT_TRUE(target.Children().empty());
    }
    ClearDefaultClipboard();
    EXPECT_EQ(ChartControl().Paste(), 1);
}

TEST_F(ContainerTest, FillEntryNameAndNumbering) {
    CtrlNameEntry entry;
    entry.ID = 1;
    EXPECT_EQ(chart.FillEntryName(&entry), 0);
    EXPECT_EQ(entry.Name, "{CHART}");
    entry.ID = 2;
    EXPECT_EQ(chart.FillEntryName(&entry), 9);
    chart.NumberChildren(20);
    EXPECT_EQ(Ids(), (std::vector<int>{20, 21, 22}));
}

TEST_F(ContainerTest, TheMouseAsksTheSelectedChildFirst) {
    // Nothing selected: the chart itself decides.
    const QRect inside = chart.GetScreenRect();
    EXPECT_EQ(chart.MouseDown(0, inside.x() + 1, inside.y() + 1), 0);
    EXPECT_EQ(Tracking().ID, 1);
    EXPECT_EQ(chart.IsSelected(), 1);
    // A selected chart passes the press to its children: the child under it answers.
    const QRect child = Child(1).GetScreenRect();
    EXPECT_EQ(chart.MouseDown(0, child.x(), child.y()), 0);
    EXPECT_EQ(Child(1).IsSelected(), 1);
    EXPECT_EQ(Child(0).IsSelected(), 0);
    // Now the selected child is asked first and a drag moves it alone.
    ASSERT_EQ(chart.MouseDown(0, child.x() + 1, child.y() + 1), 0);
    EXPECT_EQ(Tracking().ID, 7);
    EXPECT_EQ(Tracking().DragMode & kDragMove, kDragMove);
    const QRect before = chart.GetScreenRect();
    EXPECT_EQ(chart.MouseUp(0, child.x() + 11, child.y() + 1), 0);
    EXPECT_EQ(Child(1).GetScreenRect().x(), child.x() + 10);
    EXPECT_EQ(chart.GetScreenRect(), before);
    // A press outside everything does not act.
    chart.SetSelected(0);
    EXPECT_EQ(chart.MouseDown(0, 1000, 1000), 10);
}

TEST_F(ContainerTest, PlacementAndMoveEdgeFollowTheSelection) {
    Placement p;
    chart.GetPlacement(&p);
    EXPECT_EQ(p.Logical, chart.GetLogicalRect());
    Child(1).SetSelected(1);
    chart.GetPlacement(&p);
    EXPECT_EQ(p.Logical, Child(1).GetLogicalRect());
    const QRect before = chart.GetPageRect();
    chart.MoveEdge(4, 0, 1);
    EXPECT_EQ(chart.GetPageRect(), before);
    EXPECT_EQ(Child(1).GetPageRect().width(), 14);
    chart.SetSelected(0);  // deselects the children too
    EXPECT_EQ(Child(1).IsSelected(), 0);
}

}  // namespace
