// The TX46 report's blocks: gauges, duration classes and their charts, the
// SpO2 table, the page header, the signature block and the event overview.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "review/draw_ch.h"

#include "tests/print/tx46_case_fixture.h"

using namespace platform;
using tx46test::Tx46CaseTest;

namespace {

QImage WhitePage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

TEST(Tx46Gauges, FractionAndMarkerAtTheThresholds) {
    // Flow thresholds 5 / 15 / 30 events per hour.
    const struct {
        double ahi;
        double fraction;
    } ahi[] = {{0.0, 0.0}, {7.5, 0.25}, {15.0, 0.5}, {29.9, 29.9 / 30}, {30.0, 1.0}, {72.0, 1.0}, {-3.0, 0.0}};
    for (const auto& c : ahi) {
        const Tx46Gauge g = AhiGauge(c.ahi, 5, 15, 30);
        EXPECT_DOUBLE_EQ(g.fraction, c.fraction) << c.ahi;
        EXPECT_EQ(GaugeMarkerX(100, 800, g.fraction), static_cast<int>(100 + 800 * c.fraction)) << c.ahi;
    }
    const Tx46Gauge flow = AhiGauge(10, 5, 15, 30);
    EXPECT_DOUBLE_EQ(flow.stops[1], 5.0 / 30);
    EXPECT_DOUBLE_EQ(flow.stops[2], 0.5);
    // SpO2 thresholds 90 / 85 / 80 %: the scale runs from 100 % to 80 %.
    const struct {
        int lowest;
        double fraction;
    } spo2[] = {{100, 0.0}, {90, 0.5}, {85, 0.75}, {80, 1.0}, {62, 1.0}, {0, 1.0}, {101, 0.0}};
    for (const auto& c : spo2) EXPECT_DOUBLE_EQ(LowestSpO2Gauge(c.lowest, 90, 85, 80).fraction, c.fraction) << c.lowest;
    const Tx46Gauge s = LowestSpO2Gauge(88, 90, 85, 80);
    EXPECT_DOUBLE_EQ(s.stops[1], 0.5);
    EXPECT_DOUBLE_EQ(s.stops[2], 0.75);
    EXPECT_EQ(GaugeMarkerX(0, 1000, LowestSpO2Gauge(90, 90, 85, 80).fraction), 500);
}

TEST(Tx46Gauges, ThresholdsThatWouldDivideByZeroOrRunBackwards) {
    const struct {
        int mild, moderate, severe;
        bool spo2;
    } cases[] = {{5, 15, 0, false}, {0, 0, 0, false}, {20, 10, 30, false}, {40, 50, 30, false},
                 {90, 85, 100, true}, {80, 85, 90, true},  {100, 100, 100, true}, {95, 90, 120, true}};
    for (const auto& c : cases) {
        for (double value : {0.0, 12.0, 88.0, 100.0}) {
            const Tx46Gauge g = c.spo2 ? LowestSpO2Gauge(static_cast<int>(value), c.mild, c.moderate, c.severe)
                                       : AhiGauge(value, c.mild, c.moderate, c.severe);
            EXPECT_GE(g.fraction, 0.0);
            EXPECT_LE(g.fraction, 1.0);
            EXPECT_TRUE(std::isfinite(g.fraction));
            EXPECT_DOUBLE_EQ(g.stops[0], 0.0);
            EXPECT_DOUBLE_EQ(g.stops[3], 1.0);
            for (int i = 1; i < 4; ++i) EXPECT_LE(g.stops[i - 1], g.stops[i]) << c.mild << "/" << c.moderate << "/" << c.severe;
        }
    }
    // No severe threshold: every index is at the severe end.
    EXPECT_DOUBLE_EQ(AhiGauge(0.0, 5, 15, 0).fraction, 1.0);
    EXPECT_DOUBLE_EQ(LowestSpO2Gauge(97, 90, 85, 100).fraction, 1.0);
}

TEST(Tx46DurationClassesTest, CountsTheRealEventsByClass) {
    EventStore store;
    const EventMarkCodes& k = g_EventMarkCodes;
    const struct {
        int type;
        int ms;
    } events[] = {{k.Hypopnea, 10000}, {k.Hypopnea, 15000}, {k.Hypopnea, 15001}, {k.OSA, 30000}, {k.OSA, 30001},
                  {k.OSA, 45000},      {k.CSA, 45001},      {k.CSA, 60000},      {k.MSA, 60001}, {k.MSA, 240000},
                  {k.Apnea, 20000},    {k.Desaturation, 20000}};
    int at = 0;
    for (const auto& e : events) {
        ASSERT_TRUE(store.AddAnalysisEvent(EventRecord{e.type, 1, at, at + e.ms, 0}));
        // The analyses store an apnea twice: generic and typed; it counts once.
        if (e.type == k.OSA || e.type == k.CSA || e.type == k.MSA) {
            ASSERT_TRUE(store.AddAnalysisEvent(EventRecord{k.Apnea, 1, at, at + e.ms, 0}));
        }
        at += 300000;
    }
    // A hypopnea inside an excluded stretch is no part of the analysis.
    ASSERT_TRUE(store.AddAnalysisEvent(EventRecord{k.Hypopnea, 1, at + 1000, at + 11000, 0}));
    ASSERT_TRUE(store.AddAnalysisEvent(EventRecord{k.ExceptionSeg, 0, at, at + 60000, 0}));
    const Tx46DurationClasses c = CountDurationClasses(store);
    using Row = std::array<int, 4>;  // hypopnea, OSA, CSA, MSA
    EXPECT_EQ(c.counts[0], (Row{2, 0, 0, 0}));
    EXPECT_EQ(c.counts[1], (Row{1, 1, 0, 0}));
    EXPECT_EQ(c.counts[2], (Row{0, 2, 0, 0}));
    EXPECT_EQ(c.counts[3], (Row{0, 0, 2, 0}));
    EXPECT_EQ(c.counts[4], (Row{0, 0, 0, 2}));
    EXPECT_EQ(c.Maximum(), 2);
    EXPECT_EQ(Tx46DurationClasses().Maximum(), 1);  // no events: the bars stay at 0
    // The class labels cover the durations without overlap.
    QStringList labels;
    for (int i = 0; i < Tx46DurationClasses::kClasses; ++i) labels << Tx46DurationClasses::Label(i);
    EXPECT_EQ(labels, (QStringList{"0-15 Sec", "16-30 Sec", "31-45 Sec", "46-60 Sec", ">60 Sec"}));
}

TEST(Tx46DurationClassesTest, BarGeometry) {
    // Chart 500 wide, D = 20: slot 100, plot from 120 to 420 (height 300).
    const CRect chart(0, 100, 500, 440);
    const struct {
        int i, value, maximum;
        QRectF bar;
    } cases[] = {{0, 10, 10, QRectF(60, 120, 80, 300)},  {1, 5, 10, QRectF(160, 270, 80, 150)},
                 {2, 0, 10, QRectF(260, 420, 80, 0)},    {3, 250, 10, QRectF(360, 120, 80, 300)},
                 {0, 3, 0, QRectF(60, 120, 80, 300)}};
    for (const auto& c : cases) {
        const QRectF r = Tx46BarRect(chart, 20, c.i, 4, c.value, c.maximum);
        EXPECT_NEAR(r.left(), c.bar.left(), 1e-9) << c.i << " " << c.value;
        EXPECT_NEAR(r.top(), c.bar.top(), 1e-9) << c.i << " " << c.value;
        EXPECT_NEAR(r.width(), c.bar.width(), 1e-9);
        EXPECT_NEAR(r.height(), c.bar.height(), 1e-9) << c.i << " " << c.value;
    }
}

TEST(Tx46SpO2Table, CellTextsAndSpans) {
    SpO2Result r;
    r.fODI = 7.256f;
    r.nDesatCount = 58;
    r.nBaselineSpO2 = 95;
    r.nMeanSpO2 = 93;
    r.nDesatBelow90 = 12;
    r.nDesatBelow80 = 1;
    r.nMaxDesatParam = 11;
    r.nMaxDesatMs = 42999;
    r.nMeanDesatNadir = 87;
    r.nDesatTotalMs = 999;
    r.nMeanDesatSec = 21;
    r.nMsBelow90 = 3723000;
    r.nMsBelow80 = 90061000;  // 25 h 1 min 1 s: not wrapped at a day
    r.nS0TotalMs = 1800000;
    r.strMaxDesatTime = "01:02:03";
    r.strLowestSpO2Time = "02:03:04";
    r.strMaxParamTime = "03:04:05";
    const QStringList t = Tx46SpO2TableTexts(r);
    ASSERT_EQ(t.size(), 22);
    // The mean desaturation length stands in the value column, as on the TX41 page.
    const QStringList expected = {"7.26", "58", "95", "93", "12", "1", "11", "21", "42", "87", "--",
                                  "00:00:00", "02:03:04", "--", "--", "01:02:03", "25:01:01", "03:04:05", "--",
                                  "01:02:03", "--", "00:30:00"};
    EXPECT_EQ(t, expected);
    EXPECT_EQ(Tx46TimeSpan(-5000), QStringLiteral("00:00:00"));
    EXPECT_EQ(Tx46TimeSpan(int64_t{3} * 24 * 3600 * 1000 + 59999), QStringLiteral("72:00:59"));
}

TEST_F(Tx46CaseTest, HeaderFillsTheDiagnosisTexts) {
    CTX46PrintView view;
    QImage image = WhitePage(1200, 400);
    QPainter painter(&image);
    CDC dc(&painter);
    g_ReportHeader.strTitle = QStringLiteral("Sleep study");
    g_ReportHeader.strDiagnose = QStringLiteral("Mild OSA");
    g_ReportHeader.dtReportDate = QDateTime();  // no valid date yet
    g_patientInfo.m_strDiagnosePhysician = QStringLiteral("Dr. Case Record");
    view.DrawPageHeader(&dc, 80, 40, 1120, 200);
    const DiagnosisTexts first = view.m_Report.Diagnosis;
    EXPECT_EQ(first.strTitle, QStringLiteral("Riverside Sleep Centre\nSleep study"));
    EXPECT_EQ(first.strDiagnosis, QStringLiteral("Mild OSA"));
    EXPECT_EQ(first.strPhysician, QStringLiteral("Dr. Case Record"));
    EXPECT_EQ(first.strReportDate, QStringLiteral("2026-12-06"));
    EXPECT_EQ(g_ReportHeader.dtReportDate.date(), QDate(2026, 12, 6));  // kept in the header
    // A second header draws the same texts, even with a later clock.
    SetReportClock([] { return QDateTime(QDate(2027, 1, 2), QTime(8, 0)); });
    view.DrawPageHeader(&dc, 80, 40, 1120, 200);
    EXPECT_EQ(view.m_Report.Diagnosis.strTitle, first.strTitle);
    EXPECT_EQ(view.m_Report.Diagnosis.strReportDate, first.strReportDate);
    // The report header's physician comes first.
    g_ReportHeader.strPhysician = QStringLiteral("Dr. Header");
    view.DrawPageHeader(&dc, 80, 40, 1120, 200);
    EXPECT_EQ(view.m_Report.Diagnosis.strPhysician, QStringLiteral("Dr. Header"));
}

TEST_F(Tx46CaseTest, HeaderWithoutHospitalNameDrawsTheTitleAlone) {
    CTX46PrintView view;
    view.CreateReportFonts(150, 150, 16, 7);
    g_pSettingsSet->m_HospitalInfo.Name.clear();
    g_ReportHeader.strTitle = QStringLiteral("Sleep study");
    auto inkRows = [&](bool withName) {
        if (withName) g_pSettingsSet->m_HospitalInfo.Name = QStringLiteral("Riverside Sleep Centre");
        QImage image = WhitePage(1200, 400);
        QPainter painter(&image);
        CDC dc(&painter);
        view.DrawPageHeader(&dc, 0, 0, 1200, 400);
        painter.end();
        std::vector<bool> rows(400, false);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 1200 && !rows[static_cast<size_t>(y)]; ++x)
                rows[static_cast<size_t>(y)] = image.pixel(x, y) != qRgb(255, 255, 255);
        int runs = 0;
        for (int y = 1; y < 400; ++y) runs += rows[static_cast<size_t>(y)] && !rows[static_cast<size_t>(y - 1)];
        return runs;
    };
    EXPECT_EQ(inkRows(false), 1);
    EXPECT_EQ(inkRows(true), 2);
}

