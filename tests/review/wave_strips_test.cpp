#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <vector>

#include "analysis/event_store.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/gdi/dc.h"
#include "review/wave_layout.h"
#include "review/wave_strips.h"
#include "tests/support/temp_dir.h"

namespace {

bool WriteSamples(const QString& path, const std::vector<int16_t>& samples) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * 2)) ==
           static_cast<qint64>(samples.size() * 2);
}

ChannelInfo Channel(int id, const char* name, int rate, double physMin, double physMax, int digMin, int digMax,
                    const char* unit) {
    ChannelInfo c;
    c.ID = id;
    c.Name = QString::fromLatin1(name);
    c.Samples = rate;
    c.PhysiMin = physMin;
    c.PhysiMax = physMax;
    c.DigiMin = digMin;
    c.DigiMax = digMax;
    c.PysiDim = QString::fromLatin1(unit);
    return c;
}

tCHAN_STYLE Style(int id, const char* name, double dmin, double dmax, int visible = 1) {
    tCHAN_STYLE s;
    s.ID = id;
    s.Name = QString::fromLatin1(name);
    s.DispMin = dmin;
    s.DispMax = dmax;
    s.IsVisible = visible;
    s.YScaleSegNum = 4;
    s.Color = 0x0000FF;
    return s;
}

// A case of hand-made channel files: 60 s recorded, Flow 100/s, SpO2 1/s.
struct StripCase {
    StripCase() {
        settings.m_ChannelList.m_vecChannels = {
            Channel(1, "Flow", 100, -1000, 1000, -2048, 2047, "uV"),
            Channel(4, "SpO2", 1, 0, 100, 0, 100, "%"),
            Channel(5, "Pulse", 1, 0, 250, 0, 250, "bpm"),
            Channel(8, "ECG", 100, -2000, 2000, -2048, 2047, "uV"),  // a file, no display style
            Channel(6, "Pos", 1, 0, 6, 0, 6, "code"),                // a display style, no file
        };
        // Display-style order decides the strips' order: SpO2 above Flow.
        settings.m_ShowChanStyle.m_vecStyles = {Style(4, "SpO2", 50, 100), Style(1, "Flow", -1000, 1000),
                                                Style(5, "Pulse", 30, 180, 0), Style(7, "Snore", -1000, 1000),
                                                Style(6, "Pos", 0, 6)};
        flow.assign(6000, 0);
        for (size_t i = 0; i < flow.size(); ++i) flow[i] = static_cast<int16_t>(i % 2048);
        EXPECT_TRUE(WriteSamples(dir.file("Flow.flt"), flow));
        EXPECT_TRUE(WriteSamples(dir.file("SpO2.flt"), std::vector<int16_t>(60, 94)));
        EXPECT_TRUE(WriteSamples(dir.file("Pulse.flt"), std::vector<int16_t>(60, 61)));
        EXPECT_TRUE(WriteSamples(dir.file("ECG.flt"), std::vector<int16_t>(6000, 0)));
        files.SetRecordStartTime(QDateTime(QDate(2026, 12, 5), QTime(22, 30, 0)));
        files.SetRecordLength(60);
        Map();
    }
    void Map() {
        std::vector<CaseChannel> channels;
        for (const ChannelInfo& c : settings.m_ChannelList.m_vecChannels) channels.push_back({c.ID, c.Name, c.Samples});
        files.SetChannels(channels);
        files.SetFolder(dir.path());
        files.BuildFilterFileList();
        files.OpenMappings(0, 0);  // stops at Pos, the last one
    }
    vtest::TempDir dir;
    CGlobalTX41Set settings;
    CCaseFiles files;
    std::vector<int16_t> flow;
};

int DarkRowAt(const QImage& image, int x, const QRect& plot) {
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        const QRgb c = image.pixel(x, y);
        if (qRed(c) > 200 && qBlue(c) < 80 && qGreen(c) < 80) return y;  // the red wave
    }
    return -1;
}

