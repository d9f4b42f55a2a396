#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <complex>
#include <limits>

#include "analysis/case_processor.h"
#include "analysis/channel_filter.h"
#include "tests/app/settings_set_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Amplitude and phase of one frequency in x[from, to), by correlation over a
// whole number of its periods.
std::complex<double> Component(const std::vector<double>& x, double fs, double hz, size_t from, size_t to) {
    std::complex<double> acc = 0;
    for (size_t i = from; i < to; ++i) acc += x[i] * std::polar(1.0, -2 * M_PI * hz * static_cast<double>(i) / fs);
    return acc * 2.0 / static_cast<double>(to - from);
}

double Db(double ratio) { return 20 * std::log10(ratio); }

struct Tone {
    double hz;
    double amplitude;
};

std::vector<double> Mix(const std::vector<Tone>& tones, double fs, size_t n, double offset) {
    std::vector<double> x(n, offset);
    for (size_t i = 0; i < n; ++i)
        for (const Tone& t : tones) x[i] += t.amplitude * std::cos(2 * M_PI * t.hz * static_cast<double>(i) / fs + 0.4);
    return x;
}

}  // namespace

TEST(ChannelFilter, RemovesDriftAndHumButKeepsBreathingInPhase) {
    struct Case {
        const char* name;
        double fs;
        ChannelFilterSettings settings;
    } cases[] = {
        {"flow 100 Hz, 0.1-5 Hz", 100, {0.1, 5.0, 0, 50.0, {}, {}}},
        {"effort 200 Hz, 0.1 Hz high-pass, 50 Hz notch", 200, {0.1, 0.0, 1, 50.0, {}, {}}},
        {"notch and both cut-offs", 250, {0.1, 8.0, 1, 50.0, {}, {}}},
    };
    for (const auto& c : cases) {
        const ChannelFilter f = ChannelFilter::Design(c.settings, c.fs);
        ASSERT_FALSE(f.IsPassThrough()) << c.name;
        const size_t n = static_cast<size_t>(600 * c.fs);
        const std::vector<Tone> tones = {{0.3, 2000}, {0.05, 3000}, {50.0, 1000}};
        std::vector<double> x = Mix(tones, c.fs, n, 500.0);
        const std::vector<double> in = x;
        ASSERT_TRUE(f.Apply(x));
        const size_t from = static_cast<size_t>(100 * c.fs), to = static_cast<size_t>(500 * c.fs);

        const auto breathIn = Component(in, c.fs, 0.3, from, to), breathOut = Component(x, c.fs, 0.3, from, to);
        EXPECT_LT(std::fabs(Db(std::abs(breathOut) / std::abs(breathIn))), 1.0) << c.name;
        EXPECT_LT(std::fabs(std::arg(breathOut / breathIn)), 0.01) << c.name;  // radians: no delay
        for (double hz : {0.05, 50.0}) {
            const double ratio = std::abs(Component(x, c.fs, hz, from, to)) / std::abs(Component(in, c.fs, hz, from, to));
            EXPECT_LT(Db(ratio), -20.0) << c.name << " at " << hz << " Hz";
        }
        // The one-pass response agrees: zero phase squares it.
        EXPECT_LT(Db(f.Magnitude(0.05) * f.Magnitude(0.05)), -20.0) << c.name;
        EXPECT_GT(Db(f.Magnitude(0.3) * f.Magnitude(0.3)), -1.0) << c.name;
    }
}

TEST(ChannelFilter, CutOffsOutsideTheBandFilterNothing) {
    struct Case {
        const char* name;
        ChannelFilterSettings settings;
        double fs;
    } cases[] = {
        {"both zero", {0.0, 0.0, 0, 50.0, {}, {}}, 100},
        {"at Nyquist", {50.0, 60.0, 1, 50.0, {}, {}}, 100},
        {"notch above Nyquist", {0.0, 0.0, 1, 50.0, {}, {}}, 25},
        {"no sample rate", {0.1, 5.0, 0, 50.0, {}, {}}, 0},
    };
    for (const auto& c : cases) EXPECT_TRUE(ChannelFilter::Design(c.settings, c.fs).IsPassThrough()) << c.name;
    // One side out of range still filters the other.
    EXPECT_EQ(ChannelFilter::Design({0.0, 5.0, 0, 50.0, {}, {}}, 100).Stages().size(), 1u);
}

