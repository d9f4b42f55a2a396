#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/graphics_draw_context.h"
#include "Folvane/src/grid_control.h"
#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/track_state.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

using namespace folvane;

struct LibraryDeleter {
    void operator()(IReportLibrary* l) const { l->ObjectRelease(); }
};
using LibraryPtr = std::unique_ptr<ReportLibrary, LibraryDeleter>;

const QString kRendered = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/render_report.rptf");

class PageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        ResetTrackState();
        ClearModified();
    }

    // Two pages: page 1 holds grid 1 (2 x 2 cells), chart 2 (two fields) and
    // chart 3; page 2 holds grid 4 (1 x 1). Page 1 is selected.
    static LibraryPtr TwoPages() {
        LibraryPtr lib(new ReportLibrary);
        lib->AddPage(3);
        lib->AddPage(3);
        lib->NumberPages(1);
        const auto grid = [](ReportPage& page, int id, int rows, int cols) {
            NewCtrlRecord r;
            r.CtrlType = kCtrlTypeGrid;
            r.Grid = {rows, cols, 10.0, 20.0};
            page.AddCtrl(&r);
            page.Children().back()->SetId(id);
        };
        const auto chart = [](ReportPage& page, int id, int fields) {
            NewCtrlRecord r;
            r.CtrlType = kCtrlTypeChart;
            page.AddCtrl(&r);
            auto& c = dynamic_cast<ChartControl&>(*page.Children().back());
            c.SetId(id);
            for (int i = 0; i < fields; ++i) {
                c.ChartAddField();
                c.Children().back()->SetId(10 * id + i);
            }
        };
        ReportPage& first = *lib->Pages()[0];
        grid(first, 1, 2, 2);
        chart(first, 2, 2);
        chart(first, 3, 0);
        grid(*lib->Pages()[1], 4, 1, 1);
        for (const auto& p : lib->Pages()) p->SetSelected(0);
        first.SetSelected(1);
        for (const auto& c : first.Children()) c->SetSelected(0);
        ClearModified();
        return lib;
    }
    static ContainerControl& Ctrl(const ReportLibrary& lib, int page, int index) {
        return dynamic_cast<ContainerControl&>(*lib.Pages()[static_cast<size_t>(page)]->Children()[static_cast<size_t>(index)]);
    }
    // Each control's parts mask and those of its children, page by page.
    static std::vector<std::vector<int>> Masks(const ReportLibrary& lib) {
        std::vector<std::vector<int>> out;
        for (const auto& p : lib.Pages())
            for (const auto& c : p->Children()) {
                out.push_back({c->Base().Header.ValidMask});
                for (const auto& child : dynamic_cast<ContainerControl&>(*c).Children())
                    out.back().push_back(child->Base().Header.ValidMask);
            }
        return out;
    }

    ReportLibraryApp app;
};

constexpr int D = kNewValidMask;  // a new control's parts

TEST_F(PageCommandsTest, CommandsReachTheControlsOfTheSelectedOrEveryPage) {
    struct Case {
        const char* what;
        PageCommand command;
        bool pageSelected;
        int answer;
        std::vector<std::vector<int>> masks;  // grid 1 + 4 cells, chart 2 + 2 fields, chart 3, grid 4 + 1 cell
    };
    const std::vector<Case> cases = {
        {"grids of the selected page", {0, 0x01, 0x31}, true, 0,
         {{0x31, 0x31, 0x31, 0x31, 0x31}, {D, D, D}, {D}, {D, D}}},
        {"charts of the selected page, fields included", {0, 0x02, 0x11}, true, 0,
         {{D, D, D, D, D}, {0x11, 0x11, 0x11}, {0x11}, {D, D}}},
        {"grids and charts of every page", {1, 0x03, 0x20}, true, 0,
         {{0x20, 0x20, 0x20, 0x20, 0x20}, {0x20, 0x20, 0x20}, {0x20}, {0x20, 0x20}}},
        {"grids of every page", {1, 0x01, 0x7F}, true, 0,
         {{0x7F, 0x7F, 0x7F, 0x7F, 0x7F}, {D, D, D}, {D}, {0x7F, 0x7F}}},
        {"no kind named: nobody takes it", {0, 0x00, 0x7F}, true, 9,
         {{D, D, D, D, D}, {D, D, D}, {D}, {D, D}}},
        {"charts of every page: page 2 has none, page 1 takes it", {1, 0x02, 0x01}, true, 0,
         {{D, D, D, D, D}, {0x01, 0x01, 0x01}, {0x01}, {D, D}}},
        {"no selected page: nothing, answer 0", {0, 0x03, 0x01}, false, 0,
         {{D, D, D, D, D}, {D, D, D}, {D}, {D, D}}},
        {"another mode: mode - 1, nothing done", {2, 0x03, 0x01}, true, 1,
         {{D, D, D, D, D}, {D, D, D}, {D}, {D, D}}},
    };
    for (const Case& c : cases) {
        LibraryPtr lib = TwoPages();
        if (!c.pageSelected) lib->Pages()[0]->SetSelected(0);
        EXPECT_EQ(lib->ForEachPage(&c.command), c.answer) << c.what;
        EXPECT_EQ(Masks(*lib), c.masks) << c.what;
        EXPECT_EQ(lib->IsModified() != 0, c.command.Mode == 0 || c.command.Mode == 1) << c.what;
    }
    LibraryPtr lib = TwoPages();
    const PageCommand grids{0, 0x01, 0x31};
    EXPECT_EQ(lib->Pages()[1]->ForEachCommand(grids), 0);
    EXPECT_EQ(ReportPage().ForEachCommand(grids), 9);  // no controls
}