TEST_F(Tx46CaseTest, HeaderWithAHospitalNameEndsAboveTheFirstBlock) {
    // The header's lower half is the first block's caption row.
    const CRect page(0, 0, 1240, 1754);
    const Tx46PageLayout l = Tx46Layout(page);
    const struct {
        const char* name;
        const char* title;
    } cases[] = {
        {"Riverside Sleep Centre", "Sleep Respiration Monitoring Report"},
        {"江滨人民医院睡眠医学中心", "睡眠呼吸监测报告"},
        {"Riverside Sleep Centre",
         "Sleep Respiration Monitoring Report of the Department of Respiratory and Sleep Medicine, Ward 12"},
    };
    for (const auto& c : cases) {
        CTX46PrintView view;
        view.CreateReportFonts(150, 150, 16, 7);
        g_pSettingsSet->m_HospitalInfo.Name = QString::fromUtf8(c.name);
        g_ReportHeader.strTitle = QString::fromUtf8(c.title);
        QImage image = WhitePage(page.right, page.bottom);
        {
            QPainter painter(&image);
            CDC dc(&painter);
            view.DrawPageHeader(&dc, l.header.left, l.header.top, l.header.right, l.header.bottom);
        }
        int lines = 0, below = 0, outside = 0;
        bool previous = false;
        for (int y = 0; y < l.header.bottom + 20; ++y) {
            bool ink = false;
            for (int x = 0; x < page.right; ++x) {
                if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
                ink = true;
                if (y >= l.first[0].top) ++below;
                if (x < l.header.left || x >= l.header.right) ++outside;
            }
            lines += ink && !previous;
            previous = ink;
        }
        EXPECT_EQ(lines, 2) << c.title;
        EXPECT_EQ(below, 0) << c.title;
        EXPECT_EQ(outside, 0) << c.title;
    }
}

