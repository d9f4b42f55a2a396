// The TX46 report view over an open case: the page plan, the block
// rectangles, reading the result files once, and the pages as drawn.

#include <gtest/gtest.h>

#include <QDir>
#include <QPdfWriter>

#include "print/print_job.h"
#include "print/print_view_factory.h"
#include "tests/print/tx46_case_fixture.h"

using namespace platform;
using tx46test::Tx46CaseTest;

namespace {

// Share of the page's pixels in a rectangle that are not white.
double InkShare(const QImage& image, const QRect& r) {
    const QRect area = r.intersected(image.rect());
    if (area.isEmpty()) return 0;
    int64_t ink = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
    return static_cast<double>(ink) / (static_cast<double>(area.width()) * area.height() / 4.0);
}

bool HasColour(const QImage& image, const QRect& r, QRgb colour) {
    const QRect area = r.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

void SaveScreenshot(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name)) << name.toStdString();
}

class Tx46ChineseCaseTest : public Tx46CaseTest {
protected:
    Tx46ChineseCaseTest() : Tx46CaseTest("Chinese") {}
};

}  // namespace

TEST(Tx46Layout, BlocksFollowTheRowAndGapUnits) {
    const Tx46PageLayout l = Tx46Layout(CRect(100, 50, 4900, 6050));  // H = 6000: D = G = 100
    EXPECT_EQ(l.D, 100);
    EXPECT_EQ(l.G, 100);
    EXPECT_EQ(l.header, CRect(100 + 320, 50 + 200, 100 + 320 + 4160, 50 + 200 + 400));
    const struct {
        int top, bottom;
    } first[6] = {{400, 900}, {1000, 1400}, {1500, 2400}, {2500, 3400}, {3500, 4300}, {4400, 5700}},
      second[3] = {{400, 1400}, {1500, 2000}, {2100, 3600}};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(l.first[i], CRect(100, 50 + first[i].top, 4900, 50 + first[i].bottom)) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.second[i], CRect(100, 50 + second[i].top, 4900, 50 + second[i].bottom)) << i;
    // 59 units high: every block collapses to the top.
    const Tx46PageLayout flat = Tx46Layout(CRect(0, 10, 500, 69));
    EXPECT_EQ(flat.D, 0);
    for (const CRect& r : flat.first) EXPECT_EQ(r, CRect(0, 10, 500, 10));
}

TEST(Tx46Layout, CasePictureLiesRightOfThePatientSection) {
    const CRect block(0, 400, 3000, 900);
    const CRect r = CTX46PrintView::PictureRect(block, 100);
    // a = 2.7 * 100 = 270 left of 9/10 of the width.
    EXPECT_EQ(r, CRect(2430, 500, 2700, 900));
    EXPECT_GT(r.left, 8 * 3000 / 10);
}

TEST_F(Tx46CaseTest, MadeByItsClassNameWithThreePagesUnderAnyCase) {
    EXPECT_EQ(PrintViewClassFor(QStringLiteral("tx46")), QStringLiteral("CTX46PrintView"));
    std::unique_ptr<CPrintView> view = CreatePrintView(QStringLiteral("CTX46PrintView"));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<CTX46PrintView*>(view.get()), nullptr);
    WriteNight(600);
    WriteResults();
    for (const char* word : {"TX46", "tx46", "Tx46"}) {
        g_strProject = QString::fromLatin1(word);
        QPdfWriter pdf(m_dir.file(QStringLiteral("report.pdf")));
        pdf.setResolution(300);
        EXPECT_EQ(RunPrintJob(view.get(), &pdf), 3) << word;
    }
}

