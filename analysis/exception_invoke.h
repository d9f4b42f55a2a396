#pragma once

// The case pipeline's exception events: the stretches the channel analyses
// could not score, merged over the channels into one event per stretch.

#include "analysis/analysis_registry.h"

class ExceptionInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
};
