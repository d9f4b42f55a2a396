#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <vector>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/track_state.h"

namespace {

using namespace folvane;

struct LibraryDeleter {
    void operator()(IReportLibrary* l) const { l->ObjectRelease(); }
};
using LibraryPtr = std::unique_ptr<ReportLibrary, LibraryDeleter>;

// A control on the page: id, top-left and size in millimetres, and who follows it.
struct Placed {
    int id;
    double x, y, w, h;
    std::vector<int> followers = {};
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        ResetTrackState();
    }
    // A library of A4 pages (content 10..287 mm high, 10..200 wide) holding the controls.
    LibraryPtr Make(const std::vector<std::vector<Placed>>& pages, int direction = 0, double span = 2.0) {
        LibraryPtr lib(new ReportLibrary);
        PageInfoRecord setup;
        setup.Mask = 0x01 | 0x04 | 0x08 | 0x10;
        setup.PaperDirect = direction;
        setup.LeftMarginVal = setup.TopMarginVal = setup.RightMarginVal = setup.BottomMarginVal = 10.0;
        setup.VSpan = setup.HSpan = span;
        lib->SetPageInfo(&setup);
        for (const auto& controls : pages) {
            lib->AddPage(3);
            ReportPage& page = *lib->Pages().back();
            for (const Placed& p : controls) {
                NewCtrlRecord chart;
                chart.CtrlType = kCtrlTypeChart;
                page.AddCtrl(&chart);
                ReportControl& c = *page.Children().back();
                c.SetId(p.id);
                c.SetLogicalRect(p.x, p.y, p.w, p.h);
                std::vector<int> group{p.id};
                group.insert(group.end(), p.followers.begin(), p.followers.end());
                c.SetGroup(group);
            }
        }
        ViewParams v;
        v.UpdateFlags = kViewReplace | kViewScreenGeometry;
        v.PixelsPerMmH = v.PixelsPerMm = 1.0;
        v.Zoom = 1.0;
        lib->SetViewParams(&v);
        lib->UpdateView();
        return lib;
    }
    static std::vector<std::vector<std::pair<int, double>>> Layout(const ReportLibrary& lib, bool across = false) {
        std::vector<std::vector<std::pair<int, double>>> out;
        for (const auto& p : lib.Pages()) {
            out.emplace_back();
            for (const auto& c : p->Children())
                out.back().emplace_back(c->GetId(), across ? c->GetLogicalRect().RcL : c->GetLogicalRect().RcT);
        }
        return out;
    }

    ReportLibraryApp app;
};

TEST_F(FlowTest, GroupsFollowTheFlowOrderAndTheirLeaders) {
    LibraryPtr lib = Make({{{1, 10, 50, 20, 10, {2}}, {2, 10, 60, 20, 10}, {3, 10, 20, 20, 10}}});
    std::vector<std::vector<int>> groups;
    ASSERT_EQ(lib->Pages()[0]->CollectFlowGroups(&groups), 0);
    EXPECT_EQ(groups, (std::vector<std::vector<int>>{{3}, {1, 2}}));
    LibraryPtr twins = Make({{{4, 10, 50, 20, 10}, {4, 10, 80, 20, 10}}});
    EXPECT_EQ(twins->Pages()[0]->CollectFlowGroups(&groups), 10);
    EXPECT_TRUE(groups.empty());
}

TEST_F(FlowTest, ReflowClosesGapsAndMovesOnToTheNextPage) {
    struct Case {
        const char* what;
        std::vector<std::vector<Placed>> pages;
        int answer;
        std::vector<std::vector<std::pair<int, double>>> layout;
    };
    const std::vector<Case> cases = {
        {"gaps close from the top margin, span between",
         {{{1, 10, 100, 20, 50}, {2, 10, 200, 20, 50}}}, 0, {{{1, 10}, {2, 62}}}},
        {"a group moves with its leader",
         {{{1, 10, 100, 20, 50, {2}}, {2, 40, 120, 20, 50}}}, 0, {{{2, 30}, {1, 10}}}},
        {"the second page's control joins the first; the empty page goes",
         {{{1, 10, 100, 20, 50}}, {{2, 10, 40, 20, 50}}}, 0, {{{1, 10}, {2, 62}}}},
        {"what does not fit starts the next page",
         {{{1, 10, 20, 20, 200}, {2, 10, 240, 20, 200}}, {}}, 0, {{{1, 10}}, {{2, 10}}}},
    };
    for (const Case& c : cases) {
        LibraryPtr lib = Make(c.pages);
        EXPECT_EQ(lib->ReflowPages(), c.answer) << c.what;
        EXPECT_EQ(Layout(*lib), c.layout) << c.what;
    }
}

TEST_F(FlowTest, AGroupThatFitsNowhereStaysWhereItWas) {
    LibraryPtr lib = Make({{{1, 10, 20, 20, 50}, {2, 10, 100, 20, 400}}});
    EXPECT_EQ(lib->ReflowPages(), 1);
    ASSERT_EQ(lib->Pages().size(), 1u);
    std::vector<int> ids;
    for (const auto& c : lib->Pages()[0]->Children()) ids.push_back(c->GetId());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));  // nothing lost
}

TEST_F(FlowTest, TurnedPaperFlowsAcross) {
    LibraryPtr lib = Make({{{1, 100, 20, 30, 20}, {2, 50, 20, 30, 20}}}, 1, 5.0);
    EXPECT_EQ(lib->ReflowPages(), 0);
    EXPECT_EQ(Layout(*lib, true), (std::vector<std::vector<std::pair<int, double>>>{{{2, 10}, {1, 45}}}));
}

TEST(ReportPage, LoadsChartsAndGridsOnlyAndStopsWhereTheElementsDo) {
    ReportLibraryApp app;
    app.InitInstance();
    TiXmlDocument doc;
    doc.Parse(R"(<Page Count="5"><PageField><FieldBase><ID ID="4" GUID="{P}"/></FieldBase></PageField>)"
              R"(<Ctrl><FieldBase><ID ID="3" CtrlType="3"/></FieldBase></Ctrl>)"
              R"(<Ctrl><FieldBase><ID ID="8" CtrlType="1"/></FieldBase></Ctrl>)"
              R"(<Ctrl FdCount="0"><FieldBase><ID ID="7" CtrlType="2"/></FieldBase></Ctrl></Page>)");
    const TiXmlElement* e = doc.RootElement();
    EXPECT_EQ(ReportPage::PageKey(e), 4);
    ReportPage page;
    page.Load(e);
    EXPECT_EQ(page.GetId(), 4);
    ASSERT_EQ(page.Children().size(), 2u);
    EXPECT_EQ(page.Children()[1]->GetCtrlType(), 2);
    const std::vector<int> ids{7, 3, 7, 99};
    page.LoadFiltered(e, &ids);
    std::vector<int> got;
    for (const auto& c : page.Children()) got.push_back(c->GetId());
    EXPECT_EQ(got, (std::vector<int>{7, 3, 7}));
    page.LoadFiltered(e, nullptr);
    EXPECT_TRUE(page.Children().empty());

    TiXmlElement saved("Page");
    page.Load(e);
    page.Save(&saved);
    EXPECT_STREQ(saved.Attribute("Count"), "2");
    EXPECT_EQ(ReportPage::PageKey(&saved), 4);
}

}  // namespace
