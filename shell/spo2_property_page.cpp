#include "shell/spo2_property_page.h"

#include "app/app_globals.h"
#include "app/settings_set.h"

int g_nParamsChanged = 0;

namespace {
using P = SpO2Params;
const std::vector<CParamRecordPage<P>::Label>& Labels() {
    static const std::vector<CParamRecordPage<P>::Label> b = {
        {"MaxTime", "IDS_SPO2_MAXTIME"},
        {"MinTime", "IDS_SPO2_MINTIME"},
        {"Desaturation", "IDS_SPO2_DESATURATION"},
        {"MaxDrop", "IDS_SPO2_MAXDROP"},
        {"MinSpO2", "IDS_SPO2_MINSPO2"},
        {"MaxSpO2", "IDS_SPO2_MAXSPO2"},
        {"SwingInd", "IDS_SPO2_SWINGIND"},
        {"MildThres", "IDS_SPO2_MILD"},
        {"ModerateThres", "IDS_SPO2_MODERATE"},
        {"SevereThres", "IDS_SPO2_SEVERE"},
    };
    return b;
}
}  // namespace

CSpO2PropertyPage::CSpO2PropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_SPO2", Labels(), parent) {
    SetOrders({{"MinTime", "MaxTime", true},
               {"MinSpO2", "MaxSpO2", false},
               // a lower saturation is the more severe class
               {"ModerateThres", "MildThres", false},
               {"SevereThres", "ModerateThres", false}});
}

void CSpO2PropertyPage::OnSaved() {
    if (!g_pSettingsSet || !m_params.SameValues(g_pSettingsSet->m_SpO2Params)) g_nParamsChanged = 1;
}
