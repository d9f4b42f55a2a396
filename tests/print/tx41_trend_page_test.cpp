// The TX41 trend page: its columns, the legend grid, the event columns and a
// channel the case lacks.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "print/trend_page.h"
#include "print/wave_overview_page.h"
#include "print/whole_wave_page.h"
#include "tests/print/print_test_home.h"
#include "tests/print/tx41_test_page.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

constexpr int kSeconds = 600;

bool HasInk(const QImage& image, const CRect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

CRect Inside(const CRect& r, int by) { return CRect(r.left + by, r.top + by, r.right - by, r.bottom - by); }

// The dropout case's SpO2 column (the oximeter reads nothing from 100 s to
// 160 s): the trace before and after the dropout, none in it, and no stroke
// toward 0 % at its edges (the trace keeps to where 84 % to 95 % lie).
void ExpectDropoutGap(const QImage& page, const QRect& spo2) {
    const QColor wave = ColorFromRef(g_pSettingsSet->m_ShowChanStyle.Find(kTrendSpO2Channel)->Color);
    auto waveInRows = [&](double fromSec, double toSec) {
        const int y0 = spo2.top() + static_cast<int>(std::ceil(fromSec / kSeconds * spo2.height()));
        const int y1 = spo2.top() + static_cast<int>(toSec / kSeconds * spo2.height());
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = spo2.left() + 1; x < spo2.left() + spo2.width() - 1; ++x) n += QColor(page.pixel(x, y)) == wave;
        return n;
    };
    EXPECT_GT(waveInRows(40, 90), 0);
    EXPECT_EQ(waveInRows(101, 159), 0);
    EXPECT_GT(waveInRows(170, 280), 0);
    int leftmost = spo2.left() + spo2.width();
    for (int y = spo2.top(); y < spo2.top() + spo2.height(); ++y)
        for (int x = spo2.left() + 1; x < spo2.left() + spo2.width() - 1; ++x)
            if (QColor(page.pixel(x, y)) == wave) leftmost = std::min(leftmost, x);
    EXPECT_GT(leftmost, spo2.left() + spo2.width() / 4);
}

class TrendPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldProject = g_strProject;
        g_strProject = QStringLiteral("TX41");
        QDir().mkpath(dir.file("config"));
        QFile::copy(vtest::SourceHome() + "/config/sysconfig.xml", dir.file("config/sysconfig.xml"));
        QFile(dir.file("config/sysconfig.xml")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        SetupSettingsSet(dir.file("config/sysconfig.xml"));
        // The column captions and the legend come from the language file.
        m_language = std::make_unique<printtest::LanguageHome>();
    }
    void TearDown() override {
        files.Reset();
        DeleteSettingsSet();
        m_language.reset();
        g_strProject = m_oldProject;
    }

    // SpO2 (4) and airflow (1) recorded for ten minutes; no pulse file. With
    // a dropout, the oximeter reads nothing (0) from 100 s to 160 s.
    void WriteCase(bool dropout = false) {
        const QString flt = dir.file("flt");
        QDir().mkpath(flt);
        auto write = [&](const QString& name, int rate, auto value) {
            QFile f(flt + "/" + name + ".flt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            std::vector<int16_t> samples(static_cast<size_t>(rate * kSeconds));
            for (size_t i = 0; i < samples.size(); ++i) samples[i] = value(static_cast<double>(i) / rate);
            f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * 2));
        };
        write("SpO2", 4, [dropout](double t) {
            return static_cast<int16_t>(dropout && t >= 100 && t < 160 ? 0 : t > 290 && t < 310 ? 84 : 95);
        });
        write("Flow", 100, [](double t) { return static_cast<int16_t>(800 * std::sin(t * 1.6)); });
        files.SetChannels({{kTrendSpO2Channel, "SpO2", 4}, {kTrendFlowChannel, "Flow", 100}});
        files.SetFolder(flt);
        ASSERT_TRUE(files.BuildFilterFileList());
        ASSERT_EQ(files.OpenMappings(0, 0), 0);
        files.SetRecordStartTime(QDateTime(QDate(2026, 12, 5), QTime(22, 30)));
        files.SetRecordLength(kSeconds);
    }

    // One event of the mark, from begin for the length (ms).
    void AddEvent(int markId, int beginMs, int lengthMs) {
        EventTypeRecord t;
        t.mark = *g_pSettingsSet->m_MarkSettings.Find(markId);
        t.events.push_back(EventRecord{markId, 1, beginMs, beginMs + lengthMs, 0});
        types.push_back(t);
    }

    QImage Draw(int* result) {
        store.SetTypeRecords(types);
        QImage image = tx41test::BlankA4Page();
        QPainter painter(&image);
        CDC dc(&painter);
        *result = DrawTrendPage(&dc, CRect(0, 0, 1240, 1754), *g_pSettingsSet, store, files, 25);
        return image;
    }

    vtest::TempDir dir;
    CCaseFiles files;
    EventStore store;
    std::vector<EventTypeRecord> types;

