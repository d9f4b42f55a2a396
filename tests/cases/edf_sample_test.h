#pragma once

// Small EDF recordings for tests: signal layouts with given labels and samples per
// record, sample values computed from (signal, record, index).

#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "cases/edf_file.h"

namespace vtest {

struct EdfSignalLayout {
    QString label;
    int samplesPerRecord;
};

using SampleFn = std::function<int16_t(int signal, int64_t record, int index)>;

inline int16_t DefaultSample(int signal, int64_t record, int index) {
    return static_cast<int16_t>(signal * 1000 + record * 10 + index);
}

inline EDF_HEAD MakeEdfHead(const std::vector<EdfSignalLayout>& layout, int duration = 1) {
    EDF_HEAD h;
    const int ns = static_cast<int>(layout.size());
    h.SetField(edf::kVersion, "0");
    h.SetField(edf::kStartDate, "26.12.26");
    h.SetField(edf::kStartTime, "22.15.00");
    h.SetField(edf::kHeaderBytes, QString::asprintf("%.8d", (ns + 1) * 256));
    h.SetField(edf::kRecordDuration, QString::number(duration));
    h.SetField(edf::kSignalCount, QString::number(ns));
    h.AllocSignals(ns);
    for (int s = 0; s < ns; ++s) {
        h.SetSignalField(edf::kLabel, s, layout[s].label);
        h.SetSignalField(edf::kSamplesPerRecord, s, QString::number(layout[s].samplesPerRecord));
        h.SetSignalField(edf::kDigitalMinimum, s, "-32768");
        h.SetSignalField(edf::kDigitalMaximum, s, "32767");
    }
    return h;
}

// Writes a complete recording; false when anything failed.
inline bool WriteEdf(const QString& path, const std::vector<EdfSignalLayout>& layout, int64_t records,
                     const SampleFn& sample = DefaultSample, bool unfilteredMark = false, int duration = 1) {
    EDF_HEAD h = MakeEdfHead(layout, duration);
    if (unfilteredMark) h.baseInfo[edf::kUnfilteredMarkOffset] = edf::kUnfilteredMark;
    QFile::remove(path);
    CEdfFile f;
    if (!f.WriteHeader(path, &h)) return false;
    std::vector<int16_t> record;
    for (int64_t r = 0; r < records; ++r) {
        record.clear();
        for (size_t s = 0; s < layout.size(); ++s)
            for (int i = 0; i < layout[s].samplesPerRecord; ++i)
                record.push_back(sample(static_cast<int>(s), r, i));
        // Samples are little-endian on disk, as on every platform we build for.
        if (!f.AppendRecords(record.data(), static_cast<qint64>(record.size() * 2))) return false;
    }
    return f.WriteRecordCount(records);
}

}  // namespace vtest
