#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/event_store.h"
#include "app/mark_settings.h"
#include "platform/time/win_time.h"
#include "review/draw_ch.h"
#include "review/min_max_pyramid.h"

namespace {

std::vector<int16_t> Noise(size_t n, uint32_t seed) {
    std::vector<int16_t> v(n);
    uint32_t x = seed;
    for (auto& s : v) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<int16_t>(static_cast<int32_t>(x >> 16) - 32768);
    }
    return v;
}

uint64_t FileTime(int y, int mo, int d, int h, int mi, int s) {
    platform::SYSTEMTIME st;
    st.wYear = static_cast<uint16_t>(y);
    st.wMonth = static_cast<uint16_t>(mo);
    st.wDay = static_cast<uint16_t>(d);
    st.wHour = static_cast<uint16_t>(h);
    st.wMinute = static_cast<uint16_t>(mi);
    st.wSecond = static_cast<uint16_t>(s);
    uint64_t t = 0;
    EXPECT_TRUE(platform::SystemTimeToFileTime(st, &t));
    return t;
}

struct Canvas {
    explicit Canvas(int w = 400, int h = 200) : image(w, h, QImage::Format_RGB32), painter(&image), dc(&painter) {
        image.fill(Qt::white);
    }
    QImage image;
    QPainter painter;
    platform::CDC dc;
    QRgb At(int x, int y) {
        painter.end();
        const QRgb c = image.pixel(x, y);
        painter.begin(&image);
        return c;
    }
};

}  // namespace

TEST(CMinMaxPyramid, EveryRangeMatchesTheSamples) {
    for (size_t n : {size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{33}, size_t{1000}, size_t{100003}}) {
        const std::vector<int16_t> s = Noise(n, static_cast<uint32_t>(n));
        CMinMaxPyramid p;
        p.Build(s.data(), static_cast<int64_t>(n));
        ASSERT_EQ(p.Count(), static_cast<int64_t>(n));
        uint32_t x = 7;
        for (int q = 0; q < 400; ++q) {
            x = x * 1664525u + 1013904223u;
            int64_t a = static_cast<int64_t>(x % n);
            x = x * 1664525u + 1013904223u;
            int64_t b = static_cast<int64_t>(x % (n + 1));
            if (q % 5 == 0) b = static_cast<int64_t>(n);  // ranges to the end take the partial last block
            if (a > b) std::swap(a, b);
            int16_t mn = 0, mx = 0;
            if (a == b) {
                EXPECT_FALSE(p.Query(a, b, &mn, &mx));
                continue;
            }
            ASSERT_TRUE(p.Query(a, b, &mn, &mx));
            EXPECT_EQ(mn, *std::min_element(s.begin() + a, s.begin() + b)) << n << " [" << a << "," << b << ")";
            EXPECT_EQ(mx, *std::max_element(s.begin() + a, s.begin() + b)) << n << " [" << a << "," << b << ")";
        }
    }
    CMinMaxPyramid empty;
    empty.Build(nullptr, 10);
    int16_t mn, mx;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.Query(0, 10, &mn, &mx));
    EXPECT_FALSE(empty.QueryCovering(0, 10, &mn, &mx));
}