private:
    QString m_oldProject;
    std::unique_ptr<printtest::LanguageHome> m_language;
};

}  // namespace

TEST(Tx41TrendLayout, SixColumnsShareTheirEdgesBetweenTheMargins) {
    const CRect page(0, 0, 1400, 2100);
    const TrendPageLayout l = LayOutTrendPage(page);
    EXPECT_EQ(l.plot, CRect(100, 150, 1300, 1950));
    EXPECT_EQ(l.axis, CRect(1300, 150, 1400, 1950));
    EXPECT_EQ(l.columns[0].left, 100);
    EXPECT_EQ(l.columns[5].right, 1300);
    for (size_t k = 0; k + 1 < l.columns.size(); ++k) EXPECT_EQ(l.columns[k].right, l.columns[k + 1].left) << k;
    EXPECT_EQ(TrendNameBand(l, l.columns[2]).bottom, TrendScaleBand(l, l.columns[2]).top);
    EXPECT_EQ(TrendScaleBand(l, l.columns[2]).bottom, l.plot.top);
}

TEST(Tx41TrendLayout, LegendFillsFourRowsColumnByColumnFromTheRight) {
    const CRect column(0, 0, 1400, 1500);
    // Five marks: two columns of four rows.
    const CRect first = TrendLegendCell(column, 1, 5), second = TrendLegendCell(column, 2, 5);
    const CRect fourth = TrendLegendCell(column, 4, 5), fifth = TrendLegendCell(column, 5, 5);
    EXPECT_EQ(first.right, 1300);  // the right margin is a fourteenth of the width
    EXPECT_EQ(first.top, 107);     // the top one a fourteenth of the height
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.bottom);
    EXPECT_EQ(fourth.bottom, 1400);  // the bottom margin a fifteenth
    EXPECT_EQ(fifth.top, first.top);
    EXPECT_EQ(fifth.right, first.left);
    EXPECT_EQ(fifth.left, 100);
    EXPECT_TRUE(TrendLegendCell(column, 9, 5).IsRectEmpty());  // beyond the two columns
}

TEST_F(TrendPageTest, LegendListsTheAirflowMarksBeforeTheSpO2Ones) {
    const std::vector<MarkRecord> marks = TrendLegendMarks(g_pSettingsSet->m_MarkSettings);
    ASSERT_FALSE(marks.empty());
    bool spo2Seen = false;
    for (const MarkRecord& m : marks) {
        ASSERT_TRUE(m.FirstChannelId() == kTrendFlowChannel || m.FirstChannelId() == kTrendSpO2Channel);
        if (m.FirstChannelId() == kTrendSpO2Channel) spo2Seen = true;
        else EXPECT_FALSE(spo2Seen) << m.NameType.toStdString();
    }
    EXPECT_TRUE(spo2Seen);
}