TEST(Tx46FitLinesTest, LongDiagnosisEndsAtAWholeWordWithAnEllipsis) {
    QImage image = WhitePage(10, 10);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(20);
    const QFontMetricsF fm(font, &image);
    QString text;
    for (int i = 0; i < 120; ++i) text += QStringLiteral("word%1 ").arg(i);
    const qreal width = 300;
    const QStringList lines = Tx46FitLines(text.trimmed(), font, &image, width, 8);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
    const QString last = lines.last().chopped(1);
    EXPECT_TRUE(QRegularExpression("word\\d+$").match(last).hasMatch()) << last.toStdString();
    for (const QString& l : lines) EXPECT_LE(fm.horizontalAdvance(l), width + 0.5) << l.toStdString();
    // A short text keeps its own lines and no ellipsis.
    const QStringList two = Tx46FitLines(QStringLiteral("Mild OSA.\r\nFollow-up in 3 months."), font, &image, width, 8);
    EXPECT_EQ(two, (QStringList{"Mild OSA.", "Follow-up in 3 months."}));
}

TEST_F(Tx46CaseTest, PageNumberAndSignatureLines) {
    CTX46PrintView view;
    view.CreateReportFonts(150, 150, 16, 7);
    view.m_nD = view.m_nG = 30;
    view.m_Report.Diagnosis.strPhysician = QStringLiteral("Dr. Lin");
    view.m_Report.Diagnosis.strReportDate = QStringLiteral("2026-12-06");
    QImage image = WhitePage(1200, 1800);
    QPainter painter(&image);
    CDC dc(&painter);
    CPrintInfo info;
    info.m_nCurPage = 3;
    info.m_rectDraw = CRect(0, 0, 1200, 1800);
    view.DrawPageNumber(&dc, &info);
    view.DrawSignatureBlock(&dc, 0, 600, 1200, 1050, QStringLiteral("Arial"), 120);
    painter.end();
    // "- 3 -" ends at the right edge of its box (95/100 of the width).
    int right = -1;
    for (int x = 1199; x >= 0 && right < 0; --x)
        for (int y = 1710; y < 1782; ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                right = x;
                break;
            }
    EXPECT_GT(right, 1100);
    EXPECT_LE(right, 1140);
    // The physician and date share the block's bottom row.
    auto inkIn = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(300, 1020, 600, 30)));
    EXPECT_TRUE(inkIn(QRect(900, 1020, 300, 30)));
    EXPECT_FALSE(inkIn(QRect(0, 1020, 290, 30)));
}

