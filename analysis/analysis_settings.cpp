#include "analysis/analysis_settings.h"

#include "analysis/channel_invoke.h"

AnalysisSettings::AnalysisSettings() { flow.RelateSpO2 = 1; }

AnalysisSettings CurrentAnalysisSettings() {
    AnalysisSettings s;
    s.spo2 = CurrentSpO2Params();
    s.flow = CurrentFlowParams();
    s.snore = CurrentSnoreParams();
    s.hr = CurrentHrParams();
    s.codes = g_EventMarkCodes;
    return s;
}