// The drawing query takes in at least the range and less than a quarter of
// its length more on each side; a short range is exact.
TEST(CMinMaxPyramid, CoveringRangesHoldTheRangeAndLittleMore) {
    for (size_t n : {size_t{9}, size_t{1000}, size_t{100003}}) {
        const std::vector<int16_t> s = Noise(n, static_cast<uint32_t>(n) + 1);
        CMinMaxPyramid p;
        p.Build(s.data(), static_cast<int64_t>(n));
        uint32_t x = 11;
        for (int q = 0; q < 400; ++q) {
            x = x * 1664525u + 1013904223u;
            int64_t a = static_cast<int64_t>(x % n);
            x = x * 1664525u + 1013904223u;
            int64_t b = static_cast<int64_t>(x % (n + 1));
            if (a > b) std::swap(a, b);
            if (a == b) continue;
            int16_t mn = 0, mx = 0;
            ASSERT_TRUE(p.QueryCovering(a, b, &mn, &mx));
            const int64_t len = b - a;
            const int64_t slack = len < 4 * CMinMaxPyramid::kFirstBlock ? 0 : (len + 3) / 4 - 1;
            const int64_t wa = std::max<int64_t>(0, a - slack), wb = std::min<int64_t>(static_cast<int64_t>(n), b + slack);
            EXPECT_LE(mn, *std::min_element(s.begin() + a, s.begin() + b)) << n << " [" << a << "," << b << ")";
            EXPECT_GE(mx, *std::max_element(s.begin() + a, s.begin() + b)) << n << " [" << a << "," << b << ")";
            EXPECT_GE(mn, *std::min_element(s.begin() + wa, s.begin() + wb)) << n << " [" << a << "," << b << ")";
            EXPECT_LE(mx, *std::max_element(s.begin() + wa, s.begin() + wb)) << n << " [" << a << "," << b << ")";
        }
    }
}

// Brute-force reference: every sample k (at k * span / count ms) lands in the
// line floor((t - begin) * n / length) when it lies in the window.
TEST(CDrawCh, ColumnsMatchABruteForceReference) {
    struct Case {
        int64_t count, span, begin, length;
        int width;
        bool pyramid;
    };
    const Case cases[] = {
        {3000, 30000, 0, 30000, 1600, false},      // fewer samples than lines
        {100 * 600, 600000, 120000, 120000, 777, false},
        {200 * 3600, 3600000, 0, 3600000, 1600, true},
        {200 * 3600, 3600000, 1234567, 600000, 1599, true},
        {50 * 3600, 3600000, 3000000, 600000, 1600, true},  // window runs past the end
        {7, 7000, 0, 7000, 3, false},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> s = Noise(static_cast<size_t>(c.count), 3);
        CMinMaxPyramid pyr;
        pyr.Build(s.data(), c.count);
        CDrawCh d;
        d.SetChanInfo(1, QStringLiteral("Flow"), 0, c.span, 0);
        d.SetTimeSpan(c.begin);
        d.SetWindowLength(c.length);
        d.SetPyramid(c.pyramid ? &pyr : nullptr);
        ASSERT_EQ(d.PrepareColumns(QRect(10, 0, c.width, 50), s.data(), c.count, CDrawCh::kTimeAcross), 1);
        std::vector<CDrawCh::Column> want(static_cast<size_t>(c.width));
        for (int64_t k = 0; k < c.count; ++k) {
            const __int128 num = (static_cast<__int128>(k) * c.span - static_cast<__int128>(c.begin) * c.count) * c.width;
            if (num < 0) continue;
            const __int128 col = num / (static_cast<__int128>(c.length) * c.count);
            if (col >= c.width) continue;
            CDrawCh::Column& w = want[static_cast<size_t>(col)];
            if (w.empty) {
                w = CDrawCh::Column{s[k], s[k], s[k], s[k], false};
            } else {
                w.min = std::min(w.min, s[k]);
                w.max = std::max(w.max, s[k]);
                w.last = s[k];
            }
        }
        const auto& got = d.Columns();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i].empty, want[i].empty) << "case count " << c.count << " line " << i;
            if (want[i].empty) continue;
            if (c.pyramid) {
                // Drawn from the pyramid, a line's extremes may take in a
                // little of its neighbours (see the covering query's test).
                EXPECT_LE(got[i].min, want[i].min) << i;
                EXPECT_GE(got[i].max, want[i].max) << i;
                int16_t lo = want[i].min, hi = want[i].max;
                for (size_t j : {i - 1, i + 1}) {
                    if (j >= want.size() || want[j].empty) continue;
                    lo = std::min(lo, want[j].min);
                    hi = std::max(hi, want[j].max);
                }
                EXPECT_GE(got[i].min, lo) << i;
                EXPECT_LE(got[i].max, hi) << i;
                // A line after a filled one takes in its last sample, which
                // joins the two; the samples a join needs are exact.
                const bool previous = i > 0 && !want[i - 1].empty;
                EXPECT_EQ(got[i].withPrevious, previous) << i;
                if (previous) {
                    EXPECT_LE(got[i].min, want[i - 1].last) << i;
                    EXPECT_GE(got[i].max, want[i - 1].last) << i;
                } else {
                    EXPECT_EQ(got[i].first, want[i].first) << i;
                }
                if (i + 1 == want.size() || want[i + 1].empty) {
                    EXPECT_EQ(got[i].last, want[i].last) << i;
                }
            } else {
                EXPECT_EQ(got[i].min, want[i].min) << i;
                EXPECT_EQ(got[i].max, want[i].max) << i;
                EXPECT_FALSE(got[i].withPrevious) << i;
                EXPECT_EQ(got[i].first, want[i].first) << i;
                EXPECT_EQ(got[i].last, want[i].last) << i;
            }
        }
    }
}

