#include "app/ui/hr_property_page.h"

namespace {
using P = HrParams;
const std::vector<CParamRecordPage<P>::Binding>& Bindings() {
    static const std::vector<CParamRecordPage<P>::Binding> b = {
        {{"Arrhy", "IDS_HR_ARRHY", 1, 100}, &P::Arrhy},
        {{"Artefact", "IDS_HR_ARTEFACT", 1, 400}, &P::Artefact},
        {{"MaxDuration", "IDS_HR_MAXDURATION", 1, 600}, &P::MaxDuration},
        {{"MinDuration", "IDS_HR_MINDURATION", 1, 600}, &P::MinDuration},
        {{"MinChange", "IDS_HR_MINCHANGE", 1, 200}, &P::MinChange},
    };
    return b;
}
}  // namespace

CHRPropertyPage::CHRPropertyPage(QWidget* parent)
    : CParamRecordPage<P>(IDD, "IDS_PROPPAGE_HR", Bindings(), parent) {}
