#pragma once

// The heart-rate parameter page.

#include "app/analysis_params.h"
#include "shell/param_grid_page.h"

class CHRPropertyPage : public CParamRecordPage<HrParams> {
public:
    enum { IDD = CConfigPropertyPage::IDD };

    explicit CHRPropertyPage(QWidget* parent = nullptr);

};