// A screen draws the wave's columns straight into its pixels; a recording
// (the print preview's picture) keeps them as shapes. Replayed at its own
// scale, the recording gives the very same pixels, over whatever was drawn
// beneath, the sparse joins and the values off the strip included.
TEST(CDrawCh, AScreenShowsTheWaveAsARecordingReplaysIt) {
    struct Case {
        const char* what;
        std::vector<int16_t> samples;
        int64_t begin, length;
        int dispMin, dispMax;
        QPoint offset;  // painter translation
    };
    std::vector<int16_t> steps(4000);
    for (size_t k = 0; k < steps.size(); ++k) steps[k] = static_cast<int16_t>(((k / 500) % 3) * 700 - 700);
    std::vector<int16_t> sine(4000);
    for (size_t k = 0; k < sine.size(); ++k) sine[k] = static_cast<int16_t>(1500 * std::sin(k * 0.05));
    const Case cases[] = {
        {"dense noise", Noise(4000, 5), 0, 40000, -32768, 32767, QPoint(0, 0)},
        {"noise off the strip", Noise(4000, 6), 0, 40000, -9000, 9000, QPoint(0, 0)},
        {"flat steps", steps, 0, 40000, -1000, 1000, QPoint(3, -2)},
        {"sine, some lines a few samples", sine, 5000, 20000, -2000, 2000, QPoint(0, 0)},
        {"sparse", Noise(4000, 7), 10000, 1000, -32768, 32767, QPoint(-4, 5)},
    };
    const QRect r(17, 9, 230, 70);
    for (const Case& c : cases) {
        CDrawCh d;
        d.SetChanInfo(1, QString(), 0, 40000, 0);
        d.SetTimeSpan(c.begin);
        d.SetWindowLength(c.length);
        d.SetSampling(-32768, 32767);
        d.SetPhysDigRange(-32768, 32767);
        d.SetDispRange(c.dispMin, c.dispMax);
        d.SetColors(0x0000C0, 0xFFFFFF, 0xC0C0C0);
        ASSERT_EQ(d.PrepareColumns(r, c.samples.data(), static_cast<int64_t>(c.samples.size()), CDrawCh::kTimeAcross),
                  1);
        auto canvas = [&](QPainter& p) {
            // Stripes beneath, so a pixel the wave leaves alone shows.
            for (int x = 0; x < 280; x += 6) p.fillRect(QRect(x, 0, 3, 100), QColor(200, 230, 200));
            p.translate(c.offset);
        };
        QImage screen(280, 100, QImage::Format_RGB32);
        screen.fill(Qt::white);
        {
            QPainter p(&screen);
            canvas(p);
            platform::CDC dc(&p);
            ASSERT_EQ(d.DrawWave(&dc, r, CDrawCh::kTimeAcross, 0, 1, 0), 1);
        }
        QPicture recording;
        {
            QPainter p(&recording);
            platform::CDC dc(&p);
            ASSERT_EQ(d.DrawWave(&dc, r, CDrawCh::kTimeAcross, 0, 1, 0), 1);
        }
        QImage replayed(280, 100, QImage::Format_RGB32);
        replayed.fill(Qt::white);
        {
            QPainter p(&replayed);
            canvas(p);
            p.drawPicture(0, 0, recording);
        }
        int differing = 0, inked = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 280; ++x) {
                differing += screen.pixel(x, y) != replayed.pixel(x, y);
                inked += screen.pixel(x, y) == qRgb(0xC0, 0, 0);
            }
        }
        EXPECT_EQ(differing, 0) << c.what;
        EXPECT_GT(inked, r.width()) << c.what;
    }
}

