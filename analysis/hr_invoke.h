#pragma once

// The case pipeline's analysis of heart rate from the R peaks of the ECG.

#include "analysis/analysis_registry.h"

class HrInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
