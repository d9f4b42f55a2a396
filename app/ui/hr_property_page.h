#pragma once

// The heart-rate parameter page.

#include "app/analysis_params.h"
#include "app/ui/param_grid_page.h"

class CHRPropertyPage : public CParamRecordPage<HrParams> {
public:
    enum { IDD = CConfigPropertyPage::IDD };

    explicit CHRPropertyPage(QWidget* parent = nullptr);

};