// The shipped program folder for the texts, for one test.
struct SourceHomeScope {
    SourceHomeScope() : had(qEnvironmentVariableIsSet("VANTORIX_HOME")), old(qgetenv("VANTORIX_HOME")) {
        qputenv("VANTORIX_HOME", vtest::SourceHome().toUtf8());
    }
    ~SourceHomeScope() {
        if (had) {
            qputenv("VANTORIX_HOME", old);
        } else {
            qunsetenv("VANTORIX_HOME");
        }
    }
    bool had;
    QByteArray old;
};

}  // namespace

TEST(CWaveStrips, ChannelsThatCanNotBeShownAreLeftOutAndSaidSo) {
    StripCase c;
    CWaveStrips strips;
    QStringList skipped;
    ASSERT_EQ(strips.Build(c.settings, c.files, QString(), &skipped), 2);
    EXPECT_EQ(strips.Strip(0).name, QStringLiteral("SpO2"));
    EXPECT_EQ(strips.Strip(1).name, QStringLiteral("Flow"));
    ASSERT_EQ(skipped.size(), 2) << skipped.join('\n').toStdString();
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("Pos")) && skipped[0].contains(QStringLiteral("no channel file")));
    EXPECT_TRUE(skipped[1].contains(QStringLiteral("ECG")) && skipped[1].contains(QStringLiteral("no display style")));
    EXPECT_EQ(strips.RecordMs(), 60000);
    // Drawing with nothing to show still says so instead of an empty picture.
    CWaveStrips none;
    CCaseFiles noFiles;
    EXPECT_EQ(none.Build(c.settings, noFiles), 0);
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::CDC dc(&painter);
    none.Draw(&dc, image.rect(), 0, 10000);
}