TEST_F(TrendPageTest, AMissingChannelIsLeftOutAndEventBarsFollowTheirDurationScale) {
    WriteCase();
    AddEvent(6, 315000, 1200);  // a desaturation on SpO2 of 1.2 s: a scale from 0 to 2
    AddEvent(4, 140000, 800);   // an apnea on airflow under a second: no scale
    int result = 0;
    const QImage page = Draw(&result);
    EXPECT_EQ(result, 1);
    const TrendPageLayout l = LayOutTrendPage(CRect(0, 0, 1240, 1754));

    // Pulse (column 1) has no file: nothing in its column or its band.
    EXPECT_FALSE(HasInk(page, Inside(l.columns[1], 2)));
    EXPECT_FALSE(HasInk(page, Inside(TrendNameBand(l, l.columns[1]), 2)));
    // SpO2 and airflow are drawn with their names and scales.
    for (size_t k : {3u, 5u}) {
        EXPECT_TRUE(HasInk(page, Inside(l.columns[k], 2))) << k;
        EXPECT_TRUE(HasInk(page, TrendNameBand(l, l.columns[k]))) << k;
        EXPECT_TRUE(HasInk(page, TrendScaleBand(l, l.columns[k]))) << k;
    }

    const CRect spo2Events = l.columns[4], flowEvents = l.columns[2];
    const int height = spo2Events.Height();
    const int desatY = spo2Events.top + static_cast<int>(315.6 / kSeconds * height);
    EXPECT_EQ(QColor(page.pixel(spo2Events.left + 3, desatY)), QColor(0, 112, 192));
    // 1.2 s of a 2 s scale: the bar ends after half of the column.
    const int desatEnd = spo2Events.left + static_cast<int>(spo2Events.Width() * 0.6);
    EXPECT_EQ(QColor(page.pixel(desatEnd - 3, desatY)), QColor(0, 112, 192));
    EXPECT_EQ(QColor(page.pixel(desatEnd + 3, desatY)), QColor(Qt::white));
    EXPECT_TRUE(HasInk(page, TrendScaleBand(l, spo2Events)));
    // The apnea under a second spans the column and gets no scale.
    const int apneaY = flowEvents.top + static_cast<int>(140.4 / kSeconds * height);
    EXPECT_EQ(QColor(page.pixel(flowEvents.right - 3, apneaY)), QColor(255, 0, 0));
    EXPECT_FALSE(HasInk(page, Inside(TrendScaleBand(l, flowEvents), 1)));
    // Both event columns are headed "Event".
    EXPECT_TRUE(HasInk(page, TrendNameBand(l, flowEvents)));
    // The legend has the swatch of the first mark in its right column.
    const CRect firstCell = TrendLegendCell(l.columns[0], 1, static_cast<int>(TrendLegendMarks(g_pSettingsSet->m_MarkSettings).size()));
    const MarkRecord firstMark = TrendLegendMarks(g_pSettingsSet->m_MarkSettings).front();
    EXPECT_EQ(QColor(page.pixel((firstCell.left + firstCell.right) / 2, firstCell.top + 2)),
              ColorFromRef(firstMark.Color));
}

TEST_F(TrendPageTest, EventsOfTypesReadBackWithoutChannelLinksStillGetTheirBars) {
    // A store read back from its file holds the types without their channels:
    // the mark list says where each belongs.
    WriteCase();
    AddEvent(6, 315000, 1200);
    AddEvent(4, 140000, 800);
    for (EventTypeRecord& t : types) std::fill(std::begin(t.mark.ChanID), std::end(t.mark.ChanID), -1);
    int result = 0;
    const QImage page = Draw(&result);
    EXPECT_EQ(result, 1);
    const TrendPageLayout l = LayOutTrendPage(CRect(0, 0, 1240, 1754));
    const CRect spo2Events = l.columns[4], flowEvents = l.columns[2];
    const int desatY = spo2Events.top + static_cast<int>(315.6 / kSeconds * spo2Events.Height());
    EXPECT_EQ(QColor(page.pixel(spo2Events.left + 3, desatY)), QColor(0, 112, 192));
    const int apneaY = flowEvents.top + static_cast<int>(140.4 / kSeconds * flowEvents.Height());
    EXPECT_EQ(QColor(page.pixel(flowEvents.right - 3, apneaY)), QColor(255, 0, 0));
}

