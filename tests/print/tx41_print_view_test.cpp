// The TX41 report view: its page-1 layout, the texts it makes from the
// record, loading the case once, the page count, and the chart pictures.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "cases/case_record.h"
#include "print/print_job.h"
#include "print/print_view_factory.h"
#include "print/tx41_page_layout.h"
#include "print/tx41_page_texts.h"
#include "print/tx41_print_view.h"
#include "results/report_header.h"
#include "results/result_cache_files.h"
#include "tests/print/tx41_test_page.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

// A program folder with the shipped settings and languages, a TX41 settings
// set, and case 7 as the open case.
class Tx41ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hadHome = qEnvironmentVariableIsSet("VANTORIX_HOME");
        m_oldHome = qgetenv("VANTORIX_HOME");
        home = dir.file("home");
        for (const char* sub : {"config", "language", "Case/7/res"}) QDir().mkpath(home + "/" + sub);
        const QString src = vtest::SourceHome();
        for (const char* f : {"config/sysconfig.xml", "SysSetting.ini", "language/English.lng", "language/Chinese.lng"}) {
            QFile::copy(src + "/" + f, home + "/" + f);
            QFile(home + "/" + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        qputenv("VANTORIX_HOME", home.toUtf8());
        SetLanguageNames(QStringLiteral("English"), QStringLiteral("English"));
        m_oldProject = g_strProject;
        g_strProject = QStringLiteral("TX41");
        SetupSettingsSet(home + "/config/sysconfig.xml");
        g_pSettingsSet->m_strTempFolder = dir.file("temp/report");  // made with its parent by the page
        ResetPatientInfo();
        g_patientInfo.m_nOrderID = 7;
        caseFolder = home + "/Case/7/";
        g_strCaseFolder = caseFolder;
        ResetReportHeader();
    }
    void TearDown() override {
        DeleteSettingsSet();
        g_strCaseFolder.clear();
        g_strProject = m_oldProject;
        ResetPatientInfo();
        ResetLanguageNames();
        if (m_hadHome) qputenv("VANTORIX_HOME", m_oldHome);
        else qunsetenv("VANTORIX_HOME");
    }

    void WriteBreath(const BreathResult& b) {
        ASSERT_TRUE(WriteResultRecord(caseFolder + "res/Flow.res", b, StreamOutBreathResult));
    }
    void WriteSpO2(const SpO2Result& s) {
        ASSERT_TRUE(WriteResultRecord(caseFolder + "res/Spo2.res", s, StreamOutSpO2Result));
    }

    // Page 1 drawn on a white A4 picture at 150 dpi.
    QImage DrawPageOne(CTx41PrintView& view) {
        QImage image = tx41test::BlankA4Page();
        QPainter painter(&image);
        CDC dc(&painter);
        CPrintInfo info;
        view.OnBeginPrinting(&dc, &info);
        info.m_nCurPage = 1;
        info.m_rectDraw = CRect(0, 0, image.width(), image.height());
        view.OnPrint(&dc, &info);
        view.OnEndPrinting(&dc, &info);
        return image;
    }

    int PdfPages(CTx41PrintView& view) {
        QPdfWriter pdf(dir.file("report.pdf"));
        pdf.setResolution(300);
        return RunPrintJob(&view, &pdf);
    }

    vtest::TempDir dir;
    QString home, caseFolder;

private:
    bool m_hadHome = false;
    QByteArray m_oldHome;
    QString m_oldProject;
};

}  // namespace

