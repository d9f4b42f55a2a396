// The fill-data object over the real report library and the shipped template:
// the case loader, the field filling, the trend charts, printing, page images
// and in-place editing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Folvane/src/draw_resources.h"
#include "Folvane/src/library_records.h"
#include "Folvane/src/property_records.h"
#include "Folvane/src/report_control.h"
#include "Folvane/src/ruler_item.h"
#include "Folvane/src/view_params.h"
#include "Pourvin/src/event_code_table.h"
#include "Pourvin/src/fill_data_object.h"
#include "Pourvin/src/handed_over_case.h"
#include "Pourvin/src/pourvin_app.h"
#include "Pourvin/src/pourvin_globals.h"
#include "engine/i_report_library.h"
#include "platform/gdiplus/gdiplus.h"
#include "tests/Pourvin/handed_over_case.h"

using namespace pourvin;

namespace {

// Binds the library's globals for one test, with the program folder as the
// base folder.
class Bound {
public:
    explicit Bound(const QString& home) : m_saved(qgetenv("VANTORIX_HOME")) {
        qputenv("VANTORIX_HOME", home.toUtf8());
        m_app.InitInstance();
        CaseReportLoader::SetClock([] { return QDateTime(QDate(2026, 3, 15), QTime(9, 5)); });
    }
    ~Bound() {
        m_app.ExitInstance();
        CaseReportLoader::SetClock(nullptr);
        qputenv("VANTORIX_HOME", m_saved);
    }

private:
    QByteArray m_saved;
    PourvinApp m_app;
};

QString Cell(int group, int id, int child) {
    folvane::ContentRecord rec;
    const folvane::CtrlRef ref{group, id, QString(), child};
    if (g_pReportLibrary->GetContent(&ref, &rec) != 0) return QStringLiteral("<no field>");
    return rec.Data.Text;
}

folvane::ContentRecord Content(int group, int id, int child) {
    folvane::ContentRecord rec;
    const folvane::CtrlRef ref{group, id, QString(), child};
    g_pReportLibrary->GetContent(&ref, &rec);
    return rec;
}

folvane::RulerRecord Ruler(int id) {
    folvane::RulerRecord r;
    const folvane::CtrlRef ref{4, id, QString(), -1};
    g_pReportLibrary->GetRuler(&ref, &r);
    return r;
}

// A night of 59 minutes 30 seconds with known statistics.
pvtest::RptBytes Night() {
    pvtest::RptBytes rpt;
    rpt.head = {2026, 3, 14, 23, 0, 0, 2026, 3, 14, 23, 59, 30, 0, 59, 30};
    pvtest::PutAt(rpt.blocks[0], 8, int32_t(37));
    pvtest::PutAt(rpt.blocks[0], 16, 12.34);
    pvtest::PutAt(rpt.blocks[0], 64, 55.55);
    pvtest::PutAt(rpt.blocks[0], 128, int32_t(21));
    pvtest::PutAt(rpt.blocks[0], 136, 7.06);
    pvtest::PutAt(rpt.blocks[1], 432, 2.5f);
    for (int row = 0; row < 6; ++row) pvtest::PutAt(rpt.blocks[1], row * 72, int32_t(100 + row));
    pvtest::PutAt(rpt.blocks[1], 5 * 72 + 56, 61.5);
    pvtest::PutAt(rpt.blocks[4], 8, 81.0);
    pvtest::PutAt(rpt.blocks[2], 4, int32_t(9));
    pvtest::PutAt(rpt.blocks[2], 168, int32_t(42));
    pvtest::PutAt(rpt.blocks[3], 7 * 40 + 32, 3.25);
    pvtest::PutAt(rpt.blocks[4], 448, 4.75);
    pvtest::PutAt(rpt.blocks[5], 4 * 24 + 16, 1.5);
    pvtest::PutAt(rpt.blocks[5], 120 + 4 * 16, int32_t(3));
    pvtest::PutAt(rpt.blocks[6], 16, 71.9);
    pvtest::PutAt(rpt.blocks[6], 2 * 32 + 24, 99.99);
    rpt.ints[0] = 0;  // no sex code
    return rpt;
}

struct Handed : pvtest::ProgramFolder {
    Handed() {
        WriteCnf();
        pvtest::WriteFile(caseFolder + "/Rpt.res", Night().Bytes());
        // Sleep begins at 10 s; a desaturation, two OSA and a hypopnea.
        pvtest::WriteFile(caseFolder + "/res/all.evt",
                          pvtest::EvtBytes({{1, "SleepBegin", {{1, 0, 0, 10000, 0}}},
                                            {6, "Desat", {{6, 0, 70000, 90000, 3}}},
                                            {10, "OSA", {{10, 0, 100500, 120900, 0}, {10, 0, 300000, 311000, 0}}},
                                            {5, "Hypopnea", {{5, 0, 400000, 425000, 0}}}}));
        std::vector<int16_t> spo2(3570, 95), pulse(3570, 62), pos(3570, 1);
        spo2[100] = 20;   // a gap
        pulse[200] = 0;   // a gap
        for (size_t i = 1000; i < pos.size(); ++i) pos[i] = 3;
        pvtest::WriteFile(caseFolder + "/flt/SpO2.flt", pvtest::Samples(spo2));
        pvtest::WriteFile(caseFolder + "/flt/Pulse.flt", pvtest::Samples(pulse));
        pvtest::WriteFile(caseFolder + "/flt/Position.flt", pvtest::Samples(pos));
    }
};

}  // namespace