TEST_F(TrendPageTest, ChannelNamesFollowTheDeviceResolutionLikeTheOtherTexts) {
    // The same pixels at a printer's 600 dpi and at the PNG pages' 300 dpi:
    // the names are half as tall at 300, as the page's other fonts are.
    WriteCase();
    store.SetTypeRecords(types);
    const CRect page(0, 0, 1240, 1754);
    const TrendPageLayout l = LayOutTrendPage(page);
    const CRect band = TrendNameBand(l, l.columns[5]);
    // Small enough that the turned name fits the band at 600 dpi.
    const int textHeight = band.Height() / 6;
    auto nameInkRows = [&](int dpi) {
        QImage image(page.right, page.bottom, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CDC dc(&painter);
            EXPECT_EQ(DrawTrendPage(&dc, page, *g_pSettingsSet, store, files, textHeight), 1);
        }
        int first = -1, last = -1;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    const int atPrinter = nameInkRows(600), atPng = nameInkRows(300);
    ASSERT_GT(atPng, 0);
    EXPECT_NEAR(static_cast<double>(atPrinter) / atPng, 2.0, 0.3) << atPrinter << " " << atPng;
}

TEST_F(TrendPageTest, TheWaveOverviewGivesEveryListedChannelAColumn) {
    WriteCase();
    QImage image = tx41test::BlankA4Page();
    QPainter painter(&image);
    CDC dc(&painter);
    // The TX41 view's wave page is the one every model prints.
    const int result = DrawWholeWavePage(&dc, CRect(0, 0, 1240, 1754), store, *g_pSettingsSet, files, true,
                                         WaveLabelRule::OwnName);
    EXPECT_EQ(result, 1);
    const int listed = static_cast<int>(g_pSettingsSet->m_ChannelList.m_vecChannels.size());
    const int m = 1240 / 14;
    for (int i = 0; i < listed; ++i) {
        const int id = g_pSettingsSet->m_ChannelList.m_vecChannels[static_cast<size_t>(i)].ID;
        const bool recorded = id == kTrendSpO2Channel || id == kTrendFlowChannel;
        const QRect c = WaveColumnRect(m, 1240 - 2 * m, 1754 / 14, 1754 - 1754 / 15, i, listed);
        const CRect column(c.left(), c.top(), c.left() + c.width(), c.top() + c.height());
        // A recorded channel's wave in its style's colour; the others only the grid.
        bool coloured = false;
        for (int y = column.top + 2; y < column.bottom - 2 && !coloured; y += 2)
            for (int x = column.left + 2; x < column.right - 2 && !coloured; ++x)
                coloured = QColor(image.pixel(x, y)).saturation() > 80;
        EXPECT_EQ(coloured, recorded) << id;
    }
    // One channel fills the whole plot width.
    EXPECT_EQ(WaveColumnRect(100, 1200, 107, 1400, 0, 1), QRect(100, 107, 1200, 1293));
}

// The channel names and "Event" are turned a quarter turn to read downward,
// centred on their columns.
TEST_F(TrendPageTest, ColumnLabelsReadDownwardCentredOnTheirColumns) {
    WriteCase();
    int result = 0;
    const QImage image = Draw(&result);
    ASSERT_EQ(result, 1);
    image.save(QStringLiteral(VANTORIX_BINARY_DIR "/tx41_trend_page.png"));
    const TrendPageLayout l = LayOutTrendPage(CRect(0, 0, 1240, 1754));
    for (size_t k : {5u, 4u, 3u}) {
        const CRect band = TrendNameBand(l, l.columns[k]);
        QRect ink;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left + 2; x < band.right - 2; ++x)
                if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty()) << k;
        EXPECT_GT(ink.height(), ink.width()) << k;
        EXPECT_NEAR(ink.center().x(), (band.left + band.right) / 2, (band.right - band.left) / 10) << k;
    }
}

TEST_F(TrendPageTest, AnSpO2DropoutIsAGapNotAFall) {
    WriteCase(true);
    int result = 0;
    const QImage page = Draw(&result);
    ASSERT_EQ(result, 1);
    const TrendPageLayout l = LayOutTrendPage(CRect(0, 0, 1240, 1754));
    ExpectDropoutGap(page, l.columns[5].ToQRect());
}