TEST_F(Tx46CaseTest, ReadsTheResultFilesOnceAndKeepsThem) {
    WriteNight(600);
    WriteResults(18.4, 83);
    CTX46PrintView view;
    EXPECT_EQ(view.m_bResultsRead, 0);
    std::vector<QImage> pages = PrintPages(view, 75);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(view.ResultReads(), 1);
    EXPECT_FLOAT_EQ(view.Ahi(), 18.4f);
    EXPECT_EQ(view.m_Report.SpO2.nLowestSpO2, 83);
    EXPECT_EQ(view.m_Report.PatientInfo.strName, QStringLiteral("Chen Ming"));
    EXPECT_EQ(view.m_Report.Duration.strSleepLength, QStringLiteral("07:31:30"));
    EXPECT_EQ(view.m_PosStats.positionChanges, 23);
    EXPECT_DOUBLE_EQ(view.m_PulseStats.rec[2].highest, 90.0);

    // Rewritten files are not read by the same view again.
    WriteResults(44.0, 61);
    pages = PrintPages(view, 75);
    EXPECT_EQ(view.ResultReads(), 1);
    EXPECT_FLOAT_EQ(view.Ahi(), 18.4f);
    EXPECT_EQ(view.m_Report.SpO2.nLowestSpO2, 83);
    // A new view reads them.
    CTX46PrintView fresh;
    PrintPages(fresh, 75);
    EXPECT_FLOAT_EQ(fresh.Ahi(), 44.0f);
}

TEST_F(Tx46CaseTest, MissingAndShortFilesLeaveTheInitialValues) {
    WriteNight(600);
    // Only the first 40 bytes of pos.res: record 1 in full (its share at byte 8), record 2 cut.
    PosStatBlock pos;
    pos.rec[0].share = 55.5;
    pos.rec[1].share = 12.0;
    pos.positionChanges = 9;
    WriteRes(QStringLiteral("pos.res"), BlockBytes(pos).left(48));
    WriteRes(QStringLiteral("spo2.res"), QByteArray("\x10\x00", 2));  // damaged
    CTX46PrintView view;
    PrintPages(view, 75);
    EXPECT_DOUBLE_EQ(view.m_PosStats.rec[0].share, 55.5);
    EXPECT_DOUBLE_EQ(view.m_PosStats.rec[1].share, 0.0);
    EXPECT_EQ(view.m_PosStats.positionChanges, 0);
    EXPECT_EQ(view.m_Report.SpO2.nLowestSpO2, 0);
    EXPECT_EQ(view.m_Report.SpO2.strCaption, QStringLiteral("SPO2分析结果"));
    EXPECT_FLOAT_EQ(view.Ahi(), 0.0f);
    // The durations show the time the view was built (the report clock).
    EXPECT_EQ(view.m_Report.Duration.strReportDate, QStringLiteral("2026-12-06"));
    EXPECT_EQ(view.m_Report.Duration.strRecordStart, QStringLiteral("09:15:00"));
    EXPECT_EQ(view.m_Report.Duration.strRecordLength, QStringLiteral("00:00:00"));
    EXPECT_EQ(view.m_Report.PatientInfo.strCaption, QStringLiteral("病人信息"));
}

TEST_F(Tx46CaseTest, HistogramShares) {
    CTX46PrintView view;
    auto& bins = view.m_Report.SpO2.anHistogram;
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(0, 100), 0.0);  // empty
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(95, 100), 0.0);
    bins[0] = 50;  // in the total, in no band
    bins[90] = 25;
    bins[100] = 25;
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(0, 100), 0.5);
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(-1, 0), 0.5);
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(95, 100), 0.25);
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(90, 95), 0.0);  // bin 90 belongs to 85..90
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(85, 90), 0.25);
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(100, 90), 0.0);
    bins[0] = 0;
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(0, 100), 1.0);  // exactly
    // Counts whose sum passes 32 bits.
    bins.fill(0);
    bins[97] = 2000000000;
    bins[98] = 2000000000;
    bins[60] = 2000000000;
    EXPECT_DOUBLE_EQ(view.GetSpO2HistogramFraction(95, 100), 2.0 / 3.0);
}