TEST_F(PageCommandsTest, EntriesOfThePageGetTheirControlsNames) {
    LibraryPtr lib = TwoPages();
    const ReportPage& page = *lib->Pages()[0];
    const QString grid = page.Children()[0]->GetName(), chart = page.Children()[2]->GetName();
    ASSERT_FALSE(grid.isEmpty());
    std::vector<CtrlNameEntry> entries = {{0, 1, 3, 7, QString()}, {0, 1, 99, 0, QStringLiteral("kept")},
                                          {0, 1, 1, 0, QStringLiteral("old")}};
    EXPECT_EQ(page.ApplyEntries(&entries), 0);
    EXPECT_EQ(entries[0].Name, chart);
    EXPECT_EQ(entries[0].Value, 7);
    EXPECT_EQ(entries[1].Name, QStringLiteral("kept"));  // no control 99 on the page
    EXPECT_EQ(entries[2].Name, grid);
    // An entry of another page stops the walk; those before it are filled.
    std::vector<CtrlNameEntry> mixed = {{0, 1, 1, 0, QString()}, {0, 2, 4, 0, QString()}, {0, 1, 3, 0, QString()}};
    EXPECT_EQ(page.ApplyEntries(&mixed), 9);
    EXPECT_EQ(mixed[0].Name, grid);
    EXPECT_TRUE(mixed[1].Name.isEmpty());
    EXPECT_TRUE(mixed[2].Name.isEmpty());
    EXPECT_EQ(page.ApplyEntries(nullptr), 0);
}

TEST_F(PageCommandsTest, ADuplicatedPagesControlsAreFoundAtOnceUnderTheirNewNames) {
    LibraryPtr lib = TwoPages();
    lib->RebuildNameTable();
    ASSERT_EQ(lib->DuplicatePage(1, 7), 0);
    const ReportPage& copy = *lib->Pages()[1];
    ASSERT_EQ(copy.GetId(), 7);
    int extra = 0;
    EXPECT_EQ(lib->GetNameById(&extra, 7, 3), 0);
    // A request by (new page, id) changes the copy, not the page it came from.
    ContentRecord content;
    content.Data.Mask = 0x02;
    content.Data.Text = QStringLiteral("copy");
    CtrlRef ref;
    ref.group = 7;
    ref.id = 3;
    EXPECT_EQ(lib->SetContent(&ref, &content), 0);
    EXPECT_EQ(copy.Children()[2]->Base().Content.Data.Text, QStringLiteral("copy"));
    EXPECT_TRUE(lib->Pages()[0]->Children()[2]->Base().Content.Data.Text.isEmpty());
    EXPECT_NE(copy.Children()[2]->GetName(), lib->Pages()[0]->Children()[2]->GetName());
}

