#include "analysis/register_analyses.h"

#include <memory>

#include "analysis/effort_invoke.h"
#include "analysis/eog_invoke.h"
#include "analysis/exception_invoke.h"
#include "analysis/flow_invoke.h"
#include "analysis/hr_invoke.h"
#include "analysis/pulse_invoke.h"
#include "analysis/snore_invoke.h"
#include "analysis/spo2_invoke.h"

namespace {
template <typename T>
AnalysisFactory Make() {
    return [] { return std::make_unique<T>(); };
}
}  // namespace

void RegisterCaseAnalyses(AnalysisRegistry& registry) {
    // Each finds its channels with FindCaseSignal: it starts while the
    // channels are filtered and waits for the ones it reads.
    const ChannelUse found = ChannelUse::FoundChannels;
    registry.Register(QStringLiteral("SpO2Invoke"), {}, Make<SpO2Invoke>(), found);
    registry.Register(QStringLiteral("EffortInvoke"), {}, Make<EffortInvoke>(), found);
    // Hypopneas need the desaturations, apnea types the absent effort.
    registry.Register(QStringLiteral("FlowInvoke"), {QStringLiteral("SpO2Invoke"), QStringLiteral("EffortInvoke")},
                      Make<FlowInvoke>(), found);
    registry.Register(QStringLiteral("PulseInvoke"), {}, Make<PulseInvoke>(), found);
    registry.Register(QStringLiteral("HrInvoke"), {}, Make<HrInvoke>(), found);
    registry.Register(QStringLiteral("SnoreInvoke"), {}, Make<SnoreInvoke>(), found);
    registry.Register(QStringLiteral("EogInvoke"), {}, Make<EogInvoke>(), found);
    // The stretches every channel analysis could not score, once they all ran.
    registry.Register(QStringLiteral("ExceptionInvoke"),
                      {QStringLiteral("SpO2Invoke"), QStringLiteral("EffortInvoke"), QStringLiteral("FlowInvoke"),
                       QStringLiteral("PulseInvoke"), QStringLiteral("HrInvoke")},
                      Make<ExceptionInvoke>(), found);
}
