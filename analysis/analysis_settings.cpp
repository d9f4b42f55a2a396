#include "analysis/analysis_settings.h"

#include <QFileInfo>

#include "app/app_globals.h"
#include "app/settings_set.h"

namespace {

// Without a configuration the shipped switch holds: hypopneas need a desaturation.
int ShippedRelateSpO2() {
    return static_cast<int>(settings::FindField(FlowParams::Fields(), "RelateSpO2")->shipped);
}

template <typename Record>
Record FromConfig(bool* loaded = nullptr) {
    Record r;
    const bool ok = !g_strConfigPath.isEmpty() && QFileInfo::exists(g_strConfigPath) && r.LoadParams(g_strConfigPath);
    if (loaded) *loaded = ok;
    return r;
}

FlowParams CurrentFlowParams() {
    bool loaded = false;
    FlowParams p = g_pSettingsSet ? g_pSettingsSet->m_FlowParams : FromConfig<FlowParams>(&loaded);
    if (g_pSettingsSet) {
        // A record that is 0 throughout was read from no configuration.
        for (const auto& [name, value] : p.NamedValues()) loaded = loaded || value != 0;
    }
    if (!loaded) p.RelateSpO2 = ShippedRelateSpO2();
    return p;
}

}  // namespace

AnalysisSettings::AnalysisSettings() { flow.RelateSpO2 = ShippedRelateSpO2(); }

AnalysisSettings CurrentAnalysisSettings() {
    AnalysisSettings s;
    s.spo2 = g_pSettingsSet ? g_pSettingsSet->m_SpO2Params : FromConfig<SpO2Params>();
    s.flow = CurrentFlowParams();
    const SnoreParams* snore = g_pSettingsSet ? g_pSettingsSet->GetSnoreParams() : nullptr;
    s.snore = snore ? *snore : FromConfig<SnoreParams>();
    const HrParams* hr = g_pSettingsSet ? g_pSettingsSet->GetHrParams() : nullptr;
    s.hr = hr ? *hr : FromConfig<HrParams>();
    s.codes = g_EventMarkCodes;
    return s;
}