TEST_F(PageCommandsTest, TheSelectedCellOrFieldIsReadAndSet) {
    LibraryPtr lib = TwoPages();
    ReportPage& page = *lib->Pages()[0];
    auto& grid = dynamic_cast<GridControl&>(Ctrl(*lib, 0, 0));
    auto& chart = Ctrl(*lib, 0, 1);
    FieldBase base;
    EXPECT_EQ(lib->GetSelCtrlBase(&base), 9);  // no control selected

    // A grid with its cell (row 1, column 0) selected: the cell answers.
    grid.SetSelected(1);
    GridCell* cell = nullptr;
    for (int i = 0; i < 4; ++i)
        if (grid.Cell(i)->Row() == 1 && grid.Cell(i)->Column() == 0) cell = grid.Cell(i);
    ASSERT_NE(cell, nullptr);
    cell->SetSelected(1);
    FieldBase cellBase = cell->Base();
    cellBase.Content.Data.Text = QStringLiteral("cell text");
    cellBase.BK.BkBrush.ForeColor = 0xFF112233u;
    cell->SetBase(cellBase);
    ASSERT_EQ(lib->GetSelCtrlBase(&base), 0);
    EXPECT_EQ(base.Header.CtrlType, kCtrlTypeGridCell);
    EXPECT_EQ(base.Content.Data.Text, QStringLiteral("cell text"));
    base.Content.Data.Text = QStringLiteral("edited");
    ASSERT_EQ(lib->SetSelCtrlBase(&base), 0);
    EXPECT_EQ(cell->Base().Content.Data.Text, QStringLiteral("edited"));
    EXPECT_TRUE(grid.Base().Content.Data.Text.isEmpty());
    for (int i = 0; i < 4; ++i) {
        if (grid.Cell(i) != cell) {
            EXPECT_TRUE(grid.Cell(i)->Base().Content.Data.Text.isEmpty());
        }
    }
    EXPECT_TRUE(lib->IsModified());

    // Without a selected cell the grid answers for itself.
    cell->SetSelected(0);
    ASSERT_EQ(lib->GetSelCtrlBase(&base), 0);
    EXPECT_EQ(base.Header.CtrlType, kCtrlTypeGrid);
    EXPECT_EQ(base.Header.ID, 1);

    // A chart's selected field.
    grid.SetSelected(0);
    chart.SetSelected(1);
    chart.Children()[1]->SetSelected(1);
    ASSERT_EQ(lib->GetSelCtrlBase(&base), 0);
    EXPECT_EQ(base.Header.ID, 21);
    EXPECT_EQ(base.Header.CtrlType, kCtrlTypeChartField);
    base.Content.Data.Text = QStringLiteral("field");
    ASSERT_EQ(lib->SetSelCtrlBase(&base), 0);
    EXPECT_EQ(chart.Children()[1]->Base().Content.Data.Text, QStringLiteral("field"));
    EXPECT_TRUE(chart.Children()[0]->Base().Content.Data.Text.isEmpty());
    EXPECT_TRUE(chart.Base().Content.Data.Text.isEmpty());

    // Two controls of the page selected: neither answers.
    grid.SetSelected(1);
    EXPECT_EQ(page.GetSelCtrlBase(&base), 9);
    EXPECT_EQ(page.SetSelCtrlBase(base), 9);
}

TEST_F(PageCommandsTest, AGroupSetOnOneControlReachesTheOtherMembers) {
    LibraryPtr lib = TwoPages();
    ReportPage& page = *lib->Pages()[0];
    const auto group = [&](int index) {
        std::vector<int> ids;
        for (const CtrlHeader& h : page.Children()[static_cast<size_t>(index)]->Base().GroupList) ids.push_back(h.ID);
        return ids;
    };
    // The chart alone, no field selected: its own record, with a group of 1 and 3.
    ReportControl& chart = *page.Children()[1];
    chart.SetSelected(1);
    FieldBase base;
    ASSERT_EQ(page.GetSelCtrlBase(&base), 0);
    base.GroupList = {CtrlHeader{1, 0, D, {}}, CtrlHeader{3, 0, D, {}}};
    ASSERT_EQ(page.SetSelCtrlBase(base), 0);
    EXPECT_EQ(group(1), (std::vector<int>{1, 3}));
    EXPECT_EQ(group(0), (std::vector<int>{2, 3}));
    EXPECT_EQ(group(2), (std::vector<int>{2, 1}));
    EXPECT_TRUE(lib->Pages()[1]->Children()[0]->Base().GroupList.empty());  // another page

    // A control that has no group hands nothing on.
    LibraryPtr alone = TwoPages();
    ReportPage& other = *alone->Pages()[0];
    other.Children()[0]->SetSelected(1);
    ASSERT_EQ(other.GetSelCtrlBase(&base), 0);
    base.Content.Data.Text = QStringLiteral("x");
    ASSERT_EQ(other.SetSelCtrlBase(base), 0);
    for (const auto& c : other.Children()) EXPECT_TRUE(c->Base().GroupList.empty());
}

