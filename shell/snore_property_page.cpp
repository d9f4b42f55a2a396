#include "shell/snore_property_page.h"

namespace {
using P = SnoreParams;
const std::vector<CParamRecordPage<P>::Label>& Labels() {
    static const std::vector<CParamRecordPage<P>::Label> b = {
        {"AnaWindow", "IDS_SNORE_ANAWINDOW"},
        {"MaxDuration", "IDS_SNORE_MAXDURATION"},
        {"MinDuration", "IDS_SNORE_MINDURATION"},
        {"ratio", "IDS_SNORE_RATIO"},
    };
    return b;
}
}  // namespace

CSnorePropertyPage::CSnorePropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_SNORE", Labels(), parent) {
    SetOrders({{"MinDuration", "MaxDuration", true}});
}
