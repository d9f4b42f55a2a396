#include "app/ui/spo2_property_page.h"

#include "app/app_globals.h"
#include "app/settings_set.h"

int g_nParamsChanged = 0;

namespace {
using P = SpO2Params;
const std::vector<CParamRecordPage<P>::Binding>& Bindings() {
    static const std::vector<CParamRecordPage<P>::Binding> b = {
        {{"MaxTime", "IDS_SPO2_MAXTIME", 1, 600}, &P::MaxTime},
        {{"MinTime", "IDS_SPO2_MINTIME", 1, 600}, &P::MinTime},
        {{"Desaturation", "IDS_SPO2_DESATURATION", 1, 50}, &P::Desaturation},
        {{"MaxDrop", "IDS_SPO2_MAXDROP", 1, 100}, &P::MaxDrop},
        {{"MinSpO2", "IDS_SPO2_MINSPO2", 1, 100}, &P::MinSpO2},
        {{"MaxSpO2", "IDS_SPO2_MAXSPO2", 1, 100}, &P::MaxSpO2},
        {{"SwingInd", "IDS_SPO2_SWINGIND", 1, 50}, &P::SwingInd},
        {{"MildThres", "IDS_SPO2_MILD", 0, 100}, &P::MildThres},
        {{"ModerateThres", "IDS_SPO2_MODERATE", 0, 100}, &P::ModerateThres},
        {{"SevereThres", "IDS_SPO2_SEVERE", 0, 100}, &P::SevereThres},
    };
    return b;
}
}  // namespace

CSpO2PropertyPage::CSpO2PropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_SPO2", Bindings(), parent) {}

void CSpO2PropertyPage::OnSaved() {
    if (!g_pSettingsSet || !m_params.SameValues(g_pSettingsSet->m_SpO2Params)) g_nParamsChanged = 1;
}