TEST_F(Tx46CaseTest, PagesShowTheNight) {
    WriteNight(8 * 3600);
    WriteResults();
    // Events of flow and SpO2 spread over the night.
    for (int i = 0; i < 40; ++i) {
        Event(g_EventMarkCodes.OSA, 600000 + i * 600000, 600000 + i * 600000 + 25000);
        Event(g_EventMarkCodes.Hypopnea, 900000 + i * 600000, 900000 + i * 600000 + 18000);
        Event(g_EventMarkCodes.Desaturation, 615000 + i * 600000, 640000 + i * 600000, 86);
    }
    Event(g_EventMarkCodes.CSA, 3000000, 3012000);
    Event(g_EventMarkCodes.MSA, 4000000, 4070000);
    g_ReportHeader.strTitle = QStringLiteral("Sleep respiration report");
    g_ReportHeader.strDiagnose = QStringLiteral(
        "Moderate obstructive sleep apnoea (AHI 18.4/h) with desaturations to 83 %. CPAP titration advised.");
    g_ReportHeader.strPhysician = QStringLiteral("Dr. Lin");
    CTX46PrintView view;
    const std::vector<QImage> pages = PrintPages(view);
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) SaveScreenshot(pages[i], QStringLiteral("tx46_page%1_english.png").arg(i + 1));
    const QImage& p1 = pages[0];
    const Tx46PageLayout l = Tx46Layout(CRect(0, 0, p1.width(), p1.height()));
    for (int i = 0; i < 6; ++i) EXPECT_GT(InkShare(p1, l.first[i].ToQRect()), 0.01) << "page 1 block " << i;
    const Tx46PageLayout l2 = Tx46Layout(CRect(0, 0, pages[1].width(), pages[1].height()));
    for (int i = 0; i < 3; ++i) EXPECT_GT(InkShare(pages[1], l2.second[i].ToQRect()), 0.01) << "page 2 block " << i;
    // Page 3: the flow strip (rightmost) carries its blue wave, the SpO2 strip its red one.
    const QImage& p3 = pages[2];
    const int W = p3.width(), H = p3.height();
    const int dx = W / 14, u = (W - 2 * dx) / 10, g = u / 4;
    const QRect flow(W - dx - (u + g), H / 14, u + g, H - 2 * (H / 14));
    EXPECT_TRUE(HasColour(p3, flow, qRgb(0, 0, 255)));
    EXPECT_EQ(view.m_Report.Diagnosis.strPhysician, QStringLiteral("Dr. Lin"));
    // The same pages on a 600-dpi PDF.
    {
        CTX46PrintView pdfView;
        QPdfWriter pdf(QStringLiteral(VANTORIX_BINARY_DIR "/screenshots/tx46_report_english.pdf"));
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        EXPECT_EQ(RunPrintJob(&pdfView, &pdf), 3);
    }

    // Page 3 alone draws no header: the diagnosis texts stay unfilled.
    CTX46PrintView third;
    QImage image(800, 1100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(&painter);
    CPrintInfo info;
    info.m_nCurPage = 3;
    info.m_rectDraw = CRect(0, 0, 800, 1100);
    third.PrintPage(&dc, &info);
    EXPECT_TRUE(third.m_Report.Diagnosis.strTitle.isEmpty());
    EXPECT_EQ(third.ResultReads(), 1);
}

TEST_F(Tx46ChineseCaseTest, PagesInChinese) {
    WriteNight(8 * 3600);
    WriteResults();
    for (int i = 0; i < 30; ++i) Event(g_EventMarkCodes.OSA, 700000 + i * 800000, 700000 + i * 800000 + 35000);
    g_ReportHeader.strTitle = QStringLiteral("睡眠呼吸监测报告");
    g_ReportHeader.strDiagnose = QStringLiteral("中度阻塞性睡眠呼吸暂停低通气综合征，夜间低氧血症。建议持续气道正压通气治疗。");
    g_pSettingsSet->m_HospitalInfo.Name = QStringLiteral("江滨睡眠中心");
    CTX46PrintView view;
    const std::vector<QImage> pages = PrintPages(view);
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) SaveScreenshot(pages[i], QStringLiteral("tx46_page%1_chinese.png").arg(i + 1));
    EXPECT_EQ(view.m_Report.Diagnosis.strTitle, QStringLiteral("江滨睡眠中心\n睡眠呼吸监测报告"));
}

TEST_F(Tx46CaseTest, APageTooLowForARowUnitStillPrints) {
    WriteNight(600);
    WriteResults();
    Event(g_EventMarkCodes.OSA, 60000, 80000);
    CTX46PrintView view;
    QImage image(500, 59, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(&painter);
    CPrintInfo info;
    view.OnBeginPrinting(&dc, &info);
    for (int page = 1; page <= 3; ++page) {
        info.m_nCurPage = page;
        info.m_rectDraw = CRect(0, 0, 500, 59);
        view.OnPrint(&dc, &info);
        EXPECT_EQ(view.m_nD, 0);
        EXPECT_EQ(view.m_nG, 0);
    }
    view.OnEndPrinting(&dc, &info);
    EXPECT_EQ(view.ResultReads(), 1);
}