TEST(CDrawCh, PrepareFailsWithoutWhatItNeeds) {
    const std::vector<int16_t> s(100, 5);
    CDrawCh d;
    d.SetChanInfo(1, QString(), 0, 1000, 0);
    d.SetWindowLength(1000);
    EXPECT_EQ(d.PrepareColumns(QRect(0, 0, 0, 10), s.data(), 100, CDrawCh::kTimeAcross), 0);
    EXPECT_EQ(d.PrepareColumns(QRect(0, 0, 10, 10), nullptr, 100, CDrawCh::kTimeAcross), 0);
    EXPECT_EQ(d.PrepareColumns(QRect(0, 0, 10, 10), s.data(), -1, CDrawCh::kTimeAcross), 0);
    d.SetSampling(0, 0);
    EXPECT_EQ(d.PrepareColumns(QRect(0, 0, 10, 10), s.data(), 100, CDrawCh::kTimeAcross), 0);
    d.SetSampling(-2048, 2047);
    d.SetDispRange(5, 5);
    EXPECT_EQ(d.PrepareColumns(QRect(0, 0, 10, 10), s.data(), 100, CDrawCh::kTimeAcross), 0);
    d.SetDispRange(0, 10);
    // No samples at all (a recording of 0 s) prepares nothing and draws nothing.
    EXPECT_EQ(d.PrepareColumns(QRect(0, 0, 10, 10), nullptr, 0, CDrawCh::kTimeAcross), 1);
    Canvas canvas;
    EXPECT_EQ(d.DrawWave(&canvas.dc, QRect(0, 0, 10, 10), CDrawCh::kTimeAcross, 0, 1, 0), 1);
    // Lines prepared across can't be drawn downward, nor into another size.
    EXPECT_EQ(d.DrawWave(&canvas.dc, QRect(0, 0, 10, 10), CDrawCh::kTimeDown, 0, 1, 0), 0);
    EXPECT_EQ(d.DrawWave(&canvas.dc, QRect(0, 0, 11, 10), CDrawCh::kTimeAcross, 0, 1, 0), 0);
}

// A sparse wave (fewer samples than pixels) runs on to the samples just
// outside the window, so the trace reaches both edges.
TEST(CDrawCh, ASparseWaveReachesTheWindowEdges) {
    const std::vector<int16_t> s(10, 0);  // one sample a second, 0 .. 9 s
    CDrawCh d;
    d.SetChanInfo(4, QString(), 0, 10000, 0);
    d.SetTimeSpan(500);
    d.SetWindowLength(5000);  // samples at 1 .. 5 s fall on lines 10, 30, 50, 70, 90
    d.SetSampling(-100, 100);
    d.SetPhysDigRange(-100, 100);
    d.SetDispRange(-100, 100);
    const QRect r(0, 0, 100, 50);
    ASSERT_EQ(d.PrepareColumns(r, s.data(), 10, CDrawCh::kTimeAcross), 1);
    Canvas canvas(100, 50);
    ASSERT_EQ(d.DrawWave(&canvas.dc, r, CDrawCh::kTimeAcross, 0, 1, 1), 1);
    for (int x : {0, 5, 50, 95, 99}) {
        bool found = false;
        for (int y = 22; y <= 27 && !found; ++y) found = qGray(canvas.At(x, y)) < 100;
        EXPECT_TRUE(found) << "x " << x;
    }
}

