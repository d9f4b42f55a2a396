#pragma once

// The SpO2 parameter page. Its OK raises the parameters-changed flag when the
// saved values differ from the settings set's, so an open case is reprocessed.

#include "app/analysis_params.h"
#include "shell/param_grid_page.h"

class CSpO2PropertyPage : public CParamRecordPage<SpO2Params> {
public:
    enum { IDD = 260 };

    explicit CSpO2PropertyPage(QWidget* parent = nullptr);

protected:
    void OnSaved() override;
};

// Set by the SpO2 page's OK when its values changed; cleared when the global
// settings dialog opens.
extern int g_nParamsChanged;