// A normal night's SpO2 (95 % on a 50-100 % scale) runs inside its column,
// clear of the edge line, where its scale puts 95 %.
TEST_F(TrendPageTest, TheSpO2TraceRunsInsideItsColumnWhereItsScaleSays) {
    WriteCase();
    int result = 0;
    const QImage page = Draw(&result);
    ASSERT_EQ(result, 1);
    const TrendPageLayout l = LayOutTrendPage(CRect(0, 0, 1240, 1754));
    const CRect column = l.columns[5];
    const QRect area = PrintedWaveArea(column.ToQRect());
    auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    const int y = column.top + column.Height() * 15 / 100;  // 90 s in (off the minute grid), at 95 %
    int rightmost = -1;
    for (int x = column.left; x < column.right; ++x)
        if (isRed(page.pixel(x, y))) rightmost = x;
    ASSERT_GE(rightmost, 0);
    const int expected = area.left() + static_cast<int>(area.width() * 0.9);
    EXPECT_NEAR(rightmost, expected, 2);
    EXPECT_LE(rightmost, column.right - column.Width() / 10);
}

// Each tick of a trend column's value scale stands where the column draws
// that value: the scale spans the printed wave area, as the trace does (it
// spanned the whole column, so the SpO2 trace at 94 % read about 91 %).
TEST_F(TrendPageTest, ScaleTicksStandWhereTheTraceDrawsTheirValues) {
    WriteCase();
    int result = 0;
    const QImage page = Draw(&result);
    ASSERT_EQ(result, 1);
    const TrendPageLayout l = LayOutTrendPage(CRect(0, 0, 1240, 1754));
    for (const auto& [k, channel] : {std::pair{5u, kTrendSpO2Channel}, std::pair{3u, kTrendFlowChannel}}) {
        const CRect column = l.columns[k];
        const tCHAN_STYLE* style = g_pSettingsSet->m_ShowChanStyle.Find(channel);
        ASSERT_NE(style, nullptr);
        const QRect area = PrintedWaveArea(column.ToQRect());
        // The ticks run up from the scale's base line: a row just above it.
        const int y = TrendScaleBand(l, column).bottom - 3;
        std::vector<int> ticks;
        for (int x = column.left + 1; x < column.right - 1; ++x)
            if (qGray(page.pixel(x, y)) < 128 && (ticks.empty() || x > ticks.back() + 1)) ticks.push_back(x);
        const int segments = std::max(1, style->YScaleSegNum);
        ASSERT_EQ(static_cast<int>(ticks.size()), segments + 1) << k;
        for (int i = 0; i <= segments; ++i)
            EXPECT_NEAR(ticks[static_cast<size_t>(i)], area.left() + (area.width() - 1) * i / segments, 1) << k << " " << i;
    }
}

// The whole-night wave page (every model's) shows an SpO2 dropout as a gap
// as well, not as a stroke down to 0 %.
TEST_F(TrendPageTest, TheWavePageShowsAnSpO2DropoutAsAGap) {
    WriteCase(/*dropout*/ true);
    QImage page = tx41test::BlankA4Page();
    QPainter painter(&page);
    CDC dc(&painter);
    ASSERT_EQ(DrawWholeWavePage(&dc, CRect(0, 0, 1240, 1754), store, *g_pSettingsSet, files, true,
                                WaveLabelRule::OwnName),
              1);
    const auto& channels = g_pSettingsSet->m_ChannelList.m_vecChannels;
    const int listed = static_cast<int>(channels.size());
    int index = -1;
    for (int i = 0; i < listed; ++i)
        if (channels[static_cast<size_t>(i)].ID == kTrendSpO2Channel) index = i;
    ASSERT_GE(index, 0);
    const int m = 1240 / 14;
    const QRect spo2 = WaveColumnRect(m, 1240 - 2 * m, 1754 / 14, 1754 - 1754 / 15, index, listed);
    ExpectDropoutGap(page, spo2);
}