TEST(ChannelFilter, ConfiguredCoefficientsWinAndRunBothWays) {
    ChannelFilterSettings s{0.1, 5.0, 1, 50.0, {0.5, 0.5}, {1.0, 0.0}};
    const ChannelFilter f = ChannelFilter::Design(s, 100);
    ASSERT_EQ(f.Stages().size(), 1u);
    // A two-tap average forward and backward spreads an impulse symmetrically.
    std::vector<double> x(41, 0.0);
    x[20] = 100.0;
    ASSERT_TRUE(f.Apply(x));
    EXPECT_NEAR(x[20], 50.0, 1e-9);
    EXPECT_NEAR(x[19], 25.0, 1e-9);
    EXPECT_NEAR(x[21], 25.0, 1e-9);
    EXPECT_NEAR(x[10], 0.0, 1e-9);
}

TEST(ChannelFilter, SaturatesInsteadOfWrapping) {
    std::vector<double> x = {40000.0, -40000.0, 32766.6, -32768.4, 1.5, -1.5, 0.49};
    std::vector<int16_t> out(x.size());
    ChannelFilter::ToInt16(x, out.data());
    EXPECT_EQ(out, (std::vector<int16_t>{32767, -32768, 32767, -32768, 2, -2, 0}));

    // The span form gives what the sample form gives, at the rails, the ties and beyond.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> edges = {std::nan(""), inf,      -inf,     32767.0, 32766.5, 32766.49, -32768.0,
                                       -32767.5,     -32768.6, 0.5,      -0.5,    -0.0,    0.0,      2.5,
                                       -2.5,         1e300,    -1e300,   7.49999, -7.5000001};
    // Each value at every place of the wider steps the span form takes.
    for (size_t shift = 0; shift < 8; ++shift) {
        std::vector<double> in(shift, 3.0);
        for (int copy = 0; copy < 3; ++copy) in.insert(in.end(), edges.begin(), edges.end());
        std::vector<int16_t> span(in.size());
        ChannelFilter::SaturateSpan(in.data(), in.size(), span.data());
        for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(span[i], ChannelFilter::Saturate(in[i])) << in[i] << " at " << i;
    }
}

TEST(ChannelFilter, TrendChannelsAreRecognised) {
    for (const char* name : {"SpO2", "spo2", " Pulse ", "Pos", "Body Pos", "Position"})
        EXPECT_TRUE(IsTrendChannel(name)) << name;
    for (const char* name : {"Flow", "Thorax", "Abdomen", "Snore", "Pleth", "Ecg"})
        EXPECT_FALSE(IsTrendChannel(name)) << name;
}

