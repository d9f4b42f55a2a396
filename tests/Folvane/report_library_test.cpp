#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/clipboard_object_list.h"
#include "Folvane/src/clipboard_port.h"
#include "Folvane/src/grid_control.h"
#include "Folvane/src/paper_size.h"
#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/track_state.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace folvane;

const QString kSample = QStringLiteral(VANTORIX_SOURCE_DIR "/tests/Folvane/sample_report.rptf");

// The table index of a virtual operation (Itanium C++ ABI: a pointer to a
// virtual member holds 1 + its byte offset in the table).
template <class Member>
long TableIndex(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    return static_cast<long>((words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

struct LibraryDeleter {
    void operator()(IReportLibrary* l) const { l->ObjectRelease(); }
};
using LibraryPtr = std::unique_ptr<ReportLibrary, LibraryDeleter>;

class ReportLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.InitInstance();
        ResetTrackState();
        ReleaseClipObjects();
        ClearDefaultClipboard();
    }
    void TearDown() override { ClearDefaultClipboard(); }

    static LibraryPtr Load(const QString& path, const PageFilter& filter = {}) {
        LibraryPtr lib(new ReportLibrary);
        lib->SetTemplatePath(path);
        lib->SetPageFilter(&filter);
        EXPECT_EQ(lib->LoadTemplate(), 0);
        return lib;
    }
    // The screen view the report host sets: 96 dpi and a zoom, placed from the origin.
    static void ScreenView(ReportLibrary& lib, double zoom = 1.0) {
        PageInfoRecord setup;
        lib.GetPageInfo(&setup);
        setup.Mask = 0xFF;
        lib.SetPageInfo(&setup);
        ViewParams v;
        v.UpdateFlags = kViewMode | kViewOrigin | kViewReplace | kViewScreenGeometry;
        v.PixelsPerMmH = v.PixelsPerMm = kScreenPixelsPerMm;
        v.Zoom = zoom;
        lib.SetViewParams(&v);
        lib.UpdateView();
    }
    static std::vector<int> PageIds(const ReportLibrary& lib) {
        std::vector<int> ids;
        for (const auto& p : lib.Pages()) ids.push_back(p->GetId());
        return ids;
    }
    static std::vector<int> ControlIds(const ReportPage& page) {
        std::vector<int> ids;
        for (const auto& c : page.Children()) ids.push_back(c->GetId());
        return ids;
    }

    ReportLibraryApp app;
};

TEST_F(ReportLibraryTest, OperationsKeepTheirSlots) {
    using L = IReportLibrary;
    // The destructor stands at slot 130 and takes two table entries here, so
    // the slots after it sit one entry further on.
    const auto entry = [](int slot) { return slot > 130 ? slot + 1 : slot; };
    struct Slot {
        long index;
        int slot;
        const char* name;
    };
#define S(op, n) Slot{TableIndex(&L::op), n, #op}
    const std::vector<Slot> table = {
        S(ObjectQuery, 0), S(ObjectAddRef, 1), S(ObjectRelease, 2), S(SetTemplatePath, 3), S(SetPageFilter, 4),
        S(LoadTemplate, 5), S(GetPageInfo, 6), S(SetPageInfo, 7), S(SaveTemplate, 8), S(SetViewParams, 9),
        S(SetUpdateFlags, 10), S(UpdateView, 11), S(DrawPages, 12), S(DrawPage, 13), S(GetPageExtent, 14),
        S(GetZoomedPageExtent, 15), S(GetDocExtent, 16), S(GetPageCount, 17), S(GetEmptyRect, 18),
        S(GetSelPageRect, 19), S(GetDeviceScale, 20), S(Clone, 21), S(SavePageImage, 22), S(Reserved, 23),
        S(GetCtrlInfo, 24), S(HitTest, 25), S(AddDrawLine, 26), S(AddDrawBezier, 27), S(AddDrawCurve, 28),
        S(AddDrawCloseCurve, 29), S(AddDrawRectangle, 30), S(AddDrawEllipse, 31), S(AddDrawPie, 32),
        S(AddDrawArc, 33), S(AddDrawPoly, 34), S(AddDrawComplex, 35), S(AddDrawUnionComplex, 36),
        S(AddDrawFHisto, 37), S(AddDrawFPie, 38), S(AddDrawFlowStr, 39), S(AddDrawAutoWave, 40), S(SetBK, 41),
        S(SetContent, 42), S(SetBorder, 43), S(SetRuler, 44), S(SetDrawLine, 45), S(SetDrawBezier, 46),
        S(SetDrawCurve, 47), S(SetDrawCloseCurve, 48), S(SetDrawRectangle, 49), S(SetDrawEllipse, 50),
        S(SetDrawPie, 51), S(SetDrawArc, 52), S(SetDrawPoly, 53), S(SetDrawComplex, 54),
        S(SetDrawUnionComplex, 55), S(SetDrawFHisto, 56), S(SetDrawFPie, 57), S(SetDrawFlowStr, 58),
        S(SetDrawAutoWave, 59), S(GetBK, 60), S(GetContent, 61), S(GetBorder, 62), S(GetRuler, 63),
        S(GetDrawLine, 64), S(GetDrawBezier, 65), S(GetDrawCurve, 66), S(GetDrawCloseCurve, 67),
        S(GetDrawRectangle, 68), S(GetDrawEllipse, 69), S(GetDrawPie, 70), S(GetDrawArc, 71), S(GetDrawPoly, 72),
        S(GetDrawComplex, 73), S(GetDrawUnionComplex, 74), S(GetDrawFHisto, 75), S(GetDrawFPie, 76),
        S(GetDrawFlowStr, 77), S(GetDrawAutoWave, 78), S(DuplicatePage, 79), S(IsModified, 80),
        S(ClearModified, 81), S(GetTrackState, 82), S(GetSelPageId, 83), S(SetSelPageId, 84), S(AddPage, 85),
        S(NumberPages, 86), S(DeleteSelPages, 87), S(SetSelPageChildIds, 88), S(SetSelCtrlChildIds, 89),
        S(DeleteSelCtrls, 90), S(AddGridCtrl, 91), S(GridInsertRowAbove, 92), S(GridInsertRowBelow, 93),
        S(GridDeleteRow, 94), S(GridInsertColLeft, 95), S(GridInsertColRight, 96), S(GridDeleteCol, 97),
        S(GridMergeCells, 98), S(GridRelayout, 99), S(GridEvenRows, 100), S(GridEvenCols, 101),
        S(ChartAddField, 102), S(ChartCmd2, 103), S(GetSelCtrlBase, 104), S(SetSelCtrlBase, 105),
        S(GetPageBase, 106), S(SetPageBase, 107), S(GetSelCtrlInfo, 108), S(ReturnZeroStub, 109),
        S(MouseDown, 110), S(MouseUp, 111), S(ReturnZeroStub2, 112), S(Reserved2, 113), S(Reserved3, 114),
        S(MouseMove, 115), S(Cut, 116), S(Copy, 117), S(Paste, 118), S(ChangeZOrder, 119), S(MoveSelPage, 120),
        S(ChangeChildZOrder, 121), S(MoveResizeSelCtrl, 122), S(RefreshSelCtrls, 123), S(SelectNextChild, 124),
        S(GetBufferState, 125), S(HasBufferedObject, 126), S(HasBufferedObject2, 127), S(ForEachPage, 128),
        S(ExportPdf, 129), S(GetNameById, 131), S(RebuildNameTable, 132), S(ReflowPages, 133),
        S(GetPaperSize, 134), S(DeleteAllPages, 135),
    };
#undef S
    for (const Slot& s : table) EXPECT_EQ(s.index, entry(s.slot)) << s.name;
    // Nothing stands behind the last slot.
    struct Probe : IReportLibrary {
        virtual int After() { return 0; }
    };
    EXPECT_EQ(TableIndex(&Probe::After), entry(135) + 1);
}

TEST_F(ReportLibraryTest, LoadModesAndThePageFilter) {
    struct Case {
        const char* what;
        PageFilter filter;
        std::vector<int> pages;
        std::vector<std::vector<int>> controls;
    };
    const std::vector<Case> cases = {
        {"mode 0: every page in file order", {0, {}}, {1, 2}, {{5, 7}, {3}}},
        {"mode 1: the filter's order", {1, {{2, {}}, {1, {}}}}, {2, 1}, {{3}, {5, 7}}},
        {"mode 1: a page listed twice loads twice", {1, {{1, {}}, {9, {}}, {1, {}}}}, {1, 1}, {{5, 7}, {5, 7}}},
        // Listed controls in list order, then the reflow closes the gap: the
        // grid leads (it stands higher), and the emptied second page goes.
        {"mode 2: only the listed controls", {2, {{1, {7, 5}}, {2, {}}}}, {1}, {{5, 7}}},
        {"any other mode reads no pages", {3, {}}, {}, {}},
    };
    for (const Case& c : cases) {
        LibraryPtr lib = Load(kSample, c.filter);
        EXPECT_EQ(PageIds(*lib), c.pages) << c.what;
        ASSERT_EQ(lib->Pages().size(), c.controls.size()) << c.what;
        for (size_t i = 0; i < c.controls.size(); ++i) EXPECT_EQ(ControlIds(*lib->Pages()[i]), c.controls[i]) << c.what;
        if (!lib->Pages().empty()) {
            EXPECT_TRUE(lib->Pages()[0]->IsSelected()) << c.what;
        }
        EXPECT_FALSE(lib->IsModified()) << c.what;
    }
    // A filtered load fills the name table; the others leave it alone.
    LibraryPtr filtered = Load(kSample, {2, {{1, {7, 5}}}});
    int extra = 5;
    EXPECT_EQ(filtered->GetNameById(&extra, 1, 7), 0);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(filtered->GetNameById(&extra, 1, 99), 9);
    EXPECT_EQ(extra, -1);
    LibraryPtr plain = Load(kSample);
    EXPECT_EQ(plain->GetNameById(&extra, 1, 7), 9);
    plain->RebuildNameTable();
    EXPECT_EQ(plain->GetNameById(&extra, 1, 7), 0);
}

TEST_F(ReportLibraryTest, AFailedLoadChangesNothingAndLeavesTheLibraryUsable) {
    vtest::TempDir dir;
    QFile bad(dir.file("bad.rptf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<Report PageCount=\"2\"><Page");
    bad.close();
    QFile other(dir.file("other.rptf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<Other/>");
    other.close();
    QFile deep(dir.file("deep.rptf"));
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    deep.write("<Report PageCount=\"1\">" + QByteArray("<a>").repeated(5000) + QByteArray("</a>").repeated(5000) +
               "</Report>");
    deep.close();
    for (const QString& path : {dir.file("missing.rptf"), bad.fileName(), other.fileName(), deep.fileName()}) {
        LibraryPtr fresh = Load(path);
        EXPECT_EQ(fresh->GetPageCount(), 0) << path.toStdString();
        EXPECT_FALSE(fresh->LastError().isEmpty()) << path.toStdString();
        int w = -1, h = -1;
        fresh->GetDocExtent(&w, &h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(fresh->AddPage(3), 0);  // still usable
        EXPECT_EQ(fresh->GetPageCount(), 1);

        LibraryPtr loaded = Load(kSample);
        loaded->SetTemplatePath(path);
        EXPECT_EQ(loaded->LoadTemplate(), 0);
        EXPECT_EQ(PageIds(*loaded), (std::vector<int>{1, 2})) << path.toStdString();
    }
}

TEST_F(ReportLibraryTest, SaveWritesWhatLoadReadsAndSaysWhenItCannot) {
    vtest::TempDir dir;
    LibraryPtr lib = Load(kSample);
    lib->SetTemplatePath(dir.file("copy.rptf"));
    ASSERT_EQ(lib->SaveTemplate(), 0);
    LibraryPtr again = Load(dir.file("copy.rptf"));
    EXPECT_EQ(PageIds(*again), (std::vector<int>{1, 2}));
    const auto* grid = dynamic_cast<const GridControl*>(again->Pages()[0]->Children()[0].get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->HLines(), (std::vector<double>{30, 38, 46}));
    EXPECT_EQ(grid->Children().size(), 4u);
    lib->SetTemplatePath(dir.file("no/such/folder/x.rptf"));
    EXPECT_EQ(lib->SaveTemplate(), 1);
    EXPECT_TRUE(lib->LastError().contains("cannot write"));
}

TEST_F(ReportLibraryTest, PaperKindsAndDirections) {
    struct Case {
        int type, direction;
        double width, height;
    };
    const std::vector<Case> cases = {
        {0, 0, 210, 297.1},   {1, 0, 297.1, 420.1}, {1, 1, 420.1, 297.1}, {12, 0, 216, 279.1}, {17, 0, 216, 279.1},
        {19, 0, 216, 279.1},  {13, 1, 279.1, 432.1}, {22, 2, 25, 37},      {39, 0, 381.1, 533.1}, {40, 0, 0, 0},
        {-1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const PaperSize s = PaperSizeOf(c.type, c.direction);
        EXPECT_EQ(s.Width, c.width) << c.type << "/" << c.direction;
        EXPECT_EQ(s.Height, c.height) << c.type << "/" << c.direction;
    }
    LibraryPtr lib(new ReportLibrary);
    PageInfoRecord setup;
    setup.PaperType = 1;
    setup.PaperDirect = 1;
    EXPECT_EQ(lib->GetPaperSize(), 0);  // nothing changed yet
    EXPECT_EQ(lib->PaperMm().RcWidth, 0.0);
    setup.Mask = 0x05;
    lib->SetPageInfo(&setup);
    lib->SetPageInfo(&setup);
    EXPECT_EQ(lib->GetPaperSize(), 0);
    EXPECT_EQ(lib->PaperMm().RcWidth, 420.1);
    EXPECT_EQ(lib->PaperMm().RcHeight, 297.1);
    EXPECT_EQ(lib->PageSetup().Mask, 0);
}

TEST_F(ReportLibraryTest, ViewParametersAndDeviceScale) {
    LibraryPtr lib(new ReportLibrary);
    EXPECT_EQ(lib->View().PenWidthFactor, 1.0);
    EXPECT_EQ(lib->View().BackColour, 0xC0C0C0u);
    EXPECT_EQ(lib->View().Zoom, 0.0);
    ViewParams v;
    v.UpdateFlags = kViewReplace;
    v.PixelsPerMmH = 4.0;
    v.PixelsPerMm = 3.0;
    v.Zoom = 7.0;  // bit not set: not taken
    lib->SetViewParams(&v);
    EXPECT_EQ(lib->View().PixelsPerMmH, 4.0);
    EXPECT_EQ(lib->View().PixelsPerMm, 3.0);
    EXPECT_DOUBLE_EQ(lib->View().PenWidthFactor, 4.0 * 0.2645833333333333);
    EXPECT_EQ(lib->View().Zoom, 0.0);
    EXPECT_EQ(lib->View().UpdateFlags, kViewReplace);
    v.UpdateFlags = kViewScaleRatio;
    v.PenWidthFactor = 2.5;
    lib->SetViewParams(&v);
    EXPECT_EQ(lib->View().PenWidthFactor, 2.5);

    // Both axes take the vertical scale: 210 x 297.1 mm at 3 px/mm.
    PageInfoRecord setup;
    setup.Mask = 0x01;
    lib->SetPageInfo(&setup);
    lib->SetUpdateFlags(kViewReplace);
    lib->UpdateView();
    int w = 0, h = 0;
    lib->GetPageExtent(&w, &h);
    EXPECT_EQ(w, 630);
    EXPECT_EQ(h, 891);
    EXPECT_EQ(lib->View().UpdateFlags, 0);

    double x = 0, y = 0;
    const DeviceMetrics printer{4800, 203, 6600, 279};
    for (int use : {0, 1}) {
        lib->GetDeviceScale(&x, &y, nullptr, use);
        EXPECT_EQ(x, 3.7795275590551185);
        EXPECT_EQ(y, 3.7795275590551185);
    }
    lib->GetDeviceScale(&x, &y, &printer, 0);
    EXPECT_EQ(x, 3.7795275590551185);
    lib->GetDeviceScale(&x, &y, &printer, 1);
    EXPECT_DOUBLE_EQ(x, 4800.0 / 203);
    EXPECT_DOUBLE_EQ(y, 6600.0 / 279);
}

TEST_F(ReportLibraryTest, ExtentsAndPagePlacement) {
    LibraryPtr lib(new ReportLibrary);
    int w = -1, h = -1;
    lib->GetDocExtent(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    for (int i = 0; i < 3; ++i) lib->AddPage(3);
    // Paper 0 at 1000 / 297.1 px per mm vertical gives a zoomed height of 1000.
    PageInfoRecord setup;
    setup.Mask = 0x01;
    lib->SetPageInfo(&setup);
    ViewParams v;
    v.UpdateFlags = kViewOrigin | kViewReplace | kViewScreenGeometry;
    v.PixelsPerMmH = v.PixelsPerMm = 1000.0 / 297.1;
    v.Zoom = 1.0;
    lib->SetViewParams(&v);
    lib->UpdateView();
    int zw = 0, zh = 0;
    lib->GetZoomedPageExtent(&zw, &zh);
    EXPECT_EQ(zh, 1000);
    EXPECT_EQ(zw, 707);  // 210 * 3.3658 + 0.5, truncated
    std::vector<int> ys;
    for (const auto& p : lib->Pages()) ys.push_back(p->Position().y());
    EXPECT_EQ(ys, (std::vector<int>{10, 1020, 2030}));
    lib->GetDocExtent(&w, &h);
    EXPECT_EQ(w, zw + 20);
    EXPECT_EQ(h, 3 * (1000 + 10) + 10);
    // Half zoom: 3 pages of zoomed height 500 are 1540 high.
    v.UpdateFlags = kViewScreenGeometry;
    v.Zoom = 0.5;
    lib->SetViewParams(&v);
    lib->UpdateView();
    lib->GetDocExtent(&w, &h);
    EXPECT_EQ(h, 1540);
    // Every page has the paper, the content inside the margins and the view.
    for (const auto& p : lib->Pages()) {
        EXPECT_EQ(p->GetPageRectMm().RcHeight, 297.1);
        EXPECT_EQ(p->ZoomedPixels().height(), 500);
        EXPECT_EQ(p->GetView(), &lib->View());
    }
}

TEST_F(ReportLibraryTest, PageSetupIsSharedByReference) {
    LibraryPtr lib = Load(kSample);
    ScreenView(*lib);
    PageInfoRecord margins;
    margins.Mask = 0x08;
    margins.LeftMarginVal = 30.0;
    lib->SetPageInfo(&margins);
    lib->UpdateView();
    for (const auto& p : lib->Pages()) EXPECT_EQ(p->ContentMm().RcL, 30.0);
    PageInfoRecord numbers;
    numbers.Mask = 0x20;
    numbers.DrawPageNum = 1;
    numbers.PageNumStyle = 1;
    lib->SetPageInfo(&numbers);
    EXPECT_EQ(lib->Pages()[1]->PageNumberText(), "2/2");
    numbers.PageNumStyle = 0;
    lib->SetPageInfo(&numbers);
    EXPECT_EQ(lib->Pages()[1]->PageNumberText(), "2");
}

TEST_F(ReportLibraryTest, IndexesOutsideTheListAnswerNine) {
    LibraryPtr lib = Load(kSample);
    ScreenView(*lib);
    vtest::TempDir dir;
    for (int index : {-1, 2, 1000}) {
        EXPECT_EQ(lib->DrawPage(index, nullptr), 9) << index;
        PageImageRequest r;
        r.PageIndex = index;
        r.Path = dir.file("p.png");
        EXPECT_EQ(lib->SavePageImage(&r), 9) << index;
        EXPECT_FALSE(QFile::exists(r.Path));
    }
    PageImageRequest r;
    r.PageIndex = 0;
    r.Format = 7;
    r.Path = dir.file("p7.img");
    EXPECT_EQ(lib->SavePageImage(&r), 1);
    EXPECT_FALSE(QFile::exists(r.Path));
    r.Format = kImagePng;
    r.Path = dir.file("p.png");
    EXPECT_EQ(lib->SavePageImage(&r), 0);
    QImage image(r.Path);
    EXPECT_EQ(image.width(), 794);  // the page's own pixel size
    EXPECT_EQ(image.height(), 1123);
}

TEST_F(ReportLibraryTest, PageCommandsWithAndWithoutASelectedPage) {
    LibraryPtr lib(new ReportLibrary);
    EXPECT_EQ(lib->AddPage(0), 0);  // no selected page: nothing added
    EXPECT_EQ(lib->GetPageCount(), 0);
    EXPECT_FALSE(lib->IsModified());
    EXPECT_EQ(lib->MoveSelPage(1), 0);
    EXPECT_TRUE(lib->IsModified());  // even without a selected page
    lib->ClearModified();
    int id = 0;
    EXPECT_EQ(lib->GetSelPageId(&id), 9);
    EXPECT_EQ(lib->SetSelPageId(3), 9);
    EXPECT_EQ(lib->SetSelCtrlChildIds(3), 10);
    NewCtrlRecord grid;
    EXPECT_EQ(lib->AddGridCtrl(&grid), 1);
    EXPECT_EQ(lib->GridDeleteRow(0, 0), 1);
    EXPECT_EQ(lib->GridEvenRows(), 9);
    EXPECT_EQ(lib->Cut(), 9);
    EXPECT_EQ(lib->Paste(), 9);
    EXPECT_EQ(lib->GetPageBase(nullptr), 9);
    EXPECT_EQ(lib->MoveResizeSelCtrl(1, 1, 4), 0);
    PageCommand command{3, 0, 0};
    EXPECT_EQ(lib->ForEachPage(&command), 2);

    lib->AddPage(3);
    lib->AddPage(3);
    lib->AddPage(2);
    lib->NumberPages(10);
    EXPECT_EQ(PageIds(*lib), (std::vector<int>{10, 11, 12}));
    ASSERT_EQ(lib->GetSelPageId(&id), 0);
    EXPECT_EQ(id, 10);  // the page added last is selected
    lib->MoveSelPage(3);
    EXPECT_EQ(PageIds(*lib), (std::vector<int>{11, 12, 10}));
    EXPECT_EQ(lib->Pages()[2]->Number(), 3);
    EXPECT_EQ(lib->DuplicatePage(11, 12), 1);  // onto an existing id
    EXPECT_EQ(lib->DuplicatePage(99, 20), 9);
    EXPECT_EQ(PageIds(*lib), (std::vector<int>{11, 12, 10}));
    EXPECT_EQ(lib->DuplicatePage(11, 20), 0);
    EXPECT_EQ(PageIds(*lib), (std::vector<int>{11, 20, 12, 10}));
    lib->DeleteSelPages();
    EXPECT_EQ(PageIds(*lib), (std::vector<int>{11, 20, 12}));
    EXPECT_TRUE(lib->Pages()[0]->IsSelected());
    lib->DeleteAllPages();
    EXPECT_EQ(lib->GetPageCount(), 0);
}

TEST_F(ReportLibraryTest, PropertyRequestsFindTheirControl) {
    LibraryPtr lib = Load(kSample);
    lib->RebuildNameTable();
    ContentRecord content;
    content.Data.Mask = 0x02;
    content.Data.Text = QStringLiteral("张三");
    BorderRecord border;
    CtrlRef nothing;
    nothing.group = -1;
    EXPECT_EQ(lib->SetContent(&nothing, &content), 9);
    EXPECT_EQ(lib->GetBK(&nothing, nullptr), 9);
    EXPECT_EQ(lib->SetBorder(&nothing, &border), 0);
    EXPECT_EQ(lib->AddDrawLine(&nothing, nullptr), 0);

    // A grid cell by its grid's (page, id) and the cell's id.
    CtrlRef cell;
    cell.group = 1;
    cell.id = 5;
    cell.child = 0;
    EXPECT_EQ(lib->SetContent(&cell, &content), 0);
    const auto* grid = dynamic_cast<const GridControl*>(lib->Pages()[0]->Children()[0].get());
    EXPECT_EQ(grid->Children()[0]->Base().Content.Data.Text, QStringLiteral("张三"));
    // Not in the name table: nothing answers.
    cell.id = 55;
    EXPECT_EQ(lib->SetContent(&cell, &content), 9);
    // An empty name and another group: no page answers.
    CtrlRef page;
    page.group = 3;
    EXPECT_EQ(lib->SetContent(&page, &content), 9);
    // id -1 and the page's own group: a figure request takes the page's own record.
    LineFigure line;
    page.group = 2;
    EXPECT_EQ(lib->SetDrawLine(&page, &line), 9);  // the page has no such line yet
    // A section request never does: it is for the control its name finds.
    const QString pageText = lib->Pages()[1]->Base().Content.Data.Text;
    content.Data.Text = QStringLiteral("第二页");
    EXPECT_EQ(lib->SetContent(&page, &content), 9);
    EXPECT_EQ(lib->Pages()[1]->Base().Content.Data.Text, pageText);
    CtrlRef byName;
    byName.group = 1;
    byName.id = -1;
    byName.name = QStringLiteral("{CHART-7}");
    const ReportControl* chart = nullptr;
    for (const auto& c : lib->Pages()[0]->Children())
        if (c->GetName() == byName.name) chart = c.get();
    ASSERT_NE(chart, nullptr);
    const QString firstPageText = lib->Pages()[0]->Base().Content.Data.Text;
    content.Data.Text = QStringLiteral("图表");
    EXPECT_EQ(lib->SetContent(&byName, &content), 0);
    EXPECT_EQ(chart->Base().Content.Data.Text, QStringLiteral("图表"));
    EXPECT_EQ(lib->Pages()[0]->Base().Content.Data.Text, firstPageText);
    ContentRecord out;
    EXPECT_EQ(lib->GetContent(&byName, &out), 0);
    EXPECT_EQ(out.Data.Text, QStringLiteral("图表"));
    BkRecord bk;
    EXPECT_EQ(lib->GetBK(&page, &bk), 9);

    CtrlInfoRequest info;
    info.Group = 1;
    info.ID = 7;
    EXPECT_EQ(lib->GetCtrlInfo(&info), 0);
    EXPECT_EQ(info.Name, QStringLiteral("{CHART-7}"));
    EXPECT_EQ(info.Info.CtrlType, kCtrlTypeChart);
    info.ID = 70;
    EXPECT_EQ(lib->GetCtrlInfo(&info), 9);
    // In the name table, yet on no page: not answered either.
    for (const auto& c : lib->Pages()[0]->Children()) c->SetSelected(c.get() == chart ? 1 : 0);
    lib->Pages()[0]->DeleteSelCtrls();
    info.ID = 7;
    EXPECT_EQ(lib->GetCtrlInfo(&info), 9);
    info.ID = -1;
    EXPECT_EQ(lib->GetCtrlInfo(&info), 0);
}

TEST_F(ReportLibraryTest, ZOrderOnThePage) {
    struct Case {
        int selected;
        int mode;
        std::vector<int> order;
        bool modified;
    };
    // Children 1, 2, 3, 4.
    const std::vector<Case> cases = {
        {1, 1, {1, 3, 2, 4}, true},  // one step, no further
        {0, 0, {1, 2, 3, 4}, true},  // first cannot go back, still modified
        {3, 1, {1, 2, 3, 4}, true},
        {1, 2, {2, 1, 3, 4}, true},
        {1, 3, {1, 3, 4, 2}, true},
        {-1, 1, {1, 2, 3, 4}, false},  // two selected: nothing
    };
    for (const Case& c : cases) {
        LibraryPtr lib(new ReportLibrary);
        lib->AddPage(3);
        ReportPage& page = *lib->Pages()[0];
        for (int id = 1; id <= 4; ++id) {
            NewCtrlRecord chart;
            chart.CtrlType = kCtrlTypeChart;
            page.AddCtrl(&chart);
            EXPECT_EQ(chart.Width, 10.0);
            page.Children().back()->SetId(id);
        }
        for (const auto& child : page.Children()) child->SetSelected(0);
        if (c.selected >= 0) page.Children()[static_cast<size_t>(c.selected)]->SetSelected(1);
        else page.Children()[0]->SetSelected(1), page.Children()[1]->SetSelected(1);
        lib->ClearModified();
        EXPECT_EQ(lib->ChangeZOrder(c.mode), 0);
        EXPECT_EQ(ControlIds(page), c.order) << c.selected << "/" << c.mode;
        EXPECT_EQ(lib->IsModified() != 0, c.modified) << c.selected << "/" << c.mode;
    }
}

TEST_F(ReportLibraryTest, ClipboardCopiesGoWithTheLastLibraryReleased) {
    LibraryPtr designer = Load(kSample);
    ScreenView(*designer);
    ReportPage& page = *designer->Pages()[0];
    page.Children()[0]->SetSelected(1);  // the grid
    ASSERT_EQ(designer->Copy(), 0);
    EXPECT_EQ(ClipObjectCount(), 1);
    ASSERT_EQ(designer->Paste(), 0);
    ASSERT_EQ(page.Children().size(), 3u);
    const auto* pasted = dynamic_cast<const GridControl*>(page.Children()[2].get());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Children().size(), 4u);
    EXPECT_EQ(pasted->HLines().size(), 3u);

    // A print copy shares the process-wide list: releasing it empties it.
    IReportLibrary* print = designer->Clone();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->GetPageCount(), 2);
    print->ObjectRelease();
    EXPECT_EQ(ClipObjectCount(), 0);
    EXPECT_EQ(designer->Paste(), 9);
    EXPECT_EQ(page.Children().size(), 3u);

    // Cut takes the control away and marks the document changed.
    designer->ClearModified();
    for (const auto& c : page.Children()) c->SetSelected(0);
    page.Children()[1]->SetSelected(1);  // the chart
    EXPECT_EQ(designer->Cut(), 0);
    EXPECT_EQ(page.Children().size(), 2u);
    EXPECT_TRUE(designer->IsModified());
    EXPECT_EQ(designer->Paste(), 0);
    EXPECT_EQ(page.Children().back()->GetCtrlType(), kCtrlTypeChart);
}

TEST_F(ReportLibraryTest, MouseTrackingIsResetOnRelease) {
    LibraryPtr lib = Load(kSample);
    ScreenView(*lib);
    // Press on the second page, well clear of its controls.
    const QPoint onPage = lib->Pages()[1]->GetScreenRectOnView().center();
    EXPECT_EQ(lib->MouseDown(0x01, onPage.x(), onPage.y(), 0), 0);
    EXPECT_EQ(Mouse().Tracking, 1);
    EXPECT_EQ(Mouse().Press, onPage);
    EXPECT_TRUE(lib->Pages()[1]->IsSelected());
    TrackState state;
    EXPECT_EQ(lib->GetTrackState(&state) & kDragSelect, kDragSelect);
    EXPECT_EQ(state.ID, 2);
    lib->MouseMove(0x01, onPage.x() + 3, onPage.y(), 0);
    EXPECT_EQ(Mouse().Previous, QPoint(onPage.x() + 3, onPage.y()));
    lib->MouseUp(0, onPage.x() + 3, onPage.y(), 0);
    EXPECT_EQ(Mouse().Tracking, 0);
    EXPECT_EQ(Mouse().Press, QPoint(-2, -2));
    EXPECT_EQ(lib->GetTrackState(nullptr), 0);
    // Off every page nothing is handed on.
    EXPECT_EQ(lib->MouseDown(0x01, -100, -100, 0), 0);
    EXPECT_EQ(Mouse().Press, QPoint(-100, -100));
}

TEST_F(ReportLibraryTest, TheRectangleIntersection) {
    EXPECT_EQ(IntersectRects(QRect(0, 0, 10, 10), QRect(5, 5, 10, 10)), QRect(5, 5, 6, 6));
    const QRect none = IntersectRects(QRect(0, 0, 10, 10), QRect(20, 20, 5, 5));
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.height(), 0);
}

TEST_F(ReportLibraryTest, DrawingOffTheClipDrawsNothing) {
    LibraryPtr lib = Load(kSample);
    ScreenView(*lib);
    struct Counting : DrawContext {
        int DrawOutline(const QRect&, std::uint32_t, int) override { return ++calls, 0; }
        int DrawLabel(const QString&, const QRect&, const FontRecord&, std::uint32_t) override { return ++calls, 0; }
        int FillBoxes(const QRect*, int) override { return ++calls, 0; }
        int FillRect(const QRect&, std::uint32_t) override { return ++calls, 0; }
        int DrawLine(QPoint, QPoint, const PenRecord*) override { return ++lines, 0; }
        int calls = 0, lines = 0;
    } dc;
    ViewParams clip;
    clip.UpdateFlags = kViewClip;
    clip.ClipX = 5000, clip.ClipY = 5000, clip.ClipWidth = 10, clip.ClipHeight = 10;
    lib->SetViewParams(&clip);
    EXPECT_EQ(lib->DrawPage(0, &dc), 0);
    EXPECT_EQ(dc.calls + dc.lines, 0);
    clip.ClipX = 0, clip.ClipY = 0, clip.ClipWidth = 2000, clip.ClipHeight = 2000;
    lib->SetViewParams(&clip);
    lib->DrawPage(0, &dc);
    EXPECT_GT(dc.calls, 0);
    // Editing mode: the four margin lines with default pens, twice (frame and decorations).
    EXPECT_EQ(dc.lines, 8);
}

TEST_F(ReportLibraryTest, ExportPdfRefusesWithoutAWriter) {
    LibraryPtr lib = Load(kSample);
    vtest::TempDir dir;
    EXPECT_EQ(lib->ExportPdf(dir.file("r.pdf")), 1);
    EXPECT_FALSE(QFile::exists(dir.file("r.pdf")));
}

}  // namespace