TEST(FillData, LoadsAndFillsTheShippedTemplate) {
    Handed h;
    Bound bound(h.home);
    FillDataObject fill;
    EXPECT_EQ(fill.LoadReport(), 0);
    EXPECT_EQ(fill.GetPageCount(), 4);
    const LoadReportState& state = fill.Loader().State();
    EXPECT_TRUE(state.cnfStartFound);
    EXPECT_TRUE(state.caseFolderUsable);
    EXPECT_TRUE(state.reportDataRead);
    EXPECT_TRUE(state.problems.isEmpty()) << state.problems.join('\n').toStdString();
    // Captions of the language file, bold.
    EXPECT_EQ(Cell(1, 3, 2), QStringLiteral("Name"));
    EXPECT_EQ(Content(1, 3, 2).Font.Style, 1);

    EXPECT_EQ(fill.FillReport(), 0);
    struct Case {
        int group, id, child;
        const char* text;
    };
    const Case cases[] = {
        {1, 30, 1, "Wang Fang"},
        {4, 30, 7, "15.03.2026 09:05"},
        {1, 10, 1, "City Hospital"},
        {1, 2, 6, "59m30s"},
        {1, 2, 12, "2026.3.14 23:00:00"},
        {1, 2, 18, "2026.3.14 23:59:30"},
        {1, 3, 5, "1980/5/6"},
        {1, 3, 17, ""},  // sex code 0
        {1, 3, 23, "162 cm"},
        {1, 3, 29, "58 kg"},
        {1, 3, 35, "22.1"},
        {1, 5, 6, "3"},  // 2.5 rounds up
        {1, 5, 11, "37 Times"},
        {1, 5, 12, "12.3 Times/h"},
        {1, 5, 30, "55.5%"},
        {1, 5, 52, "21 Times"},
        {1, 5, 53, "7.1 Times/h"},
        {1, 5, 57, "81.0%"},
        {1, 7, 8, "100"},
        {1, 7, 42, "104"},
        {1, 7, 49, "105"},
        {1, 7, 50, "--"},  // the template's
        {1, 7, 55, "61.5"},
        {2, 2, 9, "9"},
        {2, 2, 56, "42"},
        {2, 4, 45, "3.2"},
        {2, 6, 7, "81.0%"},
        {2, 7, 70, "4.8"},
        {3, 2, 30, "1.5"},
        {3, 3, 12, "3"},
        {3, 5, 9, "71"},  // 71.9 truncated
        {3, 5, 20, "99"},
        {3, 7, 3, "Dr. Li"},
        {3, 7, 5, "Dr. Zhao"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cell(c.group, c.id, c.child), QString::fromUtf8(c.text)) << c.group << "/" << c.id << "/" << c.child;
    EXPECT_EQ(Content(1, 5, 12).TAlign.AlignH, 1);
    EXPECT_EQ(Content(1, 2, 6).TAlign.AlignH, 2);
    EXPECT_EQ(Content(1, 3, 3).TAlign.AlignV, 2);
}

// A card without birth date, age, height or weight: nothing is made up.
TEST(FillData, UnknownPatientMeasuresStayBlank) {
    Handed h;
    pvtest::RptBytes rpt = Night();
    for (int i : {1, 2, 3, 4, 5, 6}) rpt.ints[i] = 0;
    rpt.bmi = 0;
    pvtest::WriteFile(h.caseFolder + "/Rpt.res", rpt.Bytes());
    Bound bound(h.home);
    FillDataObject fill;
    ASSERT_EQ(fill.LoadReport(), 0);
    EXPECT_EQ(fill.FillReport(), 0);
    for (int child : {5, 11, 23, 29, 35}) EXPECT_EQ(Cell(1, 3, child), QString()) << child;
    EXPECT_EQ(Cell(1, 5, 11), QStringLiteral("37 Times"));
}

TEST(FillData, TrendChartsCarryTheNight) {
    Handed h;
    Bound bound(h.home);
    FillDataObject fill;
    fill.LoadReport();
    const CaseReportLoader& loader = fill.Loader();
    EXPECT_EQ(loader.SleepBegin().EndMs, 10000);
    // x counts from the sleep begin (10 s); the gaps split the trends.
    ASSERT_EQ(loader.SpO2Trend().size(), 2u);
    EXPECT_EQ(loader.SpO2Trend()[0].front(), (Point{0.0, 95.0}));
    EXPECT_EQ(loader.SpO2Trend()[1].front().first, 91.0);
    EXPECT_EQ(loader.PulseTrend().size(), 2u);
    EXPECT_EQ(loader.PositionTrend()[990], (Point{990.0, 3.0}));
    ASSERT_EQ(loader.Marks(CaseReportLoader::kOsaMarks).size(), 2u);
    EXPECT_EQ(loader.Marks(CaseReportLoader::kOsaMarks)[0], (Segment{{90.0, 0.0}, {90.0, 20.0}}));
    EXPECT_EQ(loader.Marks(CaseReportLoader::kDesatMarks)[0], (Segment{{60.0, 140.0}, {60.0, 160.0}}));
    EXPECT_EQ(loader.Marks(CaseReportLoader::kHypopneaMarks).size(), 1u);
    EXPECT_TRUE(loader.Marks(CaseReportLoader::kCsaMarks).empty());

    fill.FillReport();
    // The position chart: names on the left, the time axis on top.
    const folvane::RulerRecord pos = Ruler(2);
    EXPECT_EQ(pos.RulerL.CommMaxNum, 6);
    EXPECT_EQ(pos.RulerL.ExComment.size(), 6u);
    EXPECT_EQ(pos.RulerL.ExComment.front(), QStringLiteral("Supine"));
    EXPECT_EQ(pos.RulerL.LargeVal, 7.0);
    EXPECT_EQ(pos.RulerT.LargeVal, 3570.0);
    // 23:00:00 to 23:59:30: five-minute ticks from 23:05.
    EXPECT_EQ(pos.RulerT.LineSpan, 300.0);
    EXPECT_EQ(pos.RulerT.LineStartVal, 300.0);
    EXPECT_EQ(pos.RulerT.ExComment.front(), QStringLiteral("23:05"));
    EXPECT_EQ(pos.RulerT.ExComment.size(), 11u);
    const folvane::RulerRecord spo2 = Ruler(3);
    EXPECT_EQ(spo2.RulerB.ExComment, pos.RulerT.ExComment);
    EXPECT_EQ(spo2.RulerL.SmallVal, 112.0);  // the template's value side stays

    // The grid line is repeated at every tick; the position polyline holds every point.
    for (int id = 2; id <= 8; ++id) {
        folvane::LineFigure grid;
        grid.Data.Base.CtrlID.ID = kGridLineId;
        const folvane::CtrlRef ref{4, id, QString(), -1};
        ASSERT_EQ(g_pReportLibrary->GetDrawLine(&ref, &grid), 0) << id;
        EXPECT_EQ(grid.Data.OffSetList.size(), spo2.RulerB.ExComment.size()) << id;
        EXPECT_EQ(grid.Data.OffSetList[1].X, 600.0) << id;
    }
    folvane::LineFigure poly;
    poly.Data.Base.CtrlID.ID = kPositionLineId;
    const folvane::CtrlRef posRef{4, 2, QString(), -1};
    ASSERT_EQ(g_pReportLibrary->GetDrawLine(&posRef, &poly), 0);
    EXPECT_EQ(poly.Data.PtList.size(), loader.PositionTrend().size());

    // Added lines: two SpO2 segments and a desaturation mark in the trend
    // and mark styles of the template.
    folvane::LineFigure added;
    const folvane::CtrlRef spo2Ref{4, 3, QString(), -1};
    ASSERT_EQ(g_pReportLibrary->GetDrawLine(&spo2Ref, &added), 0);
    EXPECT_EQ(added.Data.PtList.size(), loader.SpO2Trend()[0].size());
    EXPECT_EQ(added.Pen.Type, 0);
    EXPECT_EQ(added.Data.Base.ScaleDependLT, 1);
}

TEST(FillData, BreathingRateAsWrittenOrAsAFloat) {
    Handed h;
    struct Case {
        const char* what;
        QByteArray word;
        const char* text;
    };
    auto f = [](float v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto i = [](int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const Case cases[] = {
        {"float 2.5", f(2.5f), "3"}, {"float 2.4", f(2.4f), "2"}, {"the writer's int 14", i(14), "14"}, {"zero", i(0), "0"},
    };
    for (const Case& c : cases) {
        pvtest::RptBytes rpt = Night();
        rpt.blocks[1].replace(432, 4, c.word);
        pvtest::WriteFile(h.caseFolder + "/Rpt.res", rpt.Bytes());
        Bound bound(h.home);
        FillDataObject fill;
        fill.LoadReport();
        fill.FillReport();
        EXPECT_EQ(Cell(1, 5, 6), QString::fromUtf8(c.text)) << c.what;
    }
}

// Channel files are read in blocks, not whole: at 100 samples a second the
// SpO2 file spans many blocks and gives the trend it gave read whole.
TEST(FillData, TrendsReadInBlocksMatchTheWholeFile) {
    Handed h;
    h.WriteCnf({}, 100, 1, 1);
    std::vector<int16_t> spo2(3570 * 100, 95);
    for (int i = 100 * 100; i < 101 * 100; ++i) spo2[static_cast<size_t>(i)] = 20;      // a gap at 100 s
    for (int i = 2000 * 100; i < 2001 * 100; ++i) spo2[static_cast<size_t>(i)] = 0;     // and at 2000 s
    for (int i = 3000 * 100; i < 3570 * 100; ++i) spo2[static_cast<size_t>(i)] = 88;
    pvtest::WriteFile(h.caseFolder + "/flt/SpO2.flt", pvtest::Samples(spo2));
    Bound bound(h.home);
    FillDataObject fill;
    fill.LoadReport();
    const CaseReportLoader& loader = fill.Loader();
    const std::vector<Segment> whole = RangeTrend(spo2.data(), static_cast<std::int64_t>(spo2.size()), 100,
                                                  loader.SleepBegin().EndMs, loader.SleepEnd().BeginMs, 30, 100);
    ASSERT_EQ(loader.SpO2Trend().size(), 3u);
    EXPECT_EQ(loader.SpO2Trend(), whole);
    EXPECT_EQ(loader.SpO2Trend()[2].back().second, 88.0);
    EXPECT_TRUE(loader.State().problems.isEmpty()) << loader.State().problems.join('\n').toStdString();
}

// Counts the report data keeps as doubles: a damaged file's 1e308 or NaN is
// held to the int range (the conversion overflowed).
TEST(FillData, HugeOrNanCountsAreHeld) {
    Handed h;
    pvtest::RptBytes rpt = Night();
    pvtest::PutAt(rpt.blocks[6], 16, 1e308);
    pvtest::PutAt(rpt.blocks[6], 24, std::nan(""));
    pvtest::PutAt(rpt.blocks[6], 32 + 16, -std::numeric_limits<double>::infinity());
    pvtest::WriteFile(h.caseFolder + "/Rpt.res", rpt.Bytes());
    Bound bound(h.home);
    FillDataObject fill;
    fill.LoadReport();
    fill.FillReport();
    EXPECT_EQ(Cell(3, 5, 9), QStringLiteral("2147483647"));
    EXPECT_EQ(Cell(3, 5, 10), QStringLiteral("0"));
    EXPECT_EQ(Cell(3, 5, 14), QStringLiteral("-2147483648"));
}

TEST(FillData, WithoutCnfStartTheDefaultsHold) {
    pvtest::ProgramFolder folder;
    Bound bound(folder.home);
    FillDataObject fill;
    fill.LoadReport();
    const LoadReportState& state = fill.Loader().State();
    EXPECT_FALSE(state.cnfStartFound);
    EXPECT_FALSE(state.caseFolderUsable);
    EXPECT_FALSE(state.problems.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.home + "/Cnf.start"));  // reading never creates it
    EXPECT_TRUE(fill.Loader().CaseFolder().isEmpty());
    EXPECT_TRUE(fill.Loader().Periods().empty());
    EXPECT_EQ(fill.GetPageCount(), 4);
    fill.FillReport();
    // An all-zero head: only the hospital cell of page 1, the other pages still filled.
    EXPECT_EQ(Cell(1, 10, 1), QString());
    EXPECT_EQ(Cell(1, 2, 6), QString());
    EXPECT_EQ(Cell(2, 2, 9), QStringLiteral("0"));
    EXPECT_EQ(Cell(3, 5, 7), QStringLiteral("0.0"));
    // The same through the host's check.
    const LoadReportState described = DescribeHandedOverCase();
    EXPECT_FALSE(HandedOverCaseMessage(described).isEmpty());
}

TEST(FillData, HandedOverPathsStayInsideTheProgramsCases) {
    Handed h;
    vtest::TempDir elsewhere;
    pvtest::WriteFile(elsewhere.file("Rpt.res"), Night().Bytes());
    struct Case {
        const char* what;
        QString casePath, language;
        bool usable;
        QString languageFile;
    };
    const Case cases[] = {
        {"a case of the program", h.caseFolder + "/", "Chinese", true, h.home + "/RptLanguage/Chinese.rlng"},
        {"a folder outside", elsewhere.path() + "/", "English", false, h.home + "/RptLanguage/English.rlng"},
        {"climbing out", h.home + "/Case/../../", "English", false, h.home + "/RptLanguage/English.rlng"},
        {"the cases root itself", h.home + "/Case/", "English", false, h.home + "/RptLanguage/English.rlng"},
        {"a language path", h.caseFolder + "/", "../../x", true, h.home + "/RptLanguage/English.rlng"},
        {"backslashes", h.caseFolder + "\\", "Klingon", true, h.home + "/RptLanguage/English.rlng"},
    };
    for (const Case& c : cases) {
        h.WriteCnf({{"CasePath", c.casePath}, {"Language", c.language}});
        Bound bound(h.home);
        FillDataObject fill;
        fill.LoadReport();
        EXPECT_EQ(fill.Loader().State().caseFolderUsable, c.usable) << c.what;
        EXPECT_EQ(fill.Loader().State().reportDataRead, c.usable) << c.what;
        EXPECT_EQ(fill.Loader().LanguagePath(), c.languageFile) << c.what;
    }
    h.WriteCnf({{"Language", "Chinese"}});
    Bound bound(h.home);
    FillDataObject fill;
    fill.LoadReport();
    fill.FillReport();
    EXPECT_EQ(Cell(1, 3, 2), QStringLiteral("姓名"));
    EXPECT_EQ(Cell(1, 2, 6), QStringLiteral("59分30秒"));
}

TEST(FillData, MarkScriptCodesPickTheEvents) {
    Handed h;
    Bound bound(h.home);
    // Codes moved by the script: OSA is 5, hypopnea 10.
    vtest::TempDir dir;
    pvtest::WriteFile(dir.file("mark.lua"), "OSA = 5\nHypopnea = 10\nSleepBegin = 99\n");
    EventCodeTable codes;
    ASSERT_TRUE(codes.Load(dir.file("mark.lua")));
    FillDataObject fill;
    fill.Loader().SetEventCodes(&codes);
    fill.LoadReport();
    EXPECT_EQ(fill.Loader().Marks(CaseReportLoader::kOsaMarks).size(), 1u);
    EXPECT_EQ(fill.Loader().Marks(CaseReportLoader::kHypopneaMarks).size(), 2u);
    // No sleep begin under code 99: times count from the recording start.
    EXPECT_EQ(fill.Loader().SleepBegin().TypeId, 0);
    EXPECT_EQ(fill.Loader().SleepBegin().Flag, 1);
    EXPECT_EQ(fill.Loader().Marks(CaseReportLoader::kOsaMarks)[0][0].first, 400.0);
}

TEST(FillData, CorruptCaseFilesLoadWhatIsSound) {
    Handed h;
    QByteArray rpt = Night().Bytes();
    pvtest::WriteFile(h.caseFolder + "/Rpt.res", rpt.left(60 + 4 + 18) + QByteArray("\xff\xff\xff\x7f", 4));
    QByteArray evt = pvtest::EvtBytes({{10, "OSA", {{10, 0, 100500, 120900, 0}}}});
    evt[0] = 100;  // claims 100 types
    pvtest::WriteFile(h.caseFolder + "/res/all.evt", evt);
    Bound bound(h.home);
    FillDataObject fill;
    fill.LoadReport();
    const LoadReportState& state = fill.Loader().State();
    EXPECT_FALSE(state.reportDataRead);
    EXPECT_EQ(state.problems.size(), 2);
    EXPECT_EQ(fill.Loader().Record().HeadInt(0), 2026);
    EXPECT_EQ(fill.Loader().Record().strings[0], QStringLiteral("Wang Fang"));
    EXPECT_TRUE(fill.Loader().Record().strings[1].isEmpty());
    EXPECT_EQ(fill.Loader().Marks(CaseReportLoader::kOsaMarks).size(), 1u);
    fill.FillReport();
    EXPECT_EQ(Cell(1, 30, 1), QStringLiteral("Wang Fang"));
}

TEST(FillData, ViewPrintAndImageRequests) {
    Handed h;
    {
        // No library bound: the table's answers.
        FillDataObject lone;
        EXPECT_EQ(lone.PrintPage(0, nullptr), 1);
        folvane::ViewParams view;
        EXPECT_EQ(lone.SetView(&view), 1);
        EXPECT_EQ(lone.GetPageCount(), 0);
        EXPECT_EQ(lone.DrawPages(nullptr), 1);
        EXPECT_EQ(lone.SavePageImage(0, nullptr, QString(), 3, 0), 1);
        double x = 5, y = 5;
        lone.GetDeviceScale(nullptr, 0, &x, &y);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(lone.GetAppKey(), QStringLiteral("Vantorix"));
        EXPECT_EQ(lone.GetPropKey(), QStringLiteral("PropString"));
        EXPECT_EQ(lone.GetFixedValue(), 10000);
        void* p = nullptr;
        EXPECT_EQ(lone.ObjectQuery(21, &p), 0);
        EXPECT_EQ(p, static_cast<IFillData*>(&lone));
        EXPECT_EQ(lone.ObjectQuery(22, &p), 2);
        EXPECT_EQ(p, nullptr);
    }
    Bound bound(h.home);
    FillDataObject fill;
    fill.LoadReport();
    fill.FillReport();
    EXPECT_EQ(fill.PrintPage(0, nullptr), 1);  // before BeginPrint
    double x = 0, y = 0;
    fill.GetDeviceScale(nullptr, 0, &x, &y);
    EXPECT_NEAR(x, 3.7795, 1e-3);
    folvane::ViewParams view;
    view.UpdateFlags = 0x19;
    view.MeasureUnit = 1;
    view.PixelsPerMmH = x;
    view.PixelsPerMm = y;
    EXPECT_EQ(fill.SetView(&view), 1);
    int w = 0, hgt = 0;
    fill.GetPageExtent(&w, &hgt);
    EXPECT_EQ(w, 794);

    // A format of 7 is a JPEG named by the page index; an empty folder is the
    // base folder's Image, or PrintImage while printing.
    EXPECT_EQ(fill.SavePageImage(1, nullptr, QString(), 7, 0), 0);
    EXPECT_EQ(QImageReader(h.home + "/Image/1.jpg").format(), QByteArray("jpeg"));
    const DeviceContext printer{nullptr, 2480, 210, 3508, 297, 50, 60};
    EXPECT_EQ(fill.BeginPrint(&printer), 0);
    EXPECT_EQ(fill.PrintPage(3, nullptr), 0);
    EXPECT_EQ(fill.PrintPage(4, nullptr), 9);
    EXPECT_EQ(fill.SavePageImage(0, nullptr, QString(), 3, 1), 0);
    const QImage printed(h.home + "/PrintImage/0.png");
    EXPECT_GT(printed.width(), 2000);  // at the printer's scale
    EXPECT_EQ(fill.EndPrint(), 0);
    EXPECT_EQ(fill.PrintPage(0, nullptr), 1);
    EXPECT_EQ(fill.SavePageImage(2, nullptr, h.home + "/out", 4, 0), 0);
    EXPECT_TRUE(QFile::exists(h.home + "/out/2.bmp"));
}

namespace {

class FakeEditor : public IFieldEditor {
public:
    void Open(const QRect& rect, const QString& text) override {
        open = true;
        at = rect;
        shown = text;
        typed = text;
    }
    bool IsOpen() const override { return open; }
    QString Text() const override { return typed; }
    void Close() override { open = false; }
    bool open = false;
    QRect at;
    QString shown, typed;
};

}  // namespace

TEST(FillData, EditsAFieldInPlace) {
    Handed h;
    Bound bound(h.home);
    FakeEditor editor;
    FillDataObject fill;
    fill.SetParentWnd(&editor);
    fill.LoadReport();
    fill.FillReport();
    folvane::ViewParams view;
    view.UpdateFlags = 0x19;
    view.MeasureUnit = 1;
    view.PixelsPerMmH = view.PixelsPerMm = 96 / 25.4;
    fill.SetView(&view);
    // Outside every field: no editor.
    EXPECT_EQ(fill.BeginEdit(-50, -50), 0);
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(fill.EndEdit(), 0);

    // The page-1 name cell, found through the hit test.
    EditTarget probe;
    bool found = false;
    for (int y = 0; y < 500 && !found; y += 4)
        for (int x = 0; x < 800 && !found; x += 8) {
            probe.X = x;
            probe.Y = y;
            found = fill.HitTest(&probe) == 0 && probe.Group == 1 && probe.Child == 3 && probe.Text == "Wang Fang";
        }
    ASSERT_TRUE(found);
    EXPECT_EQ(fill.BeginEdit(probe.X, probe.Y), 0);
    ASSERT_TRUE(editor.open);
    EXPECT_EQ(editor.shown, QStringLiteral("Wang Fang"));
    EXPECT_FALSE(editor.at.isEmpty());
    editor.typed = QStringLiteral("Wang Fang (revised)");
    // The editor ends editing on Escape or when it loses the focus; either way the text is kept.
    EXPECT_EQ(fill.EndEdit(), 0);
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(Cell(1, 3, 3), QStringLiteral("Wang Fang (revised)"));
}

namespace {

// A chart of the filled page placed on a square of 1000 by 1000 pixels.
class PlacedChart : public folvane::DrawItem {
public:
    PlacedChart(const folvane::ViewParams* view, const folvane::RulerRecord* ruler) {
        SetSource(view);
        SetContext(ruler);
        SetRect(0, 0, 1000, 1000);
    }
};

folvane::LineFigure TemplateLine(int chart, int id) {
    folvane::LineFigure line;
    line.Data.Base.CtrlID.ID = id;
    const folvane::CtrlRef ref{4, chart, QString(), -1};
    g_pReportLibrary->GetDrawLine(&ref, &line);
    return line;
}

double MappedY(const folvane::LineFigure& style, const folvane::DrawItem& item, double x, double y) {
    std::vector<QPointF> out;
    folvane::MapPoints(&out, {{x, y}}, style.Data.Base, 0, item);
    return out.empty() ? -1.0 : out[0].y();
}

}  // namespace

TEST(FillData, PositionTableShowsNoCellOfTheUnusedField) {
    Handed h;
    pvtest::RptBytes rpt = Night();
    for (int row = 0; row < 8; ++row) {
        pvtest::PutAt(rpt.blocks[3], row * 40, 10.0 + row);
        pvtest::PutAt(rpt.blocks[3], row * 40 + 8, 20.0 + row);
        pvtest::PutAt(rpt.blocks[3], row * 40 + 16, int32_t(70 + row));  // not a statistic of the writer
        pvtest::PutAt(rpt.blocks[3], row * 40 + 32, 30.0 + row);
    }
    pvtest::WriteFile(h.caseFolder + "/Rpt.res", rpt.Bytes());
    Bound bound(h.home);
    FillDataObject fill;
    ASSERT_EQ(fill.LoadReport(), 0);
    fill.FillReport();
    EXPECT_EQ(Cell(2, 4, 4), QStringLiteral("<no field>"));  // no caption over it either
    for (int row : {0, 1, 2, 3, 4, 5, 7}) {
        const int first = row == 7 ? 42 : 7 + 5 * row;
        EXPECT_EQ(Cell(2, 4, first), QString::number(10 + row) + ".0") << row;
        EXPECT_EQ(Cell(2, 4, first + 1), QString::number(20 + row) + ".0") << row;
        EXPECT_EQ(Cell(2, 4, first + 2), QStringLiteral("<no field>")) << row;
        EXPECT_EQ(Cell(2, 4, first + 3), QString::number(30 + row) + ".0") << row;
    }
}

TEST(FillData, SpO2TrendFillsMostOfItsChartBelowTheDesaturationMarks) {
    Handed h;
    Bound bound(h.home);
    FillDataObject fill;
    ASSERT_EQ(fill.LoadReport(), 0);
    fill.FillReport();
    const folvane::RulerRecord ruler = Ruler(3);
    folvane::ViewParams view;
    view.PixelsPerMm = 4.0;
    const PlacedChart chart(&view, &ruler);
    const folvane::LineFigure trend = TemplateLine(3, kTrendStyleId);
    const folvane::LineFigure mark = TemplateLine(3, kMarkStyleId);
    const double top = MappedY(trend, chart, 0.0, 100.0), bottom = MappedY(trend, chart, 0.0, 50.0);
    EXPECT_GE(bottom - top, 500.0) << top << " " << bottom;
    EXPECT_LE(bottom, 1000.0);
    ASSERT_FALSE(fill.Loader().Marks(CaseReportLoader::kDesatMarks).empty());
    for (const Point& p : fill.Loader().Marks(CaseReportLoader::kDesatMarks)[0]) {
        const double y = MappedY(mark, chart, p.first, p.second);
        EXPECT_GE(y, 0.0) << p.second;  // inside the chart
        EXPECT_LT(y, top) << p.second;  // above the curve's range
    }
}

TEST(FillData, TimeLabelsStandBeyondTheirTicks) {
    Handed h;
    Bound bound(h.home);
    FillDataObject fill;
    ASSERT_EQ(fill.LoadReport(), 0);
    fill.FillReport();
    folvane::ViewParams view;
    view.PixelsPerMm = 4.0;
    const QRect rect(60, 40, 400, 100);
    const int len = 4;  // 1 mm ticks
    // Chart 2 carries the time on top, the others below.
    for (const int chart : {2, 3, 8}) {
        const folvane::RulerRecord ruler = Ruler(chart);
        folvane::RulerItem item;
        item.SetSource(&view);
        item.SetRecord(&ruler);
        item.SetRect(rect.x(), rect.y(), rect.width(), rect.height());
        QImage image(rect.right() + 60, rect.bottom() + 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            gdiplus::Graphics g(&painter);
            item.DrawGdiplus(&g);
        }
        const bool below = chart != 2;
        const folvane::RulerSideState& st = item.State(below ? folvane::RulerEdge::Bottom : folvane::RulerEdge::Top);
        ASSERT_FALSE(st.LabelTexts.empty()) << chart;
        const auto tickColumn = [&](int x) {
            return std::any_of(st.TickPositions.begin(), st.TickPositions.end(), [x](int t) { return std::abs(x - t) <= 2; });
        };
        // From the chart's middle to the tick ends, only ticks; beyond them, the labels.
        const int edge = below ? rect.y() + rect.height() : rect.y();
        int inkNear = 0, inkBeyond = 0;
        for (int y = 0; y < image.height(); ++y) {
            const int beyond = below ? y - (edge + len) : (edge - len) - y;
            const int inside = below ? edge - y : y - edge;
            for (int x = rect.x() + 1; x < rect.x() + rect.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 160 || tickColumn(x)) continue;
                if (beyond > 0) ++inkBeyond;
                else if (inside < rect.height() / 2) ++inkNear;
            }
        }
        EXPECT_EQ(inkNear, 0) << chart;
        EXPECT_GT(inkBeyond, 0) << chart;
    }
}

// An end before the begin (or a time that cannot be read) leaves only the
// length and that time empty; the patient and the results are filled.
TEST(FillData, TimesThatCannotBeUsedLeaveTheRestFilled) {
    struct Case {
        const char* what;
        std::array<int, 15> head;
        const char *length, *begin, *end;
    };
    const Case cases[] = {
        {"end before begin", {2026, 3, 14, 23, 0, 0, 2026, 3, 14, 22, 0, 0, 0, 0, 0}, "", "2026.3.14 23:00:00",
         "2026.3.14 22:00:00"},
        {"no end", {2026, 3, 14, 23, 0, 0, 2026, 13, 40, 22, 0, 0, 0, 0, 0}, "", "2026.3.14 23:00:00", ""},
    };
    for (const Case& c : cases) {
        Handed h;
        pvtest::RptBytes rpt = Night();
        std::copy(c.head.begin(), c.head.end(), rpt.head.begin());
        pvtest::WriteFile(h.caseFolder + "/Rpt.res", rpt.Bytes());
        Bound bound(h.home);
        FillDataObject fill;
        ASSERT_EQ(fill.LoadReport(), 0) << c.what;
        const QString lengthBefore = Cell(1, 2, 6), endBefore = Cell(1, 2, 18);
        EXPECT_EQ(fill.FillReport(), 0) << c.what;
        EXPECT_EQ(Cell(1, 2, 6), *c.length ? QString::fromUtf8(c.length) : lengthBefore) << c.what;
        EXPECT_EQ(Cell(1, 2, 12), QString::fromUtf8(c.begin)) << c.what;
        EXPECT_EQ(Cell(1, 2, 18), *c.end ? QString::fromUtf8(c.end) : endBefore) << c.what;
        EXPECT_EQ(Cell(1, 3, 5), QStringLiteral("1980/5/6")) << c.what;
        EXPECT_EQ(Cell(1, 3, 23), QStringLiteral("162 cm")) << c.what;
        EXPECT_EQ(Cell(1, 5, 11), QStringLiteral("37 Times")) << c.what;
        EXPECT_EQ(Cell(1, 7, 55), QStringLiteral("61.5")) << c.what;
    }
}
