#include "analysis/snore_invoke.h"

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/scratch_folder.h"

int SnoreInvoke::Run(const AnalysisContext& context) {
    const EventMarkCodes& codes = context.settings.codes;
    CaseSignal signal;
    if (!FindCaseSignal(context, {QStringLiteral("Snore")}, &signal)) return 1;
    SetAnalysisStep(context, "IDS_ANALYSE_SNORE", "Analysing snoring");
    ChannelSamples samples;
    if (!samples.Open(signal.path)) return 0;
    const vsig::ScratchFolder scratch = ScratchOf(context);
    const std::vector<vsig::Span> bursts =
        vsig::DetectSnores(samples.data(), samples.size(), signal.rate, GuardedSettings(context.settings.snore));
    if (context.Cancelled()) return 0;
    std::vector<EventRecord> events;
    for (const vsig::Span& s : bursts) events.push_back(AnalysisEvent(codes.Snore, s.begin, s.end, 0));
    if (!StoreEvents(context, QStringLiteral("Snore.evt"), events)) return 0;
    SetAnalysisProgress(context, 100);
    return 1;
}
