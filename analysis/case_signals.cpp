#include "analysis/case_signals.h"

#include <QSet>

#include "cases/case_files.h"
#include "cases/edf_file.h"

std::vector<CaseSignal> CaseSignalsOf(const EDF_HEAD& h, const QString& fltFolder) {
    std::vector<CaseSignal> out;
    const double duration = static_cast<double>(h.RecordDuration());
    QSet<QString> seen;
    for (int i = 0; i < h.SignalCount(); ++i) {
        CaseSignal s;
        s.label = h.GetSignalLabel(i).trimmed();
        const QString base = ChannelFileBaseName(s.label);
        if (seen.contains(base.toLower())) continue;
        seen.insert(base.toLower());
        s.path = fltFolder + "/" + base + ".flt";
        s.rate = duration > 0 ? static_cast<double>(h.SamplesPerRecord(i)) / duration : 0.0;
        out.push_back(s);
    }
    return out;
}
