#pragma once

// The case pipeline's analysis of apneas (typed by effort), hypopneas and unusable airflow.

#include "analysis/analysis_registry.h"

class FlowInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
