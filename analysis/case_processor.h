#pragma once

// Processing of one case, on the progress dialog's worker thread: the case's
// recording is split into channel files (straight into flt when it is marked as
// needing no filtering, else into raw and then filtered into flt), the
// registered analyses run in their dependency order, and the events are saved
// to res/all.evt.

#include <QString>
#include <atomic>
#include <functional>

#include "analysis/channel_filter.h"
#include "cases/edf_to_raw_converter.h"

class AnalysisRegistry;
class EventStore;

// Set to 1 by the processing when it ends (done, failed or cancelled).
extern std::atomic<int> g_nProcessFinished;

// Clears the step text, the progress and the finished word (the dialog opens).
void ResetCaseGlobals();

enum CaseProcessResult {
    kCaseProcessFailed = 0,
    kCaseProcessDone = 1,
    kCaseProcessCancelled = 2,
};

// A channel's filter settings by its name; false when the configuration does
// not know the channel (it is then copied unfiltered).
using ChannelFilterLookup = std::function<bool(const QString& name, double sampleRate, ChannelFilterSettings* out)>;

// The filter settings of the settings set's channel record of that name: its
// own coefficients when the configuration gives them for that sample rate,
// else its cut-offs.
bool SettingsSetChannelFilter(const QString& name, double sampleRate, ChannelFilterSettings* out);

struct CaseProcessorOptions {
    ChannelFilterLookup filterLookup;      // empty: SettingsSetChannelFilter
    const AnalysisRegistry* registry = nullptr;  // null: CaseAnalysisRegistry()
    EventStore* store = nullptr;           // null: g_eventStore
    int threads = 0;                       // channels filtered at once; 0: one per core
};

// Processes the case in the folder. The cancel word (1 = stop) is kept in
// g_pCancelFlag for the steps; it is read at least once per second of signal.
// Only a processing that ran to its end saves res/all.evt, so a cancelled or
// failed one never leaves events that a later opening would trust.
int CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel);
int CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel, const CaseProcessorOptions& options);
