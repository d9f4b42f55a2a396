#pragma once

// Shared pieces of the importer tests: settings built from a synthetic night,
// a message recorder, the patient header block, and the sample-exact check of
// an imported recording through our reader and through EDFlib.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <edflib.h>
#include <set>
#include <vector>

#include "cases/edf_file.h"
#include "cases/import_data.h"
#include "tools/fixtures/fixtures.h"

namespace itest {

// Channel settings and display styles as the settings set would give them.
class Settings : public ImportSettings {
public:
    std::vector<ImportChannel> channels;
    QStringList styles;

    std::vector<ImportChannel> Channels() const override { return channels; }
    int GetChannelIdByName(const QString& name) const override {
        for (int i = 0; i < styles.size(); ++i)
            if (styles[i].compare(name, Qt::CaseInsensitive) == 0) return i + 1;
        return -1;
    }

    static Settings ForNight(const fixtures::Night& night) {
        Settings s;
        for (const auto& c : night.channels) {
            ImportChannel ic;
            ic.Name = c.plan.label;
            ic.TransducerType = QStringLiteral("sensor");
            ic.PysiDim = c.plan.unit;
            ic.PhysiMin = c.plan.physMin;
            ic.PhysiMax = c.plan.physMax;
            ic.DigiMin = c.plan.digMin;
            ic.DigiMax = c.plan.digMax;
            ic.Samples = c.plan.rate;
            s.channels.push_back(ic);
            s.styles << (c.plan.label == QLatin1String("PR") ? QStringLiteral("Pulse") : c.plan.label);
        }
        return s;
    }
};

// Installs settings and a message recorder for one test, removes them after.
class Scope {
public:
    explicit Scope(const Settings* settings) {
        m_oldSettings = SetImportSettings(settings);
        m_oldSink = SetImportMessageSink([this](const ImportMessage& m) { messages.push_back(m); });
        SetRecorderSettleTime(0);
    }
    ~Scope() {
        SetImportSettings(m_oldSettings);
        SetImportMessageSink(m_oldSink);
        SetRecorderSettleTime(200);
    }
    bool Shown(const QString& textOrKey) const {
        for (const auto& m : messages)
            if (m.text == textOrKey || m.key == textOrKey) return true;
        return false;
    }
    std::vector<ImportMessage> messages;

private:
    const ImportSettings* m_oldSettings;
    ImportMessageSink m_oldSink;
};

// The 256-byte block the import run hands over: patient fields and start.
inline QByteArray HeaderBlock() {
    QByteArray b(256, ' ');
    const QByteArray name = "DOE JOHN";
    b.replace(8, name.size(), name);
    b.replace(48, 8, "19610423");
    b.replace(56, 4, "065M");
    b.replace(60, 5, "P0001");
    b.replace(68, 6, "176084");
    b.replace(168, 8, "05.12.26");
    b.replace(176, 8, "22.30.00");
    return b;
}

struct Expected {
    QString label;
    const fixtures::Channel* channel;
};

// Every signal of the recording, in order, equals its channel sample for sample.
inline void ExpectSampleExact(const QString& path, const std::vector<Expected>& expected, int64_t records,
                              int recordSeconds = 1) {
    CEdfFile edf;
    ASSERT_EQ(edf.Open(path), 1) << path.toStdString();
    EXPECT_EQ(edf.CheckLayout(), QString());
    const EDF_HEAD& h = edf.Header();
    ASSERT_EQ(h.SignalCount(), int(expected.size()));
    ASSERT_EQ(h.RecordCount(), records);
    ASSERT_EQ(h.RecordDuration(), recordSeconds);
    std::vector<std::vector<char>> buffers(expected.size());
    std::vector<char*> ptrs;
    for (size_t s = 0; s < expected.size(); ++s) {
        EXPECT_EQ(h.GetSignalLabel(int(s)).trimmed(), expected[s].label);
        EXPECT_EQ(h.SamplesPerRecord(int(s)), int64_t(expected[s].channel->plan.rate) * recordSeconds);
        buffers[s].resize(size_t(2 * h.SamplesPerRecord(int(s))));
        ptrs.push_back(buffers[s].data());
    }
    int mismatches = 0;
    for (int64_t r = 0; r < records && mismatches < 5; ++r) {
        ASSERT_EQ(edf.ReadRecord(r, ptrs.data()), 0);
        for (size_t s = 0; s < expected.size(); ++s) {
            const int n = int(h.SamplesPerRecord(int(s)));
            const auto& digital = expected[s].channel->digital;
            for (int k = 0; k < n; ++k) {
                const auto* p = reinterpret_cast<const unsigned char*>(ptrs[s]) + 2 * k;
                const int16_t v = int16_t(p[0] | (p[1] << 8));
                const int16_t want = digital[size_t(r * n + k)];
                if (v != want && ++mismatches < 5)
                    ADD_FAILURE() << expected[s].label.toStdString() << " record " << r << " sample " << k << ": " << v
                                  << " != " << want;
            }
        }
    }

    // The same through an independent reader.
    edf_hdr_struct hdr{};
    const QByteArray local = QFile::encodeName(path);
    ASSERT_EQ(edfopen_file_readonly(local.constData(), &hdr, EDFLIB_DO_NOT_READ_ANNOTATIONS), 0)
        << "EDFlib refuses the file: " << hdr.filetype;
    EXPECT_EQ(hdr.filetype, 0);
    ASSERT_EQ(hdr.edfsignals, int(expected.size()));
    EXPECT_EQ(hdr.datarecords_in_file, records);
    for (int s = 0; s < hdr.edfsignals; ++s) {
        const auto& digital = expected[size_t(s)].channel->digital;
        const long long n = hdr.signalparam[s].smp_in_file;
        EXPECT_EQ(n, records * expected[size_t(s)].channel->plan.rate * recordSeconds);
        std::vector<int> buf(static_cast<size_t>(n));
        ASSERT_EQ(edfread_digital_samples(hdr.handle, s, int(n), buf.data()), n);
        size_t bad = 0;
        for (long long i = 0; i < n; ++i)
            if (buf[size_t(i)] != digital[size_t(i)]) ++bad;
        EXPECT_EQ(bad, 0u) << "EDFlib, signal " << s;
    }
    edfclose_file(hdr.handle);
}

inline std::vector<Expected> AllChannels(const fixtures::Night& night) {
    std::vector<Expected> e;
    for (const auto& c : night.channels)
        e.push_back({c.plan.label == QLatin1String("PR") ? QStringLiteral("Pulse") : c.plan.label, &c});
    return e;
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

}  // namespace itest
