#include "analysis/hr_invoke.h"

#include <QByteArray>

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/scratch_folder.h"

int HrInvoke::Run(const AnalysisContext& context) {
    const EventMarkCodes& codes = context.settings.codes;
    CaseSignal signal;
    if (!FindCaseSignal(context, {QStringLiteral("ECG")}, &signal)) return 1;
    SetAnalysisStep(context, "IDS_ANALYSE_HR", "Analysing heart rate");
    ChannelSamples samples;
    if (!samples.Open(signal.path)) return 0;
    const vsig::ScratchFolder scratch = ScratchOf(context);
    // The oximeter's pulse, where recorded, tells a doubtful heart rate.
    CaseSignal pulseSignal;
    ChannelSamples pulseSamples;
    vsig::PulseTrace pulse;
    if (FindCaseSignal(context, {QStringLiteral("Pulse")}, &pulseSignal) && pulseSamples.Open(pulseSignal.path))
        pulse = {pulseSamples.data(), pulseSamples.size(), pulseSignal.rate};
    const vsig::HeartAnalysis r = vsig::AnalyseHeart(samples.data(), samples.size(), signal.rate,
                                                     GuardedSettings(context.settings.hr), StopOf(context), pulse);
    if (r.stopped || context.Cancelled()) return 0;
    SetAnalysisProgress(context, 80);
    std::vector<EventRecord> events;
    for (const vsig::HeartEvent& e : r.events) {
        const int code = e.kind == vsig::HeartEventKind::Acceleration   ? codes.HRAcc
                         : e.kind == vsig::HeartEventKind::Deceleration ? codes.HRDec
                                                                        : codes.Arrhythmia;
        events.push_back(AnalysisEvent(code, e.beginMs, e.endMs, e.parameter));
    }
    if (!StoreEvents(context, QStringLiteral("Ecg.evt"), events)) return 0;
    if (context.invalid) {
        context.invalid->Add(kInvalidEcg, r.artefactsMs);
        context.invalid->Add(kInvalidHeartRate, r.doubtfulMs);
    }
    const std::vector<char> res = r.ResultFileBytes();
    if (!WriteResultFile(context, QStringLiteral("HR.res"), QByteArray(res.data(), static_cast<qsizetype>(res.size()))))
        return 0;
    SetAnalysisProgress(context, 100);
    return 1;
}
