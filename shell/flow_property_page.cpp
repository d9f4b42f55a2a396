#include "shell/flow_property_page.h"

namespace {
using P = FlowParams;
const std::vector<CParamRecordPage<P>::Label>& Labels() {
    static const std::vector<CParamRecordPage<P>::Label> b = {
        {"ApneaThres", "IDS_FLOW_APNEATHRES"},
        {"AMinTime", "IDS_FLOW_AMINTIME"},
        {"AMaxTime", "IDS_FLOW_AMAXTIME"},
        {"HypopneanThres", "IDS_FLOW_HYPOPNEATHRES"},
        {"HMinTime", "IDS_FLOW_HMINTIME"},
        {"HMaxTime", "IDS_FLOW_HMAXTIME"},
        {"RelateSpO2", "IDS_FLOW_RELATESPO2"},
        {"Delay", "IDS_FLOW_DELAY"},
        {"MildThres", "IDS_FLOW_MILD"},
        {"ModerateThres", "IDS_FLOW_MODERATE"},
        {"SevereThres", "IDS_FLOW_SEVERE"},
        {"RRSourceSig", "IDS_FLOW_RRSOURCE"},
    };
    return b;
}
}  // namespace

CFlowPropertyPage::CFlowPropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_FLOW", Labels(), parent) {
    SetOrders({{"AMinTime", "AMaxTime", true},
               {"HMinTime", "HMaxTime", true},
               {"MildThres", "ModerateThres", false},
               {"ModerateThres", "SevereThres", false}});
}