TEST(Tx41PageLayout, BlocksSitAtTheirFractionsOfThePage) {
    // W = 4800, H = 6900 from an offset origin: every fraction adds to it.
    const CRect page(60, 40, 4860, 6940);
    const Tx41PageOneLayout l = LayOutTx41PageOne(page);
    const struct {
        const char* block;
        CRect got, want;
    } cases[] = {
        {"title", l.title, CRect(380, 270, 4540, 730)},
        {"patient bar", l.titleBars[0], CRect(380, 615, 4540, 730)},
        {"respiration bar", l.titleBars[2], CRect(380, 1765, 4540, 1880)},
        {"AHI bar", l.ahiBar, CRect(540, 1937, 2460, 2282)},
        {"breath", l.breath, CRect(540, 2972, 3420, 3087)},
        {"breath panel", l.breathPanel, CRect(3420, 1880, 4380, 3087)},
        {"lowest SpO2 bar", l.lowestSpO2Bar, CRect(540, 3260, 2460, 3605)},
        {"SpO2 table", l.spo2Table, CRect(540, 3605, 2460, 5100)},
        {"distribution", l.spo2Distribution, CRect(2540, 3260, 4460, 4180)},
        {"bands", l.spo2Bands, CRect(2540, 4180, 4460, 5100)},
        {"pulse", l.pulse, CRect(540, 5215, 4380, 5330)},
        {"diagnosis", l.diagnosis, CRect(540, 5445, 4380, 6595)},
        {"audit", l.auditSignature, CRect(1260, 6595, 2460, 6710)},
        {"physician", l.physicianSignature, CRect(2460, 6595, 3660, 6710)},
        {"date", l.reportDate, CRect(3660, 6595, 4860, 6710)},
        // a = W/40 = 120: 2.7a wide, 3.8a high, its right edge a tenth of W in.
        {"photo", l.photo, CRect(4056, 730, 4380, 1186)},
        {"page number", Tx41PageNumberRect(page), CRect(4374, 6593, 4617, 6870)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.block;
    EXPECT_EQ(Tx41CommentOrigin(page), QPoint(583, 6766));
}

TEST(Tx41PageTexts, SharesRoundToTwoDecimalsAndTinyOnesReadBelowOneHundredth) {
    const struct {
        float share;
        float rounded;
        const char* text;
    } cases[] = {
        {0.004f, 0.0f, "<0.01%"}, {0.006f, 0.01f, "0.01%"}, {0.0149f, 0.01f, "0.01%"},
        {0.02f, 0.02f, "0.02%"},  {3.004f, 3.0f, "3.00%"},  {0.0f, 0.0f, "<0.01%"},
    };
    for (const auto& c : cases) {
        const float r = RoundShare(c.share);
        EXPECT_FLOAT_EQ(r, c.rounded) << c.share;
        EXPECT_EQ(ShareText(r, 1000), QLatin1String(c.text)) << c.share;
    }
    // No event time at all: a zero share.
    EXPECT_EQ(ShareText(0.0f, 0), QStringLiteral("0.00%"));
    // The pie leaves normal breathing what the rounded shares leave.
    const BreathPanelShares pie = BreathPanelSharesOf(3.004f, 7.004f);
    EXPECT_EQ(pie.apneaText, QStringLiteral(" 3.00%"));
    EXPECT_EQ(pie.hypopneaText, QStringLiteral(" 7.00%"));
    EXPECT_EQ(pie.normalText, QStringLiteral(" 90.00%"));
}

TEST_F(Tx41ViewTest, RecordTextsForEventsDurationsAndTheSpO2Table) {
    BreathResult b;
    b.nMaxApneaMs = 38900;
    b.nMaxApneaMinSpO2 = 0;
    b.nMaxHypopneaMs = 21000;
    b.nMaxHypopneaMinSpO2 = 101;
    b.nApneaTotalMs = 59000;
    b.nHypopneaTotalMs = 3723000;
    const auto longest = LongestEventTexts(b);
    EXPECT_EQ(longest[0], QStringLiteral("00:00:38"));  // under "Longest (h:m:s)"
    EXPECT_EQ(longest[2], QStringLiteral("--"));  // no SpO2 during it
    EXPECT_EQ(longest[5], QStringLiteral("--"));  // out of range
    b.nMaxApneaMinSpO2 = 100;
    EXPECT_EQ(LongestEventTexts(b)[2], QStringLiteral("100%"));
    const auto stats = EventStatisticsTexts(b);
    EXPECT_EQ(stats[1], QStringLiteral("59s"));
    EXPECT_EQ(stats[5], QStringLiteral("1h2m3s"));

    SpO2Result s;
    s.fODI = 12.345f;
    s.nMsBelow90 = 0;
    s.nMsBelow80 = 59000;
    s.nDesatTotalMs = 59000;
    s.nS0TotalMs = 3723000;
    const QStringList t = SpO2TableTexts(s);
    ASSERT_EQ(t.size(), 22);
    EXPECT_EQ(t[0], QStringLiteral("12.35"));
    EXPECT_EQ(t[15], QStringLiteral("---"));    // no time below 90 %
    EXPECT_EQ(t[16], QStringLiteral("59s"));    // seconds only
    EXPECT_EQ(t[11], QStringLiteral("0m59s"));  // minutes always shown
    EXPECT_EQ(t[21], QStringLiteral("1h2m3s"));
    for (int i : {10, 13, 14, 18, 20}) EXPECT_EQ(t[i], QStringLiteral("---")) << i;

    PulseResult p;
    p.nMaxPulse = 97;
    p.strMaxPulseTime = QStringLiteral("04:56:10");
    p.nAvgPulse = 68;
    const auto pulse = PulseTexts(p);
    EXPECT_EQ(pulse[0], QStringLiteral("Highest 97  At04:56:10"));
    EXPECT_EQ(pulse[2], QStringLiteral("Mean 68"));
}

TEST_F(Tx41ViewTest, ThePageWritesTheRoundedSharesBackAndReadsTheCaseOnlyOnce) {
    BreathResult b;
    b.fAHI = 12.5f;
    b.fApneaPercent = 0.006f;
    b.fHypopneaPercent = 0.004f;
    WriteBreath(b);
    CTx41PrintView view;
    DrawPageOne(view);
    EXPECT_TRUE(view.IsLoaded());
    EXPECT_FLOAT_EQ(view.Record().Breath.fAHI, 12.5f);
    EXPECT_FLOAT_EQ(view.Record().Breath.fApneaPercent, 0.01f);
    EXPECT_FLOAT_EQ(view.Record().Breath.fHypopneaPercent, 0.0f);

    // A later drawing keeps what was read, whatever the files say now.
    b.fAHI = 40.0f;
    WriteBreath(b);
    DrawPageOne(view);
    EXPECT_FLOAT_EQ(view.Record().Breath.fAHI, 12.5f);
}

TEST_F(Tx41ViewTest, TwoPagesForTx41AndThreeWhenTheModelWordIsTx46) {
    CTx41PrintView view;
    EXPECT_EQ(PdfPages(view), 2);
    g_strProject = QStringLiteral("tx46");
    CTx41PrintView other;
    EXPECT_EQ(PdfPages(other), 3);
    // The view the print window and the maintainer command make for TX41.
    EXPECT_NE(dynamic_cast<CTx41PrintView*>(CreatePrintView(PrintViewClassFor(QStringLiteral("TX41"))).get()), nullptr);
    EXPECT_NE(dynamic_cast<CTx41PrintView*>(CreatePrintView(PrintViewClassFor(QStringLiteral("unknown"))).get()),
              nullptr);
}

TEST_F(Tx41ViewTest, ACaseWithoutResultFilesPrintsTheRecordsDefaults) {
    QDir(caseFolder + "res").removeRecursively();
    CTx41PrintView view;
    EXPECT_EQ(PdfPages(view), 2);
    const tPRINT_REPORT_INFO_TX41& r = view.Record();
    EXPECT_EQ(r.Breath.strCaption, BreathResult().strCaption);
    EXPECT_EQ(r.SpO2.nLowestSpO2, 0);
    EXPECT_EQ(r.Duration.strRecordLength, ReportZeroTime());
    EXPECT_EQ(r.Extra.dSDNN, 0.0);
    EXPECT_EQ(view.GetHistogramShare(0, 100), 0.0f);
}

TEST_F(Tx41ViewTest, ChartPicturesAreBitmapsOfTheSavedChartRectangles) {
    SpO2Result s;
    s.nLowestSpO2 = 81;
    s.anHistogram[96] = 600;
    s.anHistogram[93] = 300;
    s.anHistogram[85] = 100;
    WriteSpO2(s);
    CTx41PrintView view;
    DrawPageOne(view);
    const QString temp = g_pSettingsSet->m_strTempFolder;
    const QImage breath(temp + "/breath.bmp");
    const QImage spo2(temp + "/spo2.bmp");
    ASSERT_FALSE(breath.isNull());
    ASSERT_FALSE(spo2.isNull());
    EXPECT_EQ(breath.size(), QSize(view.m_rectBreathPanel.Width(), view.m_rectBreathPanel.Height()));
    EXPECT_EQ(spo2.width(), view.m_rectSpO2Distribution.Width());
    EXPECT_EQ(spo2.height(), view.m_rectSpO2Distribution.Height() + view.m_rectSpO2Band.Height());
    // The corners outside the rounded chart frames keep the picture background.
    EXPECT_EQ(QColor(spo2.pixel(0, 0)), QColor(199, 237, 204));
}

TEST_F(Tx41ViewTest, HistogramSharesCountTheBinsAfterFromUpToTo) {
    CTx41PrintView view;
    view.MarkLoaded();
    auto& bins = view.Record().SpO2.anHistogram;
    EXPECT_EQ(view.GetHistogramShare(0, 100), 0.0f);  // all zero
    bins[95] = 3;
    bins[90] = 1;
    EXPECT_FLOAT_EQ(view.GetHistogramShare(94, 95), 0.75f);
    EXPECT_FLOAT_EQ(view.GetHistogramShare(90, 100), 0.75f);  // bin 90 is not after 90
    EXPECT_FLOAT_EQ(view.GetHistogramShare(0, 100), 1.0f);
    EXPECT_EQ(view.GetHistogramShare(95, 94), 0.0f);
}

TEST_F(Tx41ViewTest, HeaderTakesHospitalTitleCasePhysicianAndTheAuditorOnlyWhenAuditIsOn) {
    g_pSettingsSet->m_HospitalInfo.Name = QStringLiteral("City Hospital");
    g_patientInfo.m_strDiagnosePhysician = QStringLiteral("Dr. Case");
    ReportHeader defaults;
    defaults.strTitle = QStringLiteral("Night study");
    defaults.strAudit = QStringLiteral("Dr. Audit");
    defaults.bAudit = 0;
    ASSERT_TRUE(SaveReportHeader(ReportHeaderDefaultsPath(), defaults));
    SetReportClock([]() { return QDateTime(QDate(2026, 12, 29), QTime(9, 0)); });
    CTx41PrintView view;
    view.LoadReportTitle();
    const DiagnosisTexts& d = view.Record().Diagnosis;
    EXPECT_EQ(d.strTitle, QStringLiteral("City Hospital\r\nNight study"));
    EXPECT_EQ(d.strPhysician, QStringLiteral("Dr. Case"));
    EXPECT_TRUE(d.strAuditor.isEmpty());
    EXPECT_EQ(d.strReportDate, QStringLiteral("2026-12-29"));

    ReportHeader own = defaults;
    own.strPhysician = QStringLiteral("Dr. Own");
    own.bAudit = 1;
    own.strDiagnose = QStringLiteral("Moderate obstructive sleep apnea.");
    own.dtReportDate = QDateTime(QDate(2026, 12, 28), QTime(0, 0));
    ASSERT_TRUE(SaveReportHeader(ReportHeaderPath(7), own));
    CTx41PrintView second;
    second.LoadReportTitle();
    EXPECT_EQ(second.Record().Diagnosis.strPhysician, QStringLiteral("Dr. Own"));
    EXPECT_EQ(second.Record().Diagnosis.strAuditor, QStringLiteral("Dr. Audit"));
    EXPECT_EQ(second.Record().Diagnosis.strDiagnosis, own.strDiagnose);
    EXPECT_EQ(second.Record().Diagnosis.strReportDate, QStringLiteral("2026-12-28"));
    SetReportClock({});
}

TEST_F(Tx41ViewTest, ThePhotoOfTheCaseIsDrawnRightOfThePatientTableOnlyWhenThereIsOne) {
    const Tx41PageOneLayout l = LayOutTx41PageOne(CRect(0, 0, 1240, 1754));
    const QPoint centre((l.photo.left + l.photo.right) / 2, (l.photo.top + l.photo.bottom) / 2);
    {
        CTx41PrintView view;
        EXPECT_EQ(QColor(DrawPageOne(view).pixel(centre)), QColor(Qt::white));
    }
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(QColor(0, 0, 255));
    ASSERT_TRUE(photo.save(caseFolder + "pic.png"));
    CTx41PrintView view;
    EXPECT_EQ(QColor(DrawPageOne(view).pixel(centre)), QColor(0, 0, 255));
}

TEST_F(Tx41ViewTest, PieSliceLabelsStayInsideTheBreathPanel) {
    // All breathing normal puts the long label at the left of the pie and the
    // longest legend row under it; a large last slice puts a label at the right.
    const struct {
        float apnea, hypopnea;
        const char* language;
    } cases[] = {
        {0.0f, 0.0f, "English"}, {6.76f, 4.04f, "English"}, {18.31f, 7.70f, "English"},
        {45.0f, 30.0f, "English"}, {0.0f, 0.0f, "Chinese"}, {18.31f, 7.70f, "Chinese"},
    };
    for (const auto& c : cases) {
        SetLanguageNames(QLatin1String(c.language), QLatin1String(c.language));
        BreathResult b;
        b.fApneaPercent = c.apnea;
        b.fHypopneaPercent = c.hypopnea;
        WriteBreath(b);
        CTx41PrintView view;
        DrawPageOne(view);  // reads the case
        const CRect panel = view.m_rectBreathPanel;
        ASSERT_FALSE(panel.IsRectEmpty());
        QImage image = tx41test::BlankA4Page();
        {
            QPainter painter(&image);
            CDC dc(&painter);
            view.DrawBreathPanel(&dc, panel);
        }
        int outside = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2) {
                const bool in = x >= panel.left - 2 && x <= panel.right + 2 && y >= panel.top - 2 && y <= panel.bottom + 2;
                if (!in && image.pixel(x, y) != qRgb(255, 255, 255)) ++outside;
            }
        EXPECT_EQ(outside, 0) << c.language << " " << c.apnea << " " << c.hypopnea;
        // The legend rows end inside their dotted box (right of it is the panel's white).
        int pastLegend = 0;
        for (int y = panel.top + panel.Height() * 155 / 205; y < panel.top + panel.Height() * 185 / 205; ++y)
            for (int x = panel.left + panel.Width() * 152 / 160; x < panel.right - panel.Width() * 4 / 160; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) ++pastLegend;
        EXPECT_EQ(pastLegend, 0) << c.language << " " << c.apnea << " " << c.hypopnea;
    }
}

TEST_F(Tx41ViewTest, ALongDiagnosisShowsWholeLinesAboveTheSignatures) {
    ReportHeader header;
    // Capitals without descenders: a whole last line leaves the box's bottom rows blank.
    QString text;
    for (int i = 0; i < 80; ++i) text += QStringLiteral("SEVERE OBSTRUCTIVE SLEEP APNOEA WITH NOCTURNAL HYPOXAEMIA. ");
    header.strDiagnose = text;
    ASSERT_TRUE(SaveReportHeader(ReportHeaderPath(7), header));
    CTx41PrintView view;
    const QImage page = DrawPageOne(view);
    const CRect box = LayOutTx41PageOne(CRect(0, 0, page.width(), page.height())).diagnosis;
    auto inkInRows = [&](int from, int to) {
        int ink = 0;
        for (int y = from; y < to; ++y)
            for (int x = box.left; x < box.right; ++x) ink += page.pixel(x, y) != qRgb(255, 255, 255);
        return ink;
    };
    EXPECT_GT(inkInRows(box.bottom - box.Height() / 5, box.bottom), 0);  // the text fills the box
    EXPECT_EQ(inkInRows(box.bottom - 2, box.bottom), 0);                 // no line cut through at its foot
}

TEST_F(Tx41ViewTest, ATitleWiderThanThePageKeepsItsStart) {
    g_pSettingsSet->m_HospitalInfo.Name = QStringLiteral("江滨人民医院");
    ReportHeader header;
    header.strTitle = QStringLiteral("Sleep Respiration Monitoring Report of the Department of Respiratory Medicine "
                                     "and the Sleep Laboratory, Ward 12 North");
    ASSERT_TRUE(SaveReportHeader(ReportHeaderPath(7), header));
    CTx41PrintView view;
    const QImage page = DrawPageOne(view);
    const Tx41PageOneLayout l = LayOutTx41PageOne(CRect(0, 0, page.width(), page.height()));
    const CRect title = l.title;
    // Centred and cut at both ends, a line would touch both sides of its box
    // (above the first caption bar, which starts inside the title's box).
    auto inkInColumns = [&](int from, int to) {
        int ink = 0;
        for (int y = title.top; y < l.titleBars[0].top; ++y)
            for (int x = from; x < to; ++x) ink += page.pixel(x, y) != qRgb(255, 255, 255);
        return ink;
    };
    EXPECT_GT(inkInColumns(title.left, title.right), 0);
    EXPECT_EQ(inkInColumns(title.left, title.left + 2), 0);
    EXPECT_EQ(inkInColumns(title.right - 2, title.right), 0);
}
