#include "analysis/flow_invoke.h"

#include <QByteArray>
#include <algorithm>

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "analysis/scratch_folder.h"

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
    context.store->GetEventsOfType(events, context.settings.codes.Desaturation);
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

int TypeCode(const EventMarkCodes& codes, vsig::ApneaType t) {
    switch (t) {
    case vsig::ApneaType::Obstructive: return codes.OSA;
    case vsig::ApneaType::Central: return codes.CSA;
    case vsig::ApneaType::Mixed: return codes.MSA;
    default: return 0;
    }
}

}  // namespace

void FlowInvoke::Prepare(const AnalysisContext& context) {
    m_prepared = true;
    m_present = FindCaseSignal(context, {QStringLiteral("Flow")}, &m_flow);
    if (!m_present) return;
    SetAnalysisStep(context, "IDS_ANALYSE_FLOW", "Analysing airflow");
    if (!m_samples.Open(m_flow.path)) return;
    const vsig::ScratchFolder scratch = ScratchOf(context);
    m_trace = vsig::TraceBreathing(m_samples.data(), m_samples.size(), m_flow.rate, StopOf(context));
}

int FlowInvoke::Run(const AnalysisContext& context) {
    const EventMarkCodes& codes = context.settings.codes;
    if (!m_prepared) Prepare(context);
    if (!m_present) return 1;
    SetAnalysisStep(context, "IDS_ANALYSE_FLOW", "Analysing airflow");
    // No trace: the channel file could not be read.
    if (!m_trace || context.Cancelled()) return 0;
    const vsig::ScratchFolder scratch = ScratchOf(context);
    const vsig::BreathingTrace& trace = *m_trace;
    SetAnalysisProgress(context, 60);

    // Absent effort where every recorded belt shows it, from the effort analysis.
    CaseSignal belt;
    const bool thorax = FindCaseSignal(context, {QStringLiteral("Thorax")}, &belt);
    const bool abdomen = FindCaseSignal(context, {QStringLiteral("Abdom")}, &belt);
    std::vector<vsig::Span> absent;
    if (thorax && abdomen)
        absent = vsig::Intersect(EventSpans(context.store, codes.ThoraxApnea),
                                 EventSpans(context.store, codes.AbdomApnea));
    else if (thorax)
        absent = EventSpans(context.store, codes.ThoraxApnea);
    else if (abdomen)
        absent = EventSpans(context.store, codes.AbdomApnea);

    const vsig::FlowSettings settings = GuardedSettings(context.settings.flow);
    const vsig::FlowAnalysis r =
        vsig::AnalyseFlow(trace, settings, (thorax || abdomen) ? &absent : nullptr, Desaturations(context));
    SetAnalysisProgress(context, 85);

    std::vector<EventRecord> events;
    for (const vsig::RespiratoryEvent& e : r.events) {
        const int param = settings.RelateSpO2 ? e.lowestSpO2 : 0;
        if (e.apnea) {
            events.push_back(AnalysisEvent(codes.Apnea, e.beginMs, e.endMs, param));
            if (const int code = TypeCode(codes, e.type)) events.push_back(AnalysisEvent(code, e.beginMs, e.endMs, param));
        } else {
            events.push_back(AnalysisEvent(codes.Hypopnea, e.beginMs, e.endMs, param));
        }
    }
    for (const vsig::Span& a : r.artefactsMs) events.push_back(AnalysisEvent(codes.ArtefactFlow, a.begin, a.end, 0));
    if (!StoreEvents(context, QStringLiteral("Flow.evt"), events)) return 0;
    if (context.invalid) context.invalid->Add(kInvalidFlow, r.artefactsMs);
    const std::vector<char> wave = vsig::WaveFileBytes(r.rate);
    if (!WriteResultFile(context, QStringLiteral("Flow.wave"), QByteArray(wave.data(), static_cast<qsizetype>(wave.size()))))
        return 0;
    SetAnalysisProgress(context, 100);
    return 1;
}
