#pragma once

// What the analyses of one processing read: their parameter records and the
// event codes, copied before the analyses start, so that no analysis thread
// reads the live settings set or the process-wide codes.

#include "app/analysis_params.h"
#include "analysis/event_codes.h"

struct AnalysisSettings {
    // The state without any configuration: every parameter 0 (the analyses
    // use their shipped values for a 0), hypopneas need a desaturation, the
    // default codes.
    AnalysisSettings();

    SpO2Params spo2;
    FlowParams flow;
    SnoreParams snore;
    HrParams hr;
    EventMarkCodes codes;
};

// The parameter records in force (the settings set's, else those of the
// configuration file, else the state without any) and g_EventMarkCodes, as
// they are now; called on the thread that owns the settings set, before the
// analyses start.
AnalysisSettings CurrentAnalysisSettings();