TEST(ChannelFilter, FileFilteringIsWholeOrNothing) {
    vtest::TempDir dir;
    const QString raw = dir.file("Flow.raw"), flt = dir.file("Flow.flt");
    std::vector<int16_t> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(1000 + (i % 100 < 50 ? 300 : -300));
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(samples.data()), 6000);
    }
    const ChannelFilter f = ChannelFilter::Design({0.1, 5.0, 0, 50.0, {}, {}}, 100);
    std::atomic<int> cancel{1};
    QString error;
    EXPECT_EQ(FilterChannelFile(raw, flt, f, &cancel, &error), -1);
    EXPECT_FALSE(QFile::exists(flt));
    cancel = 0;
    ASSERT_EQ(FilterChannelFile(raw, flt, f, &cancel, &error), 1) << error.toStdString();
    EXPECT_EQ(QFile(flt).size(), 6000);
    EXPECT_FALSE(QFile::exists(flt + ".part"));
    EXPECT_EQ(FilterChannelFile(dir.file("none.raw"), flt, f, &cancel, &error), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(ChannelFilter, SectionsAgreeWithTheirProductOverHoursOfSignal) {
    // The designed sections against the same sections multiplied out into one
    // fourth-order stage (run on the general path) over hours of signal.
    const ChannelFilter blocks = ChannelFilter::Design({0.1, 5.0, 0, 50.0, {}, {}}, 100);
    ASSERT_EQ(blocks.Stages().size(), 2u);
    const auto& s0 = blocks.Stages()[0];
    const auto& s1 = blocks.Stages()[1];
    auto multiply = [](const std::vector<double>& p, const std::vector<double>& q) {
        std::vector<double> r(p.size() + q.size() - 1, 0.0);
        for (size_t i = 0; i < p.size(); ++i)
            for (size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
        return r;
    };
    const ChannelFilter serial =
        ChannelFilter::Design({0, 0, 0, 50.0, multiply(s0.b, s1.b), multiply(s0.a, s1.a)}, 100);
    ASSERT_EQ(serial.Stages().size(), 1u);

    const size_t n = 1200000;  // over three hours at 100 Hz
    std::vector<int16_t> a(n);
    uint32_t seed = 7;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        a[i] = static_cast<int16_t>(2000 * std::sin(2 * M_PI * 0.3 * i / 100.0) + 3000 * std::sin(2 * M_PI * 0.01 * i / 100.0) +
                                    static_cast<int>(seed >> 22) - 512);
    }
    std::vector<int16_t> b = a;
    ASSERT_TRUE(blocks.ApplyToSamples(a.data(), n));
    ASSERT_TRUE(serial.ApplyToSamples(b.data(), n));
    // The two pad their ends differently.
    size_t differ = 0;
    for (size_t i = 5000; i < n - 5000; ++i) {
        ASSERT_LE(std::abs(a[i] - b[i]), 1) << i;
        differ += a[i] != b[i];
    }
    EXPECT_LT(differ, n / 1000);  // only rounding ties may fall the other way
}

TEST(ChannelFilter, BlocksAgreeWithTheWholeChannelOverHoursOfSignal) {
    // Hours of breathing, drift, hum and noise, driven into both rails for a
    // minute and starting and ending far off zero: the blocks, each filtered
    // with its overlap, against one pass over the whole channel.
    struct Case {
        const char* name;
        ChannelFilterSettings settings;
        double rate;
    };
    const Case cases[] = {
        {"flow", {0.1, 5.0, 0, 50.0, {}, {}}, 200},
        {"snore", {10.0, 45.0, 1, 50.0, {}, {}}, 200},
        {"slow high-pass", {0.05, 0, 0, 50.0, {}, {}}, 100},
        {"notch only", {0, 0, 1, 50.0, {}, {}}, 256},
        {"own coefficients", {0, 0, 0, 50.0, {0.2, 0.2}, {1.0, -0.6}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelFilter f = ChannelFilter::Design(c.settings, c.rate);
        ASSERT_GT(f.SettleLength(), 0u);
        const size_t n = static_cast<size_t>(3 * 3600 * c.rate);
        std::vector<int16_t> raw(n);
        uint32_t seed = 11;
        for (size_t i = 0; i < n; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / c.rate;
            double v = 9000 + 4000 * std::sin(2 * M_PI * 0.25 * t) + 6000 * std::sin(2 * M_PI * 0.004 * t) +
                       800 * std::sin(2 * M_PI * 50 * t) + static_cast<int>(seed >> 21) - 1024;
            if (t > 3600 && t < 3660) v *= 6;  // saturated both ways
            raw[i] = ChannelFilter::Saturate(v);
        }
        std::vector<double> whole(raw.begin(), raw.end());
        const std::vector<double> in = whole;
        ASSERT_TRUE(f.Apply(whole));
        const auto blocks = f.Blocks(n);
        ASSERT_GT(blocks.size(), 2u);
        EXPECT_EQ(blocks.front().first, 0u);
        EXPECT_EQ(blocks.back().second, n);
        std::vector<double> cut(n, 1e9);
        for (size_t b = 0; b < blocks.size(); ++b) {
            if (b > 0) {
                ASSERT_EQ(blocks[b].first, blocks[b - 1].second);
            }
            ASSERT_TRUE(f.FilterBlock(in.data(), n, blocks[b].first, blocks[b].second, cut.data() + blocks[b].first));
        }
        double worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < n; ++i)
            if (std::fabs(cut[i] - whole[i]) > worst) worst = std::fabs(cut[i] - whole[i]), at = i;
        EXPECT_LT(worst, 0.01) << "at sample " << at;

        // The 16-bit path, saturation included: at most one unit, from ties.
        std::vector<int16_t> a = raw, b(n);
        ASSERT_TRUE(f.ApplyToSamples(a.data(), n));
        for (const auto& [begin, end] : blocks) ASSERT_TRUE(f.FilterBlock(raw.data(), n, begin, end, b.data() + begin));
        for (size_t i = 0; i < n; ++i) ASSERT_LE(std::abs(a[i] - b[i]), 1) << i;
    }
}

TEST(ChannelFilter, FileFilteringInBlocksMatchesTheWholeChannel) {
    vtest::TempDir dir;
    const QString raw = dir.file("Flow.raw"), flt = dir.file("Flow.flt");
    const size_t n = 2 * 3600 * 100;
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i)
        samples[i] = static_cast<int16_t>(500 + 3000 * std::sin(2 * M_PI * 0.2 * static_cast<double>(i) / 100) +
                                          static_cast<double>(i % 997) - 498);
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(n * 2));
    }
    const ChannelFilter f = ChannelFilter::Design({0.1, 5.0, 0, 50.0, {}, {}}, 100);
    ChannelFileFilter file;
    QString error;
    ASSERT_TRUE(file.Open(raw, flt, f, &error)) << error.toStdString();
    ASSERT_GT(file.BlockCount(), 1u);
    // Blocks out of order, as a pool would run them.
    for (size_t i = file.BlockCount(); i-- > 0;) ASSERT_EQ(file.RunBlock(i, nullptr, &error), 1);
    EXPECT_FALSE(QFile::exists(flt));
    ASSERT_EQ(file.Finish(true, &error), 1) << error.toStdString();
    QFile out(flt);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    ASSERT_EQ(out.size(), static_cast<qint64>(n * 2));
    std::vector<int16_t> got(n);
    out.read(reinterpret_cast<char*>(got.data()), static_cast<qint64>(n * 2));
    ASSERT_TRUE(f.ApplyToSamples(samples.data(), n));
    for (size_t i = 0; i < n; ++i) ASSERT_LE(std::abs(got[i] - samples[i]), 1) << i;
    EXPECT_FALSE(QFile::exists(flt + ".part"));
}