TEST(CWaveStrips, ASampleCountBeyondTheFileIsClampedToIt) {
    StripCase c;
    // Flow's file holds 10 s of the 60 s recorded.
    c.files.CloseMappings();
    ASSERT_TRUE(WriteSamples(c.dir.file("Flow.flt"), std::vector<int16_t>(1000, 2047)));
    c.Map();
    CWaveStrips strips;
    ASSERT_EQ(strips.Build(c.settings, c.files), 2);
    const WaveStrip& flow = strips.Strip(1);
    EXPECT_EQ(flow.count, 1000);
    EXPECT_EQ(flow.spanMs, 10000);
    QImage image(1000, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::CDC dc(&painter);
    strips.Draw(&dc, image.rect(), 0, 60000);
    const QRect plot = strips.LastLayout().strips[1].plot;
    const WaveHit inside = strips.HitTest(QPoint(plot.left() + plot.width() / 12, plot.center().y()));
    ASSERT_TRUE(inside.hasValue);
    EXPECT_NEAR(inside.value, 1000.0, 1e-9);
    const WaveHit beyond = strips.HitTest(QPoint(plot.left() + plot.width() / 2, plot.center().y()));
    EXPECT_EQ(beyond.strip, 1);
    EXPECT_FALSE(beyond.hasValue);
    painter.end();
    EXPECT_EQ(DarkRowAt(image, plot.left() + plot.width() / 2, plot), -1) << "nothing drawn past the file's end";
}

// Zoom halves the shown range around its centre; shift moves it; the strips
// take both at every draw.
TEST(CWaveStrips, ZoomAndShiftMoveTheWave) {
    StripCase c;
    c.files.CloseMappings();
    ASSERT_TRUE(WriteSamples(c.dir.file("Flow.flt"), std::vector<int16_t>(6000, 1023)));  // about +500 uV
    c.Map();
    CWaveStrips strips;
    ASSERT_EQ(strips.Build(c.settings, c.files), 2);
    struct Case {
        double zoom, shift;
        double expectFraction;  // from the plot's top
    };
    const double v = -1000 + (1023 + 2048) * 2000.0 / 4095;  // 499.88
    const Case cases[] = {
        {1, 0, (1000 - v) / 2000},
        {2, 0, (500 - v) / 1000},          // -500 .. 500
        {1, 500, (1500 - v) / 2000},       // -500 .. 1500
        {4, 500, (750 - v) / 500},         // 250 .. 750
    };
    for (const Case& k : cases) {
        tCHAN_STYLE* style = c.settings.m_ShowChanStyle.Find(1);
        style->Zoom = k.zoom;
        style->Shift = k.shift;
        double dmin = 0, dmax = 0;
        c.settings.m_ShowChanStyle.GetDispRange(dmin, dmax, 1);
        QImage image(800, 400, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            platform::CDC dc(&painter);
            strips.Draw(&dc, image.rect(), 0, 10000);
        }
        const QRect plot = strips.LastLayout().strips[1].plot.adjusted(0, 2, 0, -2);
        const int y = DarkRowAt(image, plot.left() + 300, plot);
        const double expect = plot.top() + k.expectFraction * (plot.height() - 1);
        EXPECT_NEAR(y, expect, 1.5) << "zoom " << k.zoom << " shift " << k.shift << " range " << dmin << ".." << dmax;
    }
}

TEST(CWaveStrips, TooltipTextsUseTheChannelsUnitsAndWholeUnitsForSpO2) {
    SourceHomeScope home;
    StripCase c;
    CWaveStrips strips;
    ASSERT_EQ(strips.Build(c.settings, c.files), 2);
    QImage image(800, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::CDC dc(&painter);
    strips.Draw(&dc, image.rect(), 0, 10000);
    const QRect spo2 = strips.LastLayout().strips[0].plot;
    const WaveHit hit = strips.HitTest(QPoint(spo2.left() + spo2.width() / 2, spo2.center().y()));
    ASSERT_TRUE(hit.hasValue);
    EXPECT_EQ(hit.ms, 5000);
    EXPECT_EQ(strips.HitText(hit), QStringLiteral("SpO2: 94 % at 22:30:05"));
    EXPECT_EQ(CWaveStrips::ValueText(strips.Strip(0), 93.6), QStringLiteral("94"));
    EXPECT_EQ(CWaveStrips::ValueText(strips.Strip(1), 12.25), QStringLiteral("12.3"));  // Flow keeps a decimal
    EXPECT_EQ(strips.HitTest(QPoint(2, 2)).strip, -1);  // the name column
}

TEST(CWaveStrips, NewChannelFilesAreShownAfterARebuild) {
    StripCase c;
    CWaveStrips strips;
    ASSERT_EQ(strips.Build(c.settings, c.files), 2);
    EXPECT_EQ(strips.Strip(0).samples[0], 94);
    // Reprocessing writes a new file and renames it over the old one.
    ASSERT_TRUE(WriteSamples(c.dir.file("SpO2.new"), std::vector<int16_t>(60, 88)));
    ASSERT_EQ(std::rename(QFile::encodeName(c.dir.file("SpO2.new")).constData(),
                          QFile::encodeName(c.dir.file("SpO2.flt")).constData()),
              0);
    EXPECT_EQ(strips.Strip(0).samples[0], 94) << "the old mapping still shows the old samples";
    c.files.CloseMappings();
    c.Map();
    ASSERT_EQ(strips.Build(c.settings, c.files), 2);
    EXPECT_EQ(strips.Strip(0).samples[0], 88);
}

// The breathing rate of res/<channel>.wave: mean, count, then one rate a second.
TEST(CWaveStrips, BreathingRatesComeFromTheWaveFiles) {
    StripCase c;
    QFile f(c.dir.file("Flow.wave"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const int32_t head[2] = {15, 900};
    f.write(reinterpret_cast<const char*>(head), sizeof(head));
    const std::vector<int16_t> perSecond = {14, 0, 16, 15};
    f.write(reinterpret_cast<const char*>(perSecond.data()), static_cast<qint64>(perSecond.size() * 2));
    f.close();
    CWaveStrips strips;
    ASSERT_EQ(strips.Build(c.settings, c.files, c.dir.path()), 2);
    EXPECT_TRUE(strips.Strip(0).breathRate.empty()) << "SpO2 has no wave file";
    EXPECT_EQ(strips.Strip(1).breathRate, perSecond);
    strips.SetShowBreathRate(true);
    QImage image(800, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::CDC dc(&painter);
    strips.Draw(&dc, image.rect(), 0, 10000);
}

TEST(WaveLayout, StripsShareTheirEdgesAboveTheTimeAxis) {
    for (int n : {1, 7, 11}) {
        const QRect area(0, 0, 1600, 900);
        const wave::Layout l = wave::LayoutStrips(area, n);
        ASSERT_EQ(static_cast<int>(l.strips.size()), n);
        EXPECT_EQ(l.strips.front().strip.top(), 0);
        EXPECT_EQ(l.strips.back().strip.bottom() + 1, 900 - wave::kTimeAxisHeight);
        EXPECT_EQ(l.timeAxis, QRect(wave::kLabelWidth, 900 - wave::kTimeAxisHeight, 1600 - wave::kLabelWidth,
                                    wave::kTimeAxisHeight));
        for (int i = 0; i < n; ++i) {
            const wave::StripGeometry& g = l.strips[static_cast<size_t>(i)];
            EXPECT_EQ(g.plot.left(), wave::kLabelWidth);
            EXPECT_EQ(g.plot.right(), 1599);
            EXPECT_EQ(g.scale.right() + 1, g.plot.left());
            EXPECT_EQ(g.plot.top(), g.strip.top());
            if (i + 1 < n) {
                EXPECT_EQ(g.strip.bottom() + 1, l.strips[static_cast<size_t>(i + 1)].strip.top());
            }
            EXPECT_NEAR(g.strip.height(), (900 - wave::kTimeAxisHeight) / static_cast<double>(n), 1.0);
            EXPECT_EQ(wave::StripAt(l, g.plot.center()), i);
        }
        EXPECT_EQ(wave::StripAt(l, QPoint(800, 895)), -1);
    }
}

TEST(WaveLayout, ScreenTimesAndPaging) {
    const int64_t night = 8 * 3600 * 1000LL;
    EXPECT_EQ(wave::EffectiveScreenTimeIndex(-1), wave::kDefaultScreenTimeIndex);
    EXPECT_EQ(wave::EffectiveScreenTimeIndex(99), wave::kDefaultScreenTimeIndex);
    EXPECT_EQ(wave::ScreenTimeMs(-1, night), 120000);
    EXPECT_EQ(wave::ScreenTimeMs(2, night), 30000);
    EXPECT_EQ(wave::ScreenTimeMs(static_cast<int>(wave::ScreenTimes().size()) - 1, night), night);
    struct Case {
        int64_t begin;
        int pages;
        int64_t length, record, expect;
    };
    const Case pages[] = {
        {0, 1, 30000, night, 30000},
        {night - 40000, 1, 30000, night, night - 30000},  // the last page ends at the end
        {10000, -1, 30000, night, 0},
        {0, 3, 60000, 50000, 0},  // a window longer than the recording stays at 0
    };
    for (const Case& c : pages) EXPECT_EQ(wave::PageBegin(c.begin, c.pages, c.length, c.record), c.expect);
    EXPECT_EQ(wave::StepBegin(60000, 1, 30000, night), 63000);
    EXPECT_EQ(wave::StepBegin(1000, -1, 30000, night), 0);
    EXPECT_EQ(wave::RecentreBegin(60000, 30000, 10000, night), 70000);  // centre 75 s stays
    EXPECT_EQ(wave::RecentreBegin(60000, 30000, night, night), 0);
}