TEST(Tx46Legend, FiveEntriesFillTwoLinesFromTheRight) {
    const CRect area(0, 0, 200, 400);
    // Entries 1 to 4 in the right line, top to bottom; entry 5 alone at the top of the left line.
    EXPECT_EQ(Tx46LegendCell(area, 5, 1), CRect(100, 0, 200, 100));
    EXPECT_EQ(Tx46LegendCell(area, 5, 4), CRect(100, 300, 200, 400));
    EXPECT_EQ(Tx46LegendCell(area, 5, 5), CRect(0, 0, 100, 100));
    EXPECT_EQ(Tx46LegendCell(area, 4, 2), CRect(0, 100, 200, 200));
    EXPECT_EQ(Tx46LegendCell(area, 5, 6), CRect());
    EXPECT_EQ(Tx46LegendCell(area, 0, 1), CRect());
}

TEST_F(Tx46CaseTest, OverviewSkipsMissingChannelsAndStopsAtAStripThatCannotBeDrawn) {
    WriteNight(1800, {6});  // no position channel
    Event(g_EventMarkCodes.OSA, 60000, 80000);
    CTX46PrintView view;
    {
        QImage image = WhitePage(1240, 1754);
        QPainter painter(&image);
        CDC dc(&painter);
        EXPECT_EQ(view.DrawEventOverviewPage(&dc, 0, 0, 1240, 1754, g_pSettingsSet->m_ChannelList.m_vecChannels,
                                             g_eventStore, g_pSettingsSet->m_MarkSettings, *g_pSettingsSet, g_caseFiles),
                  1);
        painter.end();
        // The position strip's place stays empty, the snore strip beside it is drawn.
        const int W = 1240, H = 1754, dx = W / 14, u = (W - 2 * dx) / 10, g = u / 4;
        // Strips 1..4 with their columns, strip 5, then strip 6 and 7.
        const int x6 = W - dx - 6 * (u + g) - 4 * g;
        const QRect pos(x6 + 3, H / 14 + 3, u + g - 6, H - 2 * (H / 14) - 6);
        bool wave = false, snore = false;
        for (int y = pos.top(); y < pos.bottom(); y += 3)
            for (int x = pos.left(); x < pos.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                wave = wave || (c.red() == 0 && c.green() == 128 && c.blue() == 128);
                const QColor s = image.pixelColor(x - (u + g), y);
                snore = snore || (s.red() == 153 && s.green() == 102 && s.blue() == 51);
            }
        EXPECT_FALSE(wave);
        EXPECT_TRUE(snore);
    }
    // A channel whose digital range has no width cannot be prepared: the page ends there.
    g_pSettingsSet->m_ChannelList.m_vecChannels[1].DigiMax = g_pSettingsSet->m_ChannelList.m_vecChannels[1].DigiMin;
    QImage image = WhitePage(1240, 1754);
    QPainter painter(&image);
    CDC dc(&painter);
    EXPECT_EQ(view.DrawEventOverviewPage(&dc, 0, 0, 1240, 1754, g_pSettingsSet->m_ChannelList.m_vecChannels,
                                         g_eventStore, g_pSettingsSet->m_MarkSettings, *g_pSettingsSet, g_caseFiles),
              0);
}

