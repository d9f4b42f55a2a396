#pragma once

// The case pipeline's analysis of absent breathing effort on the thorax and abdomen belts.

#include "analysis/analysis_registry.h"

class EffortInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
