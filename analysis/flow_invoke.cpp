#include "analysis/flow_invoke.h"

#include <QByteArray>
#include <algorithm>

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"

namespace {

// Spans of the analysis events of a type, sorted.
std::vector<vsig::Span> EventSpans(const EventStore* store, int typeId) {
    std::vector<vsig::Span> out;
    if (!store) return out;
    std::vector<EventRecord> events;
    store->GetEventsOfType(events, typeId);
    for (const EventRecord& e : events)
        if (e.Flag != 0) out.push_back({e.Begin, e.End});
    std::sort(out.begin(), out.end(), [](const vsig::Span& a, const vsig::Span& b) { return a.begin < b.begin; });
    return out;
}

// The desaturations the SpO2 analysis stored, with the SpO2 at each nadir.
std::vector<vsig::DesatRef> Desaturations(const AnalysisContext& context) {
    std::vector<vsig::DesatRef> out;
    if (!context.store) return out;
    std::vector<EventRecord> events;
    context.store->GetEventsOfType(events, g_EventMarkCodes.Desaturation);
    CaseSignal spo2;
    ChannelSamples samples;
    const bool haveSamples = FindCaseSignal(context, {QStringLiteral("SpO2")}, &spo2) && samples.Open(spo2.path);
    for (const EventRecord& e : events) {
        if (e.Flag == 0) continue;
        vsig::DesatRef d{e.Begin, e.End, 0};
        if (haveSamples && samples.size() > 0) {
            const int64_t i = std::min<int64_t>(vsig::MsToIndex(e.End, spo2.rate, static_cast<int64_t>(samples.size())),
                                                static_cast<int64_t>(samples.size()) - 1);
            d.nadir = samples.data()[i];
        }
        out.push_back(d);
    }
    std::sort(out.begin(), out.end(), [](const vsig::DesatRef& a, const vsig::DesatRef& b) { return a.beginMs < b.beginMs; });
    return out;
}

int TypeCode(vsig::ApneaType t) {
    switch (t) {
    case vsig::ApneaType::Obstructive: return g_EventMarkCodes.OSA;
    case vsig::ApneaType::Central: return g_EventMarkCodes.CSA;
    case vsig::ApneaType::Mixed: return g_EventMarkCodes.MSA;
    default: return 0;
    }
}

}  // namespace

int FlowInvoke::Run(const AnalysisContext& context) {
    CaseSignal flow;
    if (!FindCaseSignal(context, {QStringLiteral("Flow")}, &flow)) return 1;
    SetAnalysisStep("IDS_ANALYSE_FLOW", "Analysing airflow");
    ChannelSamples samples;
    if (!samples.Open(flow.path)) return 0;
    const vsig::BreathingTrace trace = vsig::TraceBreathing(samples.data(), samples.size(), flow.rate, StopOf(context));
    if (context.Cancelled()) return 0;
    SetAnalysisProgress(60);

    // Absent effort where every recorded belt shows it, from the effort analysis.
    CaseSignal belt;
    const bool thorax = FindCaseSignal(context, {QStringLiteral("Thorax")}, &belt);
    const bool abdomen = FindCaseSignal(context, {QStringLiteral("Abdom")}, &belt);
    std::vector<vsig::Span> absent;
    if (thorax && abdomen)
        absent = vsig::Intersect(EventSpans(context.store, g_EventMarkCodes.ThoraxApnea),
                                 EventSpans(context.store, g_EventMarkCodes.AbdomApnea));
    else if (thorax)
        absent = EventSpans(context.store, g_EventMarkCodes.ThoraxApnea);
    else if (abdomen)
        absent = EventSpans(context.store, g_EventMarkCodes.AbdomApnea);

    const vsig::FlowSettings settings = GuardedSettings(CurrentFlowParams());
    const vsig::FlowAnalysis r =
        vsig::AnalyseFlow(trace, settings, (thorax || abdomen) ? &absent : nullptr, Desaturations(context));
    SetAnalysisProgress(85);

    std::vector<EventRecord> events;
    for (const vsig::RespiratoryEvent& e : r.events) {
        const int param = settings.RelateSpO2 ? e.lowestSpO2 : 0;
        if (e.apnea) {
            events.push_back(AnalysisEvent(g_EventMarkCodes.Apnea, e.beginMs, e.endMs, param));
            if (const int code = TypeCode(e.type)) events.push_back(AnalysisEvent(code, e.beginMs, e.endMs, param));
        } else {
            events.push_back(AnalysisEvent(g_EventMarkCodes.Hypopnea, e.beginMs, e.endMs, param));
        }
    }
    for (const vsig::Span& a : r.artefactsMs) events.push_back(AnalysisEvent(g_EventMarkCodes.ArtefactFlow, a.begin, a.end, 0));
    if (!StoreEvents(context, QStringLiteral("Flow.evt"), events)) return 0;
    const std::vector<char> wave = vsig::WaveFileBytes(r.rate);
    if (!WriteResultFile(context, QStringLiteral("Flow.wave"), QByteArray(wave.data(), static_cast<qsizetype>(wave.size()))))
        return 0;
    SetAnalysisProgress(100);
    return 1;
}