// Values land where the display range puts them; the digital range gives
// the physical value; time-down strips put larger values to the right.
TEST(CDrawCh, WaveFollowsPhysicalAndDisplayRanges) {
    struct Case {
        int16_t digital;
        double dispMin, dispMax;
        int direction, invert;
        int expectPos;  // y for time across, x for time down, in a 200 x 200 rectangle at 0, 0
    };
    // Digital -2048..2047 is -1000..1000 (2047 -> 1000 and so on).
    const Case cases[] = {
        {2047, -1000, 1000, CDrawCh::kTimeAcross, 0, 0},        // top
        {-2048, -1000, 1000, CDrawCh::kTimeAcross, 0, 199},     // bottom
        {2047, -1000, 3000, CDrawCh::kTimeAcross, 0, 100},      // half way
        {2047, -1000, 3000, CDrawCh::kTimeDown, 0, 100},
        {-2048, -1000, 1000, CDrawCh::kTimeDown, 0, 0},         // left edge
        {-2048, -1000, 1000, CDrawCh::kTimeDown, 1, 199},       // inverted: right edge
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> s(1000, c.digital);
        CDrawCh d;
        d.SetChanInfo(1, QString(), 0, 10000, 0);
        d.SetWindowLength(10000);
        d.SetSampling(-2048, 2047);
        d.SetPhysDigRange(-1000, 1000);
        d.SetDispRange(c.dispMin, c.dispMax);
        const QRect r(0, 0, 200, 200);
        Canvas canvas(200, 200);
        ASSERT_EQ(d.PrepareColumns(r, s.data(), 1000, c.direction), 1);
        ASSERT_EQ(d.DrawWave(&canvas.dc, r, c.direction, c.invert, 1, 1), 1);
        const int along = 100;
        bool found = false;
        for (int delta = -1; delta <= 1 && !found; ++delta) {
            const int pos = std::clamp(c.expectPos + delta, 0, 199);
            const QRgb px = c.direction == CDrawCh::kTimeAcross ? canvas.At(along, pos) : canvas.At(pos, along);
            found = qGray(px) < 100;
        }
        EXPECT_TRUE(found) << "digital " << c.digital << " direction " << c.direction << " invert " << c.invert;
    }
    CDrawCh d;
    d.SetSampling(0, 100);
    d.SetPhysDigRange(0, 100);
    EXPECT_DOUBLE_EQ(d.DigitalToPhysical(94), 94.0);
    d.SetSampling(0, 4095);
    d.SetPhysDigRange(-4, 4);
    EXPECT_NEAR(d.DigitalToPhysical(4095), 4.0, 1e-12);
    EXPECT_NEAR(d.DigitalToPhysical(0), -4.0, 1e-12);
}

// Tick positions: every step of FindFirstTimeTick, mapped onto the axis.
TEST(CDrawCh, TimeAxisTicksFillTheSharedGrid) {
    struct Case {
        uint64_t start;
        int64_t begin, length;
        int direction, reverse, divisions;
        QRect rect;
        std::vector<int> expect;
    };
    const uint64_t at2230 = FileTime(2026, 12, 5, 22, 30, 0);
    const uint64_t at2217 = FileTime(2026, 12, 5, 22, 17, 5);
    std::vector<int> every100;
    for (int x = 50; x <= 1250; x += 100) every100.push_back(x);
    std::vector<int> reversed;
    for (int y = 1010; y >= 10; y -= 100) reversed.push_back(y);
    // 22:17:05 .. 06:40:00 in ten divisions: 30-minute ticks from 22:30.
    const int64_t night = (8 * 3600 + 22 * 60 + 55) * 1000LL;
    std::vector<int> halfHours;
    for (int64_t t = 775000; t <= night; t += 1800000) halfHours.push_back(static_cast<int>(std::lround(100 + t * 3000.0 / night)));
    const Case cases[] = {
        {at2230, 0, 120000, CDrawCh::kHorizontal, 0, 10, QRect(50, 0, 1200, 20), every100},
        {at2230, 0, 100000, CDrawCh::kVertical, 1, 10, QRect(0, 10, 30, 1000), reversed},
        {at2217, 0, night, CDrawCh::kVertical, 0, 10, QRect(0, 100, 30, 3000), halfHours},
    };
    for (const Case& c : cases) {
        CDrawCh d;
        d.SetChanInfo(0, QString(), c.start, c.length, 0);
        d.SetTimeSpan(c.begin);
        d.SetWindowLength(c.length);
        d.SetXScaleParams(0, QStringLiteral("Arial"), 90, 0, 0, 0xFFFFFF, 4);
        QImage image(1400, 3200, QImage::Format_RGB32);
        QPainter painter(&image);
        platform::CDC dc(&painter);
        ASSERT_EQ(d.DrawTimeAxis(&dc, c.rect, c.rect, c.direction, c.reverse, 1, c.divisions, 1, 0, 1), 1);
        EXPECT_EQ(CDrawCh::GridPositions(), c.expect);
    }
    EXPECT_EQ(CDrawCh::ClockText(at2230, 3723000, true), QStringLiteral("23:32:03"));
    EXPECT_EQ(CDrawCh::ClockText(at2230, 2 * 3600000, false), QStringLiteral("00:30"));
}

