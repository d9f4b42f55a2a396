#include "analysis/channel_invoke.h"

#include <QFile>
#include <QFileInfo>

#include "analysis/event_store.h"
#include "app/channel_names.h"
#include "app/error_log.h"
#include "cases/edf_file.h"
#include "cases/edf_to_raw_converter.h"
#include "platform/fs/file_search.h"
#include "platform/fs/safe_save.h"

std::vector<CaseSignal> CaseSignals(const AnalysisContext& context) {
    if (context.recordedSignals) return *context.recordedSignals;
    const QStringList recordings = platform::FindMatching(context.caseFolder + "/*.dt");
    if (recordings.isEmpty()) return {};
    CEdfFile edf;
    if (!edf.Open(recordings.first())) return {};
    return CaseSignalsOf(edf.Header(), context.fltFolder);
}

bool FindCaseSignal(const AnalysisContext& context, const QStringList& names, CaseSignal* out) {
    const std::vector<CaseSignal> all = CaseSignals(context);
    for (const QString& name : names) {
        for (const CaseSignal& s : all) {
            if (!SameChannelName(s.label, name)) continue;
            if (s.rate <= 0) continue;
            // A channel still being filtered is waited for; one that failed
            // counts as absent (its old file, if any, is not this recording's).
            if (context.channels && !context.channels->Wait(s.path)) continue;
            if (!QFileInfo::exists(s.path)) continue;
            *out = s;
            return true;
        }
    }
    return false;
}

bool ChannelSamples::Open(const QString& path) {
    m_file.SetFile(path);
    if (!m_file.MapFile()) {
        WriteErrorLog(QStringLiteral("The channel file %1 cannot be read.").arg(path));
        return false;
    }
    return true;
}

bool IsReportCacheName(const QString& fileName) {
    static const char* const kNames[] = {"Flow.res",         "Spo2.res",  "Pulse.res", "patientInf.res",
                                         "DurationTime.res", "breath.res", "pos.res",   "Rpt.res"};
    const QString name = QFileInfo(fileName).fileName();
    for (const char* n : kNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool WriteResultFile(const AnalysisContext& context, const QString& fileName, const QByteArray& bytes) {
    if (IsReportCacheName(fileName)) {
        WriteErrorLog(QStringLiteral("An analysis may not write the report file %1.").arg(fileName));
        return false;
    }
    const QString path = context.resFolder + "/" + fileName;
    // The results can be made again from the case: no waiting for the disk.
    platform::SafeSave::Options options;
    options.sync = false;
    QString error;
    if (!platform::SaveWholeFile(path, bytes, options, &error)) {
        WriteErrorLog(QStringLiteral("The result file was not saved: %1").arg(error));
        return false;
    }
    return true;
}

EventRecord AnalysisEvent(int typeId, int64_t beginMs, int64_t endMs, int param) {
    EventRecord e;
    e.TypeID = typeId;
    e.Flag = 1;
    e.Begin = static_cast<int32_t>(std::clamp<int64_t>(beginMs, 0, INT32_MAX));
    e.End = static_cast<int32_t>(std::clamp<int64_t>(std::max(beginMs, endMs), 0, INT32_MAX));
    e.Param = param;
    return e;
}

bool StoreEvents(const AnalysisContext& context, const QString& fileName, const std::vector<EventRecord>& events) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(events.size() * sizeof(EventRecord)));
    for (const EventRecord& e : events) {
        const int32_t v[5] = {e.TypeID, e.Flag, e.Begin, e.End, e.Param};
        for (int32_t x : v)
            for (int b = 0; b < 4; ++b) bytes.append(static_cast<char>((static_cast<uint32_t>(x) >> (8 * b)) & 0xFF));
    }
    if (!WriteResultFile(context, fileName, bytes)) return false;
    if (context.store)
        for (const EventRecord& e : events) context.store->AddAnalysisEvent(e);
    return true;
}

void SetAnalysisStep(const AnalysisContext& context, const char* key, const char* fallback) {
    if (context.job == nullptr) return;
    context.job->SetSlotStep(context.slot, ProcessLanguageText(QStringLiteral("Analysis"), QString::fromLatin1(key),
                                                               QString::fromLatin1(fallback)));
    context.job->SetSlotProgress(context.slot, 0);
}

void SetAnalysisProgress(const AnalysisContext& context, int percent) {
    if (context.job) context.job->SetSlotProgress(context.slot, percent);
}

vsig::StopFn StopOf(const AnalysisContext& context) {
    return [&context] { return context.Cancelled(); };
}

// The records' guarded fields already hold their shipped value for a 0 or a
// value out of range; here they become the detectors' settings.
vsig::DesatSettings GuardedSettings(const SpO2Params& record) {
    const SpO2Params p = settings::Guarded(record, SpO2Params::Fields());
    vsig::DesatSettings s;
    s.MaxTime = p.MaxTime;
    s.MinTime = p.MinTime;
    s.Desaturation = p.Desaturation;
    s.MaxDrop = p.MaxDrop;
    s.MinSpO2 = p.MinSpO2;
    s.MaxSpO2 = p.MaxSpO2;
    s.SwingInd = p.SwingInd;
    if (s.MinTime > s.MaxTime) std::swap(s.MinTime, s.MaxTime);
    if (s.MinSpO2 > s.MaxSpO2) std::swap(s.MinSpO2, s.MaxSpO2);
    return s;
}

vsig::FlowSettings GuardedSettings(const FlowParams& record) {
    const FlowParams p = settings::Guarded(record, FlowParams::Fields());
    vsig::FlowSettings s;
    s.ApneaThres = p.ApneaThres;
    s.AMinTime = p.AMinTime;
    s.AMaxTime = p.AMaxTime;
    s.HypopneanThres = p.HypopneanThres;
    s.HMinTime = p.HMinTime;
    s.HMaxTime = p.HMaxTime;
    s.RelateSpO2 = p.RelateSpO2;
    s.Delay = p.Delay;
    if (s.AMinTime > s.AMaxTime) std::swap(s.AMinTime, s.AMaxTime);
    if (s.HMinTime > s.HMaxTime) std::swap(s.HMinTime, s.HMaxTime);
    return s;
}

vsig::SnoreSettings GuardedSettings(const SnoreParams& record) {
    const SnoreParams p = settings::Guarded(record, SnoreParams::Fields());
    vsig::SnoreSettings s;
    s.AnaWindow = p.AnaWindow;
    s.MaxDuration = p.MaxDuration;
    s.MinDuration = p.MinDuration;
    s.Ratio = p.Ratio;
    if (s.MinDuration > s.MaxDuration) std::swap(s.MinDuration, s.MaxDuration);
    return s;
}

vsig::HeartSettings GuardedSettings(const HrParams& record) {
    const HrParams p = settings::Guarded(record, HrParams::Fields());
    vsig::HeartSettings s;
    s.Arrhy = p.Arrhy;
    s.Artefact = p.Artefact;
    s.MaxDuration = p.MaxDuration;
    s.MinDuration = p.MinDuration;
    s.MinChange = p.MinChange;
    if (s.MinDuration > s.MaxDuration) std::swap(s.MinDuration, s.MaxDuration);
    return s;
}
