#include "analysis/spo2_invoke.h"

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/scratch_folder.h"

int SpO2Invoke::Run(const AnalysisContext& context) {
    const EventMarkCodes& codes = context.settings.codes;
    CaseSignal signal;
    if (!FindCaseSignal(context, {QStringLiteral("SpO2")}, &signal)) return 1;
    SetAnalysisStep(context, "IDS_ANALYSE_SPO2", "Analysing SpO2");
    ChannelSamples samples;
    if (!samples.Open(signal.path)) return 0;
    const vsig::ScratchFolder scratch = ScratchOf(context);
    const vsig::SpO2Analysis r =
        vsig::AnalyseSpO2(samples.data(), samples.size(), signal.rate, GuardedSettings(context.settings.spo2));
    if (context.Cancelled()) return 0;
    SetAnalysisProgress(context, 80);
    std::vector<EventRecord> events;
    for (const vsig::DesatEvent& d : r.desaturations)
        events.push_back(AnalysisEvent(codes.Desaturation, d.beginMs, d.endMs, d.drop));
    if (r.hasMinimum) events.push_back(AnalysisEvent(codes.MinSpO2, r.minimumMs, r.minimumMs, r.minimum));
    if (!StoreEvents(context, QStringLiteral("SpO2.evt"), events)) return 0;
    if (context.invalid) context.invalid->Add(kInvalidSpO2, r.artefactsMs);
    SetAnalysisProgress(context, 100);
    return 1;
}