TEST_F(Tx46CaseTest, EventColumnBarsFollowTheTimeWindow) {
    WriteNight(1000);
    Event(g_EventMarkCodes.OSA, 100000, 200000);  // 10 % to 20 % of the night
    CTX46PrintView view;
    CDrawCh drawer;
    drawer.SetChanInfo(1, QStringLiteral("Flow"), g_caseFiles.GetRecordStartTime(), 1000000, 0);
    drawer.SetTimeSpan(0);
    drawer.SetWindowLength(1000000);
    QImage image = WhitePage(100, 1400);
    QPainter painter(&image);
    CDC dc(&painter);
    EXPECT_EQ(view.DrawEventColumn(&dc, 10, 0, 10, 1400, g_pSettingsSet->m_MarkSettings, g_eventStore, drawer, 0,
                                   1000000, 0),
              0);  // empty rectangle
    EXPECT_EQ(view.DrawEventColumn(&dc, 20, 0, 60, 1400, g_pSettingsSet->m_MarkSettings, g_eventStore, drawer, 0,
                                   1000000, 0),
              1);
    painter.end();
    EXPECT_EQ(drawer.GetMaxEventDuration(), 100000);
    // Events span 100 .. 1300 (H / 14 margins): the bar from 220 to 340.
    const MarkRecord* osa = g_pSettingsSet->m_MarkSettings.Find(g_EventMarkCodes.OSA);
    ASSERT_NE(osa, nullptr);
    const QRgb colour = qRgb(osa->Red(), osa->Green(), osa->Blue());
    EXPECT_EQ(image.pixel(40, 280), colour);
    EXPECT_NE(image.pixel(40, 200), colour);
    EXPECT_NE(image.pixel(40, 360), colour);

    // A store read back from a file may hold its types without their channel
    // links: the mark list still places them in the flow column.
    std::vector<EventTypeRecord> types = g_eventStore.GetTypeRecords();
    for (EventTypeRecord& t : types) std::fill(std::begin(t.mark.ChanID), std::end(t.mark.ChanID), -1);
    g_eventStore.SetTypeRecords(types);
    QImage again = WhitePage(100, 1400);
    QPainter p2(&again);
    CDC dc2(&p2);
    view.DrawEventColumn(&dc2, 20, 0, 60, 1400, g_pSettingsSet->m_MarkSettings, g_eventStore, drawer, 0, 1000000, 0);
    p2.end();
    EXPECT_EQ(again.pixel(40, 280), colour);
}

