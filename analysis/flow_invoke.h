#pragma once

// The case pipeline's analysis of apneas (typed by effort), hypopneas and unusable airflow.

#include <optional>

#include "analysis/analysis_registry.h"
#include "analysis/channel_invoke.h"
#include "analysis/signal_breathing.h"

class FlowInvoke : public CaseAnalysis {
public:
    int Run(const AnalysisContext& context) override;
    // The breathing trace of the airflow, which needs neither effort nor SpO2.
    void Prepare(const AnalysisContext& context) override;

private:
    bool m_prepared = false;
    bool m_present = false;  // the case has an airflow channel
    CaseSignal m_flow;
    ChannelSamples m_samples;
    std::optional<vsig::BreathingTrace> m_trace;  // none when the channel file cannot be read
};