using FilterRateTest = ProgramFolderTest;

TEST_F(FilterRateTest, CoefficientsServeOnlyTheRateTheyWereMadeFor) {
    g_strProject = QStringLiteral("TX46");
    SetupSettingsSet(Config());
    // Opening a QEL310 case on the TX46 list gives Flow the recording's rate.
    std::vector<ChannelInfo> recorded(1);
    recorded[0].Name = QStringLiteral("Flow");
    recorded[0].Samples = 200;
    g_pSettingsSet->m_ChannelList.UpdateChannelSettings(recorded, Config());
    g_pSettingsSet->m_ChannelList.ReadChannelSettings(Config());

    ChannelFilterSettings s;
    ASSERT_TRUE(SettingsSetChannelFilter(QStringLiteral("Flow"), 200, &s));
    EXPECT_TRUE(s.numerator.empty()) << "coefficients made for 100 samples a second";
    EXPECT_EQ(s.LFCutoff, 0.1);
    EXPECT_EQ(s.HFCutoff, 5.0);
    ASSERT_TRUE(SettingsSetChannelFilter(QStringLiteral("Thorax"), 25, &s));
    EXPECT_EQ(s.numerator.size(), 5u);
    ASSERT_TRUE(SettingsSetChannelFilter(QStringLiteral("Abdomen"), 25, &s));
    EXPECT_EQ(s.numerator.size(), 5u);
}

// One processing reads the configuration once for all its channels, and
// finds for each what a lookup of that channel alone finds.
TEST_F(FilterRateTest, OneReadOfTheConfigurationServesEveryChannel) {
    g_strProject = QStringLiteral("TX46");
    SetupSettingsSet(Config());
    const ChannelFilterLookup once = SettingsSetChannelFilters();
    struct Row {
        const char* name;
        double rate;
    } rows[] = {{"Flow", 100}, {"Flow", 200}, {"Thorax", 25}, {"Abdomen", 25}, {"Nothing", 100}};
    for (const Row& r : rows) {
        ChannelFilterSettings alone, shared;
        const bool a = SettingsSetChannelFilter(QString::fromLatin1(r.name), r.rate, &alone);
        EXPECT_EQ(once(QString::fromLatin1(r.name), r.rate, &shared), a) << r.name;
        if (!a) continue;
        EXPECT_EQ(shared.numerator, alone.numerator) << r.name << " " << r.rate;
        EXPECT_EQ(shared.denominator, alone.denominator) << r.name << " " << r.rate;
        EXPECT_EQ(shared.LFCutoff, alone.LFCutoff) << r.name;
        EXPECT_EQ(shared.HFCutoff, alone.HFCutoff) << r.name;
    }
    // Read once: a change of the file after the first channel is not seen.
    ChannelFilterSettings s;
    ASSERT_TRUE(once(QStringLiteral("Thorax"), 25, &s));
    ASSERT_TRUE(QFile::remove(Config()));
    ASSERT_TRUE(once(QStringLiteral("Abdomen"), 25, &s));
    EXPECT_EQ(s.numerator.size(), 5u);
}

