#pragma once

// The case pipeline's analysis of snore bursts.

#include "analysis/analysis_registry.h"

class SnoreInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
