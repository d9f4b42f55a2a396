#include "app/ui/flow_property_page.h"

namespace {
using P = FlowParams;
const std::vector<CParamRecordPage<P>::Binding>& Bindings() {
    static const std::vector<CParamRecordPage<P>::Binding> b = {
        {{"ApneaThres", "IDS_FLOW_APNEATHRES", 1, 100}, &P::ApneaThres},
        {{"AMinTime", "IDS_FLOW_AMINTIME", 1, 600}, &P::AMinTime},
        {{"AMaxTime", "IDS_FLOW_AMAXTIME", 1, 600}, &P::AMaxTime},
        {{"HypopneanThres", "IDS_FLOW_HYPOPNEATHRES", 1, 100}, &P::HypopneanThres},
        {{"HMinTime", "IDS_FLOW_HMINTIME", 1, 600}, &P::HMinTime},
        {{"HMaxTime", "IDS_FLOW_HMAXTIME", 1, 600}, &P::HMaxTime},
        {{"RelateSpO2", "IDS_FLOW_RELATESPO2", 0, 1}, &P::RelateSpO2},
        {{"Delay", "IDS_FLOW_DELAY", 1, 600}, &P::Delay},
        {{"MildThres", "IDS_FLOW_MILD", 0, 200}, &P::MildThres},
        {{"ModerateThres", "IDS_FLOW_MODERATE", 0, 200}, &P::ModerateThres},
        {{"SevereThres", "IDS_FLOW_SEVERE", 0, 200}, &P::SevereThres},
        {{"RRSourceSig", "IDS_FLOW_RRSOURCE", 0, 2}, &P::RRSourceSig},
    };
    return b;
}
}  // namespace

CFlowPropertyPage::CFlowPropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_FLOW", Bindings(), parent) {}
