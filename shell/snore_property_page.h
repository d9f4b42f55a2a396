#pragma once

// The snore parameter page.

#include "app/analysis_params.h"
#include "shell/param_grid_page.h"

class CSnorePropertyPage : public CParamRecordPage<SnoreParams> {
public:
    enum { IDD = CConfigPropertyPage::IDD };

    explicit CSnorePropertyPage(QWidget* parent = nullptr);

};