TEST(CDrawCh, GridLinesAtTheSharedPositions) {
    CDrawCh::GridPositions() = {20, 60};
    CDrawCh d;
    Canvas canvas(100, 100);
    ASSERT_EQ(d.DrawGridLines(&canvas.dc, QRect(0, 0, 100, 100), 0, 1, 0x0000FF, 1), 1);  // red, vertical
    EXPECT_EQ(canvas.At(20, 50), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(60, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(40, 50), qRgb(255, 255, 255));
    ASSERT_EQ(d.DrawGridLines(&canvas.dc, QRect(0, 0, 100, 100), 0, 1, 0xFF0000, 0), 1);  // blue, horizontal
    EXPECT_EQ(canvas.At(5, 60), qRgb(0, 0, 255));
    EXPECT_EQ(d.DrawGridLines(&canvas.dc, QRect(), 0, 1, 0, 0), 0);
}

namespace {

MarkRecord Mark(int id, uint32_t colour, std::initializer_list<int> channels) {
    MarkRecord m;
    m.MarkID = id;
    m.Color = colour;
    int i = 0;
    for (int c : channels) m.ChanID[i++] = c;
    return m;
}

}  // namespace

// The events of a strip: types linked to its channel, and the global marks.
TEST(CDrawCh, LoadsTheEventsOfItsChannelAndTheGlobalMarks) {
    MarkSettings marks;
    marks.m_vecMarks = {Mark(1, 0x00A000, {0}), Mark(3, 0x808080, {0}), Mark(4, 0x0000FF, {1}),
                        Mark(6, 0xC07000, {4}), Mark(10, 0x0000C0, {1, 2, 3})};
    EventStore store;
    store.SyncTypes(marks);
    const EventRecord events[] = {
        {1, 1, 1000, 2000, 0},    {3, 0, 50000, 90000, 0},  // global
        {4, 1, 10000, 25000, 0},  {4, 1, 40000, 41000, 0},  {4, 1, 200000, 230000, 0},
        {6, 1, 12000, 30000, 88}, {10, 1, 10000, 25000, 0},
    };
    for (const EventRecord& e : events) ASSERT_TRUE(store.AddAnalysisEvent(e));
    struct Case {
        int kind;
        int64_t begin, end;
        int expectCount;
        int64_t expectLongest;
    };
    const Case cases[] = {
        {1, 0, 120000, 5, 15000},  // SleepBegin, ExceptionSeg, two apneas, the OSA
        {2, 0, 120000, 3, 15000},  // Thorax: the OSA and the two global marks
        {4, 0, 120000, 3, 18000},  // SpO2: the desaturation
        {4, 30000, 30000, 1, 18000},  // touching an event's end still loads it
        {1, 231000, 300000, 0, 0},
        {0, 0, 300000, 2, 0},     // the time axis: the global marks only
    };
    for (const Case& c : cases) {
        CDrawCh d;
        d.SetChanInfo(c.kind, QString(), 0, 300000, 0);
        ASSERT_EQ(d.LoadEvents(store, c.begin, c.end, nullptr, 1), 1);
        EXPECT_EQ(static_cast<int>(d.Events().size()), c.expectCount) << "kind " << c.kind << " from " << c.begin;
        EXPECT_EQ(d.GetMaxEventDuration(), c.expectLongest) << "kind " << c.kind;
    }
    CDrawCh d;
    d.SetChanInfo(1, QString(), 0, 300000, 0);
    d.LoadEvents(store, 0, 300000, store.FindType(4), 0);
    EXPECT_EQ(d.Events().size(), 3u);
    EXPECT_EQ(d.GetMaxEventDuration(), 0);  // not asked for
}

// Bars go from the begin to the end of the event on the window, in the
// colour of the mark list; the shortest event still shows a pixel.
TEST(CDrawCh, EventBarsSitAtTheirTimes) {
    MarkSettings marks;
    marks.m_vecMarks = {Mark(4, 0x0000FF, {1}), Mark(3, 0x00FF00, {0})};
    EventStore store;
    store.SyncTypes(marks);
    ASSERT_TRUE(store.AddAnalysisEvent({4, 1, 20000, 30000, 0}));  // 20..30 s
    ASSERT_TRUE(store.AddAnalysisEvent({4, 1, 70000, 70010, 0}));  // 10 ms
    ASSERT_TRUE(store.AddAnalysisEvent({3, 0, 90000, 95000, 0}));  // global
    CDrawCh d;
    d.SetChanInfo(1, QString(), 0, 100000, 0);
    d.SetTimeSpan(10000);
    d.SetWindowLength(100000);  // 10 .. 110 s over 400 px: 4 px a second
    ASSERT_EQ(d.LoadEvents(store, 10000, 110000, nullptr, 0), 1);
    Canvas canvas(400, 100);
    const QRect rect(0, 0, 400, 100);
    ASSERT_EQ(d.DrawEvents(&canvas.dc, rect, marks, 255, CDrawCh::kTimeAcross, 0, 0), 1);
    EXPECT_EQ(canvas.At(39, 50), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.At(40, 50), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(79, 50), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(81, 50), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.At(240, 99), qRgb(255, 0, 0));  // the 10 ms event
    EXPECT_EQ(canvas.At(330, 0), qRgb(0, 255, 0));   // the global mark
    // Leaving the global kinds out.
    Canvas other(400, 100);
    d.DrawEvents(&other.dc, rect, marks, 255, CDrawCh::kTimeAcross, 0, 1);
    EXPECT_EQ(other.At(330, 50), qRgb(255, 255, 255));
    // Time running down the rectangle: bars across the whole width.
    Canvas down(100, 400);
    d.DrawEvents(&down.dc, QRect(0, 0, 100, 400), marks, 255, CDrawCh::kTimeDown, 0, 0);
    EXPECT_EQ(down.At(0, 60), qRgb(255, 0, 0));
    EXPECT_EQ(down.At(99, 60), qRgb(255, 0, 0));
    EXPECT_EQ(down.At(50, 90), qRgb(255, 255, 255));
}

// A whole night of bars: a screen may paint them as one image, a recording
// keeps each bar; replayed at its own scale the pixels are the same, the
// overlaps of different types included. The events come in time order
// whatever type they are of.
TEST(CDrawCh, AScreenShowsANightOfBarsAsARecordingReplaysThem) {
    MarkSettings marks;
    marks.m_vecMarks = {Mark(4, 0x0000FF, {1}), Mark(5, 0x00C000, {1}), Mark(3, 0x808000, {0})};
    EventStore store;
    store.SyncTypes(marks);
    uint32_t x = 11;
    for (int k = 0; k < 600; ++k) {
        x = x * 1664525u + 1013904223u;
        const int begin = static_cast<int>(x % 28800000u);
        const int length = 2000 + static_cast<int>((x >> 8) % 60000u);
        ASSERT_TRUE(store.AddAnalysisEvent({k % 3 == 2 ? 3 : 4 + k % 2, 1, begin, begin + length, 0}));
    }
    CDrawCh d;
    d.SetChanInfo(1, QString(), 0, 28800000, 0);
    d.SetTimeSpan(0);
    d.SetWindowLength(28800000);
    d.SetColors(0, 0xF0F0F0, 0xC0C0C0);
    ASSERT_EQ(d.LoadEvents(store, 0, 28800000, nullptr, 0), 1);
    ASSERT_EQ(d.Events().size(), 600u);
    EXPECT_TRUE(std::is_sorted(d.Events().begin(), d.Events().end(),
                               [](const auto& a, const auto& b) { return a.begin < b.begin; }));
    struct Case {
        QRect rect;
        int alpha;
        bool premix;
    };
    const Case cases[] = {
        {QRect(13, 7, 400, 60), 0x50, true},   // the screen's bars over a strip
        {QRect(13, 62, 400, 5), 255, false},   // and along its foot
        {QRect(13, 7, 400, 60), 0x50, false},  // blended bars stay bars
    };
    for (const Case& c : cases) {
        d.SetEventPremix(c.premix);
        // Premixed bars go on their plain background, the others over stripes.
        auto beneath = [&c](QPainter& p) {
            for (int y = 0; y < 80; y += 4) p.fillRect(QRect(0, y, 430, 2), QColor(200, 230, 200));
            if (c.premix) p.fillRect(c.rect, QColor(0xF0, 0xF0, 0xF0));
        };
        QImage screen(430, 80, QImage::Format_RGB32);
        screen.fill(Qt::white);
        {
            QPainter p(&screen);
            beneath(p);
            platform::CDC dc(&p);
            ASSERT_EQ(d.DrawEvents(&dc, c.rect, marks, c.alpha, CDrawCh::kTimeAcross, CDrawCh::kNoLabel, 0), 1);
        }
        QPicture recording;
        {
            QPainter p(&recording);
            platform::CDC dc(&p);
            ASSERT_EQ(d.DrawEvents(&dc, c.rect, marks, c.alpha, CDrawCh::kTimeAcross, CDrawCh::kNoLabel, 0), 1);
        }
        QImage replayed(430, 80, QImage::Format_RGB32);
        replayed.fill(Qt::white);
        {
            QPainter p(&replayed);
            beneath(p);
            p.drawPicture(0, 0, recording);
        }
        QImage bare(430, 80, QImage::Format_RGB32);
        bare.fill(Qt::white);
        {
            QPainter p(&bare);
            beneath(p);
        }
        int differing = 0, barred = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 430; ++x) {
                differing += screen.pixel(x, y) != replayed.pixel(x, y);
                barred += screen.pixel(x, y) != bare.pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << c.rect.height() << " " << c.alpha;
        EXPECT_GT(barred, c.rect.width() * c.rect.height() / 2) << c.rect.height() << " " << c.alpha;
    }
}

TEST(CDrawCh, ValueAxisDrawsWithinItsRectangle) {
    CDrawCh d;
    d.SetDispRange(50, 100);
    d.SetYScaleParams(5, 10, 0, 0, QStringLiteral("Arial"), 90, 0, 0, 0xFFFFFF, 4);
    Canvas canvas(60, 200);
    const QRect r(0, 0, 60, 200);
    const QRect span = r.adjusted(0, 2, 0, -2);
    ASSERT_EQ(d.DrawValueAxis(&canvas.dc, r, span, 1, 1, 1, 0), 1);
    // Tick marks at the six segment bounds (100 at the top, 50 at the bottom).
    for (int k = 0; k <= 5; ++k) {
        const int y = static_cast<int>(std::lround(2 + 195.0 - k * 39.0));
        EXPECT_LT(qGray(canvas.At(57, y)), 128) << k;
    }
    d.SetDispRange(1, 1);
    EXPECT_EQ(d.DrawValueAxis(&canvas.dc, r, r, 1, 1, 1, 0), 0);
}
