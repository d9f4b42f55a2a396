#include "analysis/eog_invoke.h"

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "app/utilities.h"

int EogInvoke::Run(const AnalysisContext& context) {
    const EventMarkCodes& codes = context.settings.codes;
    CaseSignal eog, emg;
    const bool haveEog = FindCaseSignal(context, {QStringLiteral("EOG")}, &eog);
    const bool haveEmg = FindCaseSignal(context, {QStringLiteral("EMG")}, &emg);
    if (!haveEog && !haveEmg) return 1;
    SetAnalysisStep(context, "IDS_ANALYSE_EOG", "Analysing eye movement and muscle tone");
    ChannelSamples eogSamples, emgSamples;
    if (haveEog && !eogSamples.Open(eog.path)) return 0;
    if (haveEmg && !emgSamples.Open(emg.path)) return 0;
    const std::vector<vsig::StageSpan> spans = vsig::StageEpochs(
        haveEog ? eogSamples.data() : nullptr, haveEog ? eogSamples.size() : 0, eog.rate,
        haveEmg ? emgSamples.data() : nullptr, haveEmg ? emgSamples.size() : 0, emg.rate, &SortByMagnitude);
    if (context.Cancelled()) return 0;
    std::vector<EventRecord> events;
    for (const vsig::StageSpan& s : spans) {
        const int code = s.stage == vsig::SleepStage::S0   ? codes.S0
                         : s.stage == vsig::SleepStage::S1 ? codes.S1
                                                           : codes.S2;
        events.push_back(AnalysisEvent(code, s.beginMs, s.endMs, 0));
    }
    if (!StoreEvents(context, haveEog ? QStringLiteral("EOG.evt") : QStringLiteral("EMG.evt"), events)) return 0;
    SetAnalysisProgress(context, 100);
    return 1;
}
