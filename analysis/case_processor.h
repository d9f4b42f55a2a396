#pragma once

// Processing of one case, on the progress dialog's worker thread: the case's
// recording is split into channel files (straight into flt when it is marked as
// needing no filtering; else filtered into flt from the split's samples in
// memory while the raw files are written beside), the registered analyses run
// in their dependency order, each starting as soon as its channels are in
// place, and the events are saved to res/all.evt.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

#include "analysis/analysis_settings.h"
#include "analysis/channel_filter.h"
#include "cases/edf_to_raw_converter.h"
#include "cases/process_job.h"

class AnalysisRegistry;
class EventStore;

// Clears the default job's step text, progress and finished word (the dialog opens).
void ResetCaseGlobals();

enum CaseProcessResult {
    kCaseProcessFailed = 0,
    kCaseProcessDone = 1,
    kCaseProcessCancelled = 2,
};

// The step a processing was in when it ended short.
enum class CaseProcessStep {
    None,           // it ran to its end
    Busy,           // another processing of the case holds it
    FindRecording,  // no *.dt in the folder
    ReadRecording,  // byte 88 cannot be read
    MakeFolders,
    Split,
    Filter,
    Analyse,
    SaveEvents,
};

struct CaseProcessOutcome {
    CaseProcessResult result = kCaseProcessFailed;
    CaseProcessStep step = CaseProcessStep::None;  // where it failed or was cancelled
    QString reason;                  // why it failed (English, as logged); empty otherwise
    QStringList incompleteAnalyses;  // analyses that failed or were skipped in a finished run

    bool Done() const { return result == kCaseProcessDone; }
    bool Cancelled() const { return result == kCaseProcessCancelled; }
    bool Failed() const { return result == kCaseProcessFailed; }
};

// A channel's filter settings by its name; false when the configuration does
// not know the channel (it is then copied unfiltered).
using ChannelFilterLookup = std::function<bool(const QString& name, double sampleRate, ChannelFilterSettings* out)>;

// The filter settings of the settings set's channel record of that name: its
// own coefficients when the configuration gives them for that sample rate,
// else its cut-offs.
bool SettingsSetChannelFilter(const QString& name, double sampleRate, ChannelFilterSettings* out);
// The same for the channels of one processing: the configuration file is
// read once, on the first channel asked for.
ChannelFilterLookup SettingsSetChannelFilters();

struct CaseProcessorOptions {
    ChannelFilterLookup filterLookup;      // empty: SettingsSetChannelFilter
    const AnalysisRegistry* registry = nullptr;  // null: CaseAnalysisRegistry()
    EventStore* store = nullptr;           // null: g_eventStore
    int threads = 0;                       // filter workers; 0: one per core, at most eight
    // What the analyses read; empty: the settings in force when the
    // processing starts (CurrentAnalysisSettings).
    std::optional<AnalysisSettings> settings;
};

// Processes the case in the folder for the job: its step and progress go to
// the job, its cancel word is read at least once per second of signal, and
// the job is finished when the processing ends however it ends. Only a
// processing that ran to its end saves res/all.evt, so a cancelled or failed
// one never leaves events that a later opening would trust.
CaseProcessOutcome CaseProcessor(const QString& caseFolder, ProcessJob& job,
                                 const CaseProcessorOptions& options = CaseProcessorOptions());
// The same for the default job, with the cancel word kept in g_pCancelFlag
// while it runs.
CaseProcessResult CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel);
CaseProcessResult CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel, const CaseProcessorOptions& options);