// The rendered template on screen, one page at a time, with or without the cache.
class PageCacheTest : public PageCommandsTest {
protected:
    void SetUp() override {
        PageCommandsTest::SetUp();
        lib.reset(new ReportLibrary);
        lib->SetTemplatePath(kRendered);
        lib->LoadTemplate();
        ASSERT_GT(lib->GetPageCount(), 0);
        PageInfoRecord setup;
        lib->GetPageInfo(&setup);
        setup.Mask = 0xFF;
        lib->SetPageInfo(&setup);
        View(0, 1.0, 0);
    }
    void View(int mode, double zoom, int cache, int flags = kViewMode | kViewOrigin | kViewReplace | kViewScreenGeometry) {
        ViewParams v;
        v.UpdateFlags = flags | kViewClip | kViewCache;
        v.MeasureUnit = mode;
        v.PixelsPerMmH = v.PixelsPerMm = kScreenPixelsPerMm;
        v.Zoom = zoom;
        // Page 1 at (16, 16): hatch patterns start at the device's origin, so
        // the bitmap and the view see them in the same phase.
        v.OriginX = 16;
        v.OriginY = 6;
        v.ClipWidth = v.ClipHeight = 1 << 20;
        v.CacheSwitch = cache;
        v.BackColour = 0x808080;  // the grey the test images start from
        lib->SetViewParams(&v);
        lib->UpdateView();
    }
    QImage Draw(int page = 0) {
        QImage image(900, 1200, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        gdiplus::Graphics g(&painter);
        GraphicsDrawContext dc(&g, nullptr);
        EXPECT_EQ(lib->DrawPage(page, &dc), 0);
        return image;
    }
    QRgb HeaderCell(const QImage& image) const {
        return image.pixel(lib->Pages()[0]->Position() + QPoint(230, 80));
    }

    LibraryPtr lib;
};

// Pixels that differ by more than rounding: gradient bands fall on device
// pixels and turned text is smoothed by where it lands.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 || std::abs(qBlue(p) - qBlue(q)) > 24;
        }
    return n;
}

TEST_F(PageCacheTest, ACachedPageLooksLikeOneDrawnDirectly) {
    // The cache holds the page's own rectangle: what a direct drawing puts
    // outside it (the page id label, the paper's half-pixel edge) is left out.
    const auto page = [&](const QImage& image) {
        return image.copy(QRect(lib->Pages()[0]->Position(), lib->Pages()[0]->ZoomedPixels().size()));
    };
    for (int mode : {0, 1}) {
        View(mode, 1.0, 0);
        const QImage direct = page(Draw());
        View(mode, 1.0, 1);
        const QImage cached = page(Draw());
        EXPECT_EQ(Differing(cached, direct), 0) << "mode " << mode;
        EXPECT_TRUE(lib->Pages()[0]->HasCache());
        EXPECT_EQ(page(Draw()), cached) << "mode " << mode << ", from the cache";
    }
    // At another zoom, too.
    View(1, 0.5, 0);
    const QImage small = page(Draw());
    View(1, 0.5, 1);
    const QImage smallCached = page(Draw());
    EXPECT_EQ(Differing(smallCached, small), 0);
}

TEST_F(PageCacheTest, TheCacheIsDrawnAgainAfterAChange) {
    View(1, 1.0, 1);
    const QRgb before = HeaderCell(Draw());
    ASSERT_EQ(before, qRgb(0xCC, 0xE0, 0xFF));
    ReportPage& page = *lib->Pages()[0];

    // A change behind the page's back is not seen until the view's scale or zoom changes.
    auto& grid = dynamic_cast<GridControl&>(*page.Children()[0]);
    GridCell* header = nullptr;
    for (const auto& c : grid.Children())
        if (c->GetPageRect().contains(230, 80)) header = dynamic_cast<GridCell*>(c.get());
    ASSERT_NE(header, nullptr);
    header->SetId(777);  // the template's cells all have ID 0
    FieldBase red = header->Base();
    red.BK.BkBrush.ForeColor = 0xFFFF0000u;
    header->SetBase(red);
    EXPECT_EQ(HeaderCell(Draw()), before);
    View(1, 1.0, 1, kViewOrigin | kViewClip);  // a scroll keeps the cache
    EXPECT_EQ(HeaderCell(Draw()), before);
    View(1, 1.0, 1, kViewScreenGeometry);  // what the in-place editor sends
    EXPECT_EQ(HeaderCell(Draw()), qRgb(255, 0, 0));

    // A request through the library is seen at once.
    BkRecord green;
    green.BkBrush.Mask = 0x02;  // ForeColor
    green.BkBrush.ForeColor = 0xFF00FF00u;
    CtrlRef ref;
    ref.group = page.GetId();
    ref.id = -1;
    ref.name = grid.GetName();
    ref.child = header->GetId();
    ASSERT_EQ(lib->SetBK(&ref, &green), 0);
    EXPECT_EQ(HeaderCell(Draw()), qRgb(0, 255, 0));

    // So is a page command, and the cache follows a zoom to its new size.
    const PageCommand hide{0, 0x01, 0};
    ASSERT_EQ(lib->ForEachPage(&hide), 0);
    EXPECT_EQ(HeaderCell(Draw()), qRgb(255, 255, 255));
    View(1, 0.5, 1);
    const QImage small = Draw();
    EXPECT_EQ(small.pixel(page.Position() + QPoint(page.ZoomedPixels().width() + 2, 10)), QColor(Qt::darkGray).rgb());
}

}  // namespace