// Two blocks filtered side by side come out exactly as each alone, whatever
// their lengths and whether they reach an end of the channel; a file's blocks
// run in pairs, or four at a time in any order, give the file the blocks give
// one by one.
TEST(ChannelFilter, BlocksSideBySideGiveWhatEachGivesAlone) {
    struct Case {
        const char* name;
        ChannelFilterSettings settings;
        double rate;
    } cases[] = {
        {"flow", {0.1, 5.0, 0, 50.0, {}, {}}, 100},
        {"snore with notch", {10.0, 45.0, 1, 50.0, {}, {}}, 200},
        {"three sections", {0.3, 35.0, 1, 50.0, {}, {}}, 250},
        {"own coefficients", {0, 0, 0, 50.0, {0.2, 0.2}, {1.0, -0.6}}, 100},
        {"pass-through", {0, 0, 0, 50.0, {}, {}}, 100},
    };
    for (const Case& c : cases) {
        const ChannelFilter f = ChannelFilter::Design(c.settings, c.rate);
        const size_t n = static_cast<size_t>(1.2 * 3600 * c.rate) + 777;
        std::vector<int16_t> raw(n);
        uint32_t z = 99;
        for (size_t i = 0; i < n; ++i) {
            z = z * 1664525u + 1013904223u;
            const double t = static_cast<double>(i) / c.rate;
            raw[i] = ChannelFilter::Saturate(4000 + 9000 * std::sin(2 * M_PI * 0.3 * t) + static_cast<int>(z >> 22) - 512.0);
        }
        const auto blocks = f.Blocks(n);
        std::vector<std::vector<int16_t>> alone;
        for (const auto& [begin, end] : blocks) {
            alone.emplace_back(end - begin);
            ASSERT_TRUE(f.FilterBlock(raw.data(), 0, n, begin, end, alone.back().data())) << c.name;
        }
        const size_t last = blocks.size() - 1;
        const std::pair<size_t, size_t> pairs[] = {{0, 1}, {last, 0}, {1, last}, {last / 2, last / 2 + 1}};
        for (const auto& [i, j] : pairs) {
            if (i == j || j > last) continue;
            std::vector<int16_t> a(blocks[i].second - blocks[i].first), b(blocks[j].second - blocks[j].first);
            const ChannelFilter::Block x{raw.data(), 0, blocks[i].first, blocks[i].second, a.data()};
            const ChannelFilter::Block y{raw.data(), 0, blocks[j].first, blocks[j].second, b.data()};
            ASSERT_TRUE(f.FilterBlockPair(x, y, n)) << c.name;
            EXPECT_EQ(a, alone[i]) << c.name << " block " << i << " beside " << j;
            EXPECT_EQ(b, alone[j]) << c.name << " block " << j << " beside " << i;
        }
    }

    vtest::TempDir dir;
    const QString raw = dir.file("Flow.raw"), single = dir.file("one.flt"), paired = dir.file("two.flt"),
                  fours = dir.file("four.flt");
    const size_t n = 3 * 3600 * 50 + 123;
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(3000 * std::sin(0.01 * static_cast<double>(i)) + (i % 89));
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(n * 2));
    }
    const ChannelFilter f = ChannelFilter::Design({0.1, 5.0, 0, 50.0, {}, {}}, 50);
    ChannelFileFilter one, two, four;
    QString error;
    ASSERT_TRUE(one.Open(raw, single, f, &error));
    ASSERT_TRUE(two.Open(raw, paired, f, &error));
    ASSERT_TRUE(four.Open(raw, fours, f, &error));
    ASSERT_GT(two.BlockCount(), 5u);
    for (size_t i = 0; i < four.BlockCount(); i += 4) {
        const size_t group[4] = {i + 3, i, i + 2, i + 1};
        ASSERT_EQ(four.RunBlocks(group, std::min<size_t>(4, four.BlockCount() - i), nullptr, &error), 1);
    }
    ASSERT_EQ(four.Finish(true, &error), 1);
    for (size_t i = 0; i < one.BlockCount(); ++i) ASSERT_EQ(one.RunBlock(i, nullptr, &error), 1);
    for (size_t i = 0; i < two.BlockCount(); i += 2)
        ASSERT_EQ(i + 1 < two.BlockCount() ? two.RunBlockPair(i + 1, i, nullptr, &error) : two.RunBlock(i, nullptr, &error), 1);
    ASSERT_EQ(one.Finish(true, &error), 1);
    ASSERT_EQ(two.Finish(true, &error), 1);
    QFile a(single), b(paired), d(fours);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && d.open(QIODevice::ReadOnly));
    const QByteArray alone = a.readAll();
    EXPECT_EQ(b.readAll(), alone);
    EXPECT_EQ(d.readAll(), alone);
}

