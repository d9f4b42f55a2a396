#pragma once

// What the channel analyses of the case pipeline share: finding a signal of
// the case recording and its channel file, reading the samples, writing the
// result files (never one of the report's cache files), adding events to the
// store, progress and step text, the cancel word, and the parameter records
// with every 0 replaced by its shipped value.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "analysis/analysis_registry.h"
#include "analysis/event_record.h"
#include "analysis/signal_breathing.h"
#include "analysis/signal_flow.h"
#include "analysis/signal_heart.h"
#include "analysis/signal_sleep.h"
#include "analysis/signal_spo2.h"
#include "app/analysis_params.h"
#include "cases/case_files.h"

// The signals of the recording in the case folder ("*.dt"), in file order; a
// label that repeats an earlier one is left out, as the split leaves it out.
// The processing hands them in the context; read from the recording otherwise.
std::vector<CaseSignal> CaseSignals(const AnalysisContext& context);

// The first signal whose label is one of the names (by the channel-name rule)
// and whose channel file exists; a file the processing is still making is
// waited for.
bool FindCaseSignal(const AnalysisContext& context, const QStringList& names, CaseSignal* out);

// The samples of a channel file, through a copy-on-write view.
class ChannelSamples {
public:
    bool Open(const QString& path);
    const int16_t* data() const { return m_file.GetSamples(); }
    size_t size() const { return static_cast<size_t>(m_file.GetSampleCount()); }

private:
    CRawDataFile m_file;
};

// True for the names of the report's result cache files (compared without
// regard to case); no analysis writes them.
bool IsReportCacheName(const QString& fileName);

// Writes res/<fileName> whole (temporary file, then rename). False for a
// report cache name or a write failure (logged).
bool WriteResultFile(const AnalysisContext& context, const QString& fileName, const QByteArray& bytes);

// An analysis event of the type (flag 1).
EventRecord AnalysisEvent(int typeId, int64_t beginMs, int64_t endMs, int param);

// Writes the events as res/<fileName> (bare 20-byte records) and adds them to
// the store. False when the file cannot be written (the store is then left
// alone).
bool StoreEvents(const AnalysisContext& context, const QString& fileName, const std::vector<EventRecord>& events);

// Step text (a language text of section "Analysis") and progress of the
// running analysis, in its slot of the job.
void SetAnalysisStep(const AnalysisContext& context, const char* key, const char* fallback);
void SetAnalysisProgress(const AnalysisContext& context, int percent);

// The cancel word as a stop test for the signal helpers.
vsig::StopFn StopOf(const AnalysisContext& context);

// The detector settings of a record, each value of 0 or out of its range
// replaced by the shipped one (RelateSpO2 is a switch: 0 stays off).
vsig::DesatSettings GuardedSettings(const SpO2Params& p);
vsig::FlowSettings GuardedSettings(const FlowParams& p);
vsig::SnoreSettings GuardedSettings(const SnoreParams& p);
vsig::HeartSettings GuardedSettings(const HrParams& p);

