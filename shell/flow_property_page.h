#pragma once

// The airflow (apnea, hypopnea) parameter page.

#include "app/analysis_params.h"
#include "shell/param_grid_page.h"

class CFlowPropertyPage : public CParamRecordPage<FlowParams> {
public:
    enum { IDD = 261 };

    explicit CFlowPropertyPage(QWidget* parent = nullptr);

};
