#include "analysis/pulse_invoke.h"

#include <QByteArray>
#include <cmath>

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"

int PulseInvoke::Run(const AnalysisContext& context) {
    const EventMarkCodes& codes = context.settings.codes;
    CaseSignal signal;
    if (!FindCaseSignal(context, {QStringLiteral("Pulse")}, &signal)) return 1;
    SetAnalysisStep(context, "IDS_ANALYSE_PULSE", "Analysing pulse rate");
    ChannelSamples samples;
    if (!samples.Open(signal.path)) return 0;
    const vsig::PulseAnalysis r = vsig::AnalysePulse(samples.data(), samples.size(), signal.rate);
    if (context.Cancelled()) return 0;
    std::vector<EventRecord> events;
    if (r.valid) {
        events.push_back(AnalysisEvent(codes.MaxPulse, r.maximumMs, r.maximumMs, r.maximum));
        events.push_back(AnalysisEvent(codes.MinPulse, r.minimumMs, r.minimumMs, r.minimum));
    }
    if (!StoreEvents(context, QStringLiteral("Pulse.evt"), events)) return 0;
    if (context.invalid) context.invalid->Add(kInvalidPulse, r.invalidMs);
    const int32_t mean = r.valid ? static_cast<int32_t>(std::lround(r.mean)) : 0;
    QByteArray avg;
    for (int b = 0; b < 4; ++b) avg.append(static_cast<char>((static_cast<uint32_t>(mean) >> (8 * b)) & 0xFF));
    if (!WriteResultFile(context, QStringLiteral("Pulse.avg"), avg)) return 0;
    SetAnalysisProgress(context, 100);
    return 1;
}
