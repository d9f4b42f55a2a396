#pragma once

// The case pipeline's analysis of highest, lowest and mean pulse rate.

#include "analysis/analysis_registry.h"

class PulseInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