TEST_F(Tx46CaseTest, PostureBarsInChartOrderAndSpO2ChartRectangles) {
    WriteNight(600);
    WriteResults();
    CTX46PrintView view;
    PrintPages(view, 75);
    // Bars: position codes 2, 1, 4, 3, 6 (records 3, 1, 2, 4, 5).
    QStringList captions;
    for (const auto& e : view.m_PostureChart.Chart.GetElements()) captions << e->GetCaption();
    EXPECT_EQ(captions, (QStringList{"18.0%", "41.5%", "22.3%", "15.0%", "3.3%"}));
    // A4 at 75 dpi: 620 x 876, D = G = 14; the SpO2 block spans 39D + 5G .. 51D + 6G.
    const int W = 620, G = 14, T = 44 * 14, B = 57 * 14;
    const int xR = W / 10 + 4 * W / 10 - W / 60;
    EXPECT_EQ(view.m_rcSpO2Cumulative, CRect(xR + W / 60, T + G, W - W / 10, (T + G) + (B - T - G) / 2));
    EXPECT_EQ(view.m_rcSpO2Band, CRect(xR + W / 60, (T + G) + (B - T - G) / 2, xR + W / 60 + 4 * W / 10, B));
}

TEST_F(Tx46CaseTest, PatientBlockDrawsTheFirstCasePictureBesideTheSection) {
    for (const auto& [name, colour] : {std::pair{"pic.b.png", Qt::red}, std::pair{"pic.a.png", Qt::blue}}) {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(m_dir.file(QString::fromLatin1(name))));
    }
    CTX46PrintView view;
    view.m_nD = view.m_nG = 40;
    QImage image = WhitePage(3000, 600);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        view.DrawPatientBlock(&dc, CRect(0, 100, 3000, 600));
    }
    const CRect r = CTX46PrintView::PictureRect(CRect(0, 100, 3000, 600), 40);
    EXPECT_EQ(image.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel((r.left + r.right) / 2, r.bottom - 2), qRgb(0, 0, 255));  // down to the block's foot
    EXPECT_EQ(image.pixel(r.right + 5, (r.top + r.bottom) / 2), qRgb(255, 255, 255));
}
