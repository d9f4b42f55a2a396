#include "analysis/hr_invoke.h"

#include <QByteArray>

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"

int HrInvoke::Run(const AnalysisContext& context) {
    CaseSignal signal;
    if (!FindCaseSignal(context, {QStringLiteral("ECG")}, &signal)) return 1;
    SetAnalysisStep("IDS_ANALYSE_HR", "Analysing heart rate");
    ChannelSamples samples;
    if (!samples.Open(signal.path)) return 0;
    const vsig::HeartAnalysis r = vsig::AnalyseHeart(samples.data(), samples.size(), signal.rate,
                                                     GuardedSettings(CurrentHrParams()), StopOf(context));
    if (r.stopped || context.Cancelled()) return 0;
    SetAnalysisProgress(80);
    std::vector<EventRecord> events;
    for (const vsig::HeartEvent& e : r.events) {
        const int code = e.kind == vsig::HeartEventKind::Acceleration   ? g_EventMarkCodes.HRAcc
                         : e.kind == vsig::HeartEventKind::Deceleration ? g_EventMarkCodes.HRDec
                                                                        : g_EventMarkCodes.Arrhythmia;
        events.push_back(AnalysisEvent(code, e.beginMs, e.endMs, e.parameter));
    }
    if (!StoreEvents(context, QStringLiteral("Ecg.evt"), events)) return 0;
    const std::vector<char> res = r.ResultFileBytes();
    if (!WriteResultFile(context, QStringLiteral("HR.res"), QByteArray(res.data(), static_cast<qsizetype>(res.size()))))
        return 0;
    SetAnalysisProgress(100);
    return 1;
}
