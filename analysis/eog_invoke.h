#pragma once

// The case pipeline's analysis of wake and light-sleep spans from eye movement and chin tone.

#include "analysis/analysis_registry.h"

class EogInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
