#include "app/ui/snore_property_page.h"

namespace {
using P = SnoreParams;
const std::vector<CParamRecordPage<P>::Binding>& Bindings() {
    static const std::vector<CParamRecordPage<P>::Binding> b = {
        {{"AnaWindow", "IDS_SNORE_ANAWINDOW", 1, 10000}, &P::AnaWindow},
        {{"MaxDuration", "IDS_SNORE_MAXDURATION", 1, 60000}, &P::MaxDuration},
        {{"MinDuration", "IDS_SNORE_MINDURATION", 1, 60000}, &P::MinDuration},
        {{"ratio", "IDS_SNORE_RATIO", 1, 100}, &P::Ratio},
    };
    return b;
}
}  // namespace

CSnorePropertyPage::CSnorePropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_SNORE", Bindings(), parent) {}