// The file filter takes and gives its samples a piece at a time: the file
// holds exactly what the blocks give in memory, alone or two side by side.
TEST(ChannelFilter, FileBlocksHoldWhatTheBlocksGiveInMemory) {
    struct Case {
        const char* name;
        ChannelFilterSettings settings;
        double rate;
        size_t n;
    } cases[] = {
        {"flow", {0.1, 5.0, 0, 50.0, {}, {}}, 100, 1234567},
        {"snore with notch", {10.0, 45.0, 1, 50.0, {}, {}}, 200, 800001},
        {"own coefficients", {0, 0, 0, 50.0, {0.2, 0.2}, {1.0, -0.6}}, 100, 900000},
        {"pass-through", {0, 0, 0, 50.0, {}, {}}, 100, 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelFilter f = ChannelFilter::Design(c.settings, c.rate);
        std::vector<int16_t> raw(c.n);
        uint32_t z = 7;
        for (size_t i = 0; i < c.n; ++i) {
            z = z * 1664525u + 1013904223u;
            raw[i] = ChannelFilter::Saturate(3000 + 12000 * std::sin(0.002 * static_cast<double>(i)) + static_cast<int>(z >> 20) - 2048.0);
        }
        const auto blocks = f.Blocks(c.n);
        ASSERT_GT(blocks.size(), 2u);
        std::vector<int16_t> expected(c.n);
        for (const auto& [begin, end] : blocks)
            ASSERT_TRUE(f.FilterBlock(raw.data(), 0, c.n, begin, end, expected.data() + begin));
        vtest::TempDir dir;
        for (const bool paired : {false, true}) {
            const QString flt = dir.file(paired ? "two.flt" : "one.flt");
            ChannelFileFilter file;
            QString error;
            const auto source = [&raw](size_t from, size_t to, int16_t* out) {
                std::copy(raw.begin() + static_cast<ptrdiff_t>(from), raw.begin() + static_cast<ptrdiff_t>(to), out);
                return true;
            };
            ASSERT_TRUE(file.Open(source, c.n, flt, f, &error)) << error.toStdString();
            for (size_t i = file.BlockCount(); i-- > 0;) {
                if (paired && i > 0) {
                    ASSERT_EQ(file.RunBlockPair(i, i - 1, nullptr, &error), 1) << error.toStdString();
                    --i;
                } else {
                    ASSERT_EQ(file.RunBlock(i, nullptr, &error), 1) << error.toStdString();
                }
            }
            ASSERT_EQ(file.Finish(true, &error), 1) << error.toStdString();
            QFile out(flt);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            const QByteArray bytes = out.readAll();
            ASSERT_EQ(bytes.size(), static_cast<qint64>(c.n * 2));
            EXPECT_EQ(std::memcmp(bytes.constData(), expected.data(), c.n * 2), 0) << (paired ? "paired" : "alone");
        }
    }
}

// A source that fails or a cancel ends the block with its reason, and the
// file is not put in place.
TEST(ChannelFilter, FileBlocksTellAMissingSourceAndACancel) {
    const ChannelFilter f = ChannelFilter::Design({0.1, 5.0, 0, 50.0, {}, {}}, 100);
    const size_t n = 600000;
    vtest::TempDir dir;
    ChannelFileFilter file;
    QString error;
    ASSERT_TRUE(file.Open([](size_t from, size_t, int16_t* out) { return from < 100000 && (*out = 1, true); }, n,
                          dir.file("a.flt"), f, &error));
    ASSERT_GT(file.BlockCount(), 2u);
    EXPECT_EQ(file.RunBlock(file.BlockCount() - 1, nullptr, &error), 0);
    EXPECT_TRUE(error.contains("not at hand")) << error.toStdString();
    const std::atomic<int> cancel{1};
    ChannelFileFilter other;
    ASSERT_TRUE(other.Open([](size_t, size_t, int16_t*) { return true; }, n, dir.file("b.flt"), f, &error));
    EXPECT_EQ(other.RunBlockPair(0, 1, &cancel, &error), -1);
    EXPECT_EQ(file.Finish(false, &error), -1);
    EXPECT_FALSE(QFile::exists(dir.file("a.flt")));
}
