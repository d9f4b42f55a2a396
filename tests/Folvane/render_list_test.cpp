#include <gtest/gtest.h>

#include <QPainter>

#include "Folvane/src/draw_item.h"
#include "Folvane/src/pdf_context.h"
#include "Folvane/src/render_list.h"
#include "Folvane/src/report_library_app.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/pdf/pdf_lib.h"
#include "tests/Folvane/recording_device.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

LineFigure NamedLine(const char* guid) {
    LineFigure f;
    f.Data.Base.CtrlID.GUID = QString::fromLatin1(guid);
    return f;
}

ArcFigure NamedArc(const char* guid) {
    ArcFigure f;
    f.Data.Base.CtrlID.GUID = QString::fromLatin1(guid);
    return f;
}

CtrlHeader Entry(const char* guid) {
    CtrlHeader h;
    h.GUID = QString::fromLatin1(guid);
    return h;
}

PenRecord SolidPen(std::uint32_t argb) {
    PenRecord p;
    p.Type = 0;
    p.Width = 1.0;
    p.PenBrush.Type = 0;
    p.PenBrush.ForeColor = argb;
    return p;
}

// A record whose background, text and frame all draw.
FieldBase DrawnRecord() {
    FieldBase b;
    b.Header.ValidMask = static_cast<int>(0x800000FFu);
    b.BK.BkBrush.Type = 0;
    b.BK.BkBrush.ForeColor = 0xFFFF0000;
    b.Content.Data.Text = QStringLiteral("Hi");
    b.Content.Font.FtName = QStringLiteral("Arial");
    b.Content.Font.Size = 10.0;
    b.Content.Font.PenBrush.Type = 0;
    b.Content.Font.PenBrush.ForeColor = 0xFF00FF00;
    b.Border.BorderL = b.Border.BorderR = b.Border.BorderT = b.Border.BorderB = SolidPen(0xFF0000FF);
    return b;
}

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        view.PixelsPerMm = 4.0;
    }
    ReportLibraryApp app;
    ViewParams view;
};

TEST_F(RenderListTest, LevelsDrawInFigOrderWhateverTheKindLists) {
    FieldBase b;
    b.LevelB.DrawLine = {NamedLine("L1"), NamedLine("L2")};
    b.LevelB.DrawArc = {NamedArc("A1")};
    b.LevelB.FigOrder = {Entry("A1"), Entry("L2"), Entry("nobody"), Entry("L1"), Entry("L2")};
    b.LevelM.DrawLine = {NamedLine("M1")};  // no FigOrder: never drawn
    RenderList list;
    list.Build(&b, &view, &b.Ruler);
    // Build order is alphabetical by kind: the arc before the lines.
    const auto& all = list.LevelB().AllItems();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->GetRecord(), &b.LevelB.DrawArc[0]);
    EXPECT_EQ(all[1]->GetRecord(), &b.LevelB.DrawLine[0]);
    const auto& order = list.LevelB().DrawingOrder();
    ASSERT_EQ(order.size(), 4u);  // the unknown GUID adds nothing, a repeated one draws twice
    EXPECT_EQ(order[0]->GetRecord(), &b.LevelB.DrawArc[0]);
    EXPECT_EQ(order[1]->GetRecord(), &b.LevelB.DrawLine[1]);
    EXPECT_EQ(order[2]->GetRecord(), &b.LevelB.DrawLine[0]);
    EXPECT_EQ(order[3]->GetRecord(), &b.LevelB.DrawLine[1]);
    EXPECT_EQ(list.LevelM().AllItems().size(), 1u);
    EXPECT_TRUE(list.LevelM().DrawingOrder().empty());
    // Every item knows the view and the ruler record.
    EXPECT_EQ(order[0]->View(), &view);
    EXPECT_EQ(order[0]->Ruler(), &b.Ruler);

    // A rebuild replaces the items.
    b.LevelB.FigOrder.clear();
    list.Build(&b, &view, &b.Ruler);
    EXPECT_TRUE(list.LevelB().DrawingOrder().empty());
    EXPECT_EQ(list.BuildCount(), 2);
}

