#pragma once

// The airflow (apnea, hypopnea) parameter page.

#include "app/analysis_params.h"
#include "app/ui/param_grid_page.h"

class CFlowPropertyPage : public CParamRecordPage<FlowParams> {
public:
    enum { IDD = 261 };

    explicit CFlowPropertyPage(QWidget* parent = nullptr);

};
