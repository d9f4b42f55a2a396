#include "shell/hr_property_page.h"

namespace {
using P = HrParams;
const std::vector<CParamRecordPage<P>::Label>& Labels() {
    static const std::vector<CParamRecordPage<P>::Label> b = {
        {"Arrhy", "IDS_HR_ARRHY"},
        {"Artefact", "IDS_HR_ARTEFACT"},
        {"MaxDuration", "IDS_HR_MAXDURATION"},
        {"MinDuration", "IDS_HR_MINDURATION"},
        {"MinChange", "IDS_HR_MINCHANGE"},
    };
    return b;
}
}  // namespace

CHRPropertyPage::CHRPropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_HR", Labels(), parent) {
    SetOrders({{"MinDuration", "MaxDuration", true}});
}
