#pragma once

// The case pipeline's analysis of SpO2 desaturations and the lowest SpO2.

#include "analysis/analysis_registry.h"

class SpO2Invoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