TEST_F(RenderListTest, FlowTextsBecomeExtraItemsWithTheirRecords) {
    FieldBase b;
    b.DrawFlowStr.resize(2);
    PdfRenderList list;
    list.Build(&b, &view, &b.Ruler);
    ASSERT_EQ(list.ExtraItems().size(), 2u);
    EXPECT_EQ(list.ExtraItems()[1]->GetRecord(), &b.DrawFlowStr[1]);
    EXPECT_EQ(list.BkItem()->GetRecord(), &b.BK);
    EXPECT_EQ(list.RulerItem()->GetRecord(), &b.Ruler);
    EXPECT_EQ(list.BkItem()->Ruler(), nullptr);  // the fixed items get no ruler record
}

TEST_F(RenderListTest, PaintingOrderAndGroupMasks) {
    const FieldBase b = DrawnRecord();
    RenderList list;
    list.Build(&b, &view, &b.Ruler);
    list.SetRect(10, 20, 100, 50);
    list.PrepareAll();
    struct Case {
        int mask;
        const char* kinds;
    };
    for (const Case& c : {Case{0xFF, "fill text stroke stroke stroke stroke"}, Case{0x12, "text"},
                          Case{0x21, "fill stroke stroke stroke stroke"}, Case{0x80, ""}, Case{0x00, ""}}) {
        ftest::RecordingDevice device;
        {
            QPainter painter(&device);
            gdiplus::Graphics g(&painter);
            list.Draw(&g, &c.mask);
            EXPECT_EQ(g.GetLastStatus(), gdiplus::Ok);
        }
        EXPECT_EQ(device.Kinds(), c.kinds) << std::hex << c.mask;
        if (c.mask == 0xFF) {
            const auto& ops = device.Ops();
            EXPECT_EQ(ops[0].colour, QColor(255, 0, 0));
            EXPECT_EQ(ops[0].bounds, QRectF(10, 20, 100, 50));
            EXPECT_EQ(ops[1].text, "Hi");
            EXPECT_EQ(ops[1].colour, QColor(0, 255, 0));
            EXPECT_EQ(ops[2].colour, QColor(0, 0, 255));
        }
    }
}

TEST_F(RenderListTest, PdfPassSavesAndRestoresAroundEveryItemAndStopsAtAnError) {
    FieldBase b = DrawnRecord();
    PdfRenderList list;
    list.Build(&b, &view, &b.Ruler);
    list.SetRect(10, 20, 100, 50);
    list.PrepareAll();
    vtest::TempDir dir;
    pdf::PdfLib lib;
    std::vector<QString> calls;
    lib.SetTrace([&](const QString& api, const QString&) { calls.push_back(api); });
    ASSERT_EQ(lib.BeginDocument(dir.file("a.pdf"), QString()), 1);
    PdfContext context(&lib);

    // No page yet: the first item's save fails, the pass ends there with 1.
    calls.clear();
    EXPECT_EQ(list.DrawGroups(&context, nullptr), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), QStringLiteral("save")), 1);

    lib.SetOption(QStringLiteral("topdown=true"));
    lib.BeginPage(200, 200, QString());
    calls.clear();
    const int all = 0xFF;
    EXPECT_EQ(list.DrawGroups(&context, &all), 0);
    // Background, content and border: each inside its own save and restore;
    // then the ruler, whose four sides save twice each (ticks, then labels).
    std::vector<QString> frames;
    for (const QString& c : calls)
        if (c == "save" || c == "restore") frames.push_back(c);
    std::vector<QString> expected;
    for (int i = 0; i < 3 + 4 * 2; ++i) expected.insert(expected.end(), {"save", "restore"});
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(lib.SaveDepth(), 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), QStringLiteral("fit_textflow")), calls.end());
    lib.EndPage(QString());
    lib.EndDocument(QString());
}

}  // namespace
