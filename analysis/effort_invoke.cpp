#include "analysis/effort_invoke.h"

#include <QByteArray>
#include <thread>

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/scratch_folder.h"

namespace {

struct Belt {
    Belt(const char* n, QStringList l, int c, int32_t b) : name(n), labels(std::move(l)), code(c), bit(b) {}
    const char* name;  // result file names
    QStringList labels;
    int code;
    int32_t bit;  // its InvalidChannel
    bool present = false;
    CaseSignal signal;
    ChannelSamples samples;
    vsig::BreathingTrace trace;
    std::vector<EventRecord> events;  // absent effort
    std::vector<vsig::Span> invalidMs;
    std::vector<char> wave;           // breathing rate per second
};

}  // namespace

int EffortInvoke::Run(const AnalysisContext& context) {
    const EventMarkCodes& codes = context.settings.codes;
    Belt belts[2] = {Belt("Thorax", {QStringLiteral("Thorax")}, codes.ThoraxApnea, kInvalidThorax),
                     Belt("Abdom", {QStringLiteral("Abdom")}, codes.AbdomApnea, kInvalidAbdomen)};
    bool any = false;
    for (Belt& b : belts) {
        b.present = FindCaseSignal(context, b.labels, &b.signal);
        if (b.present && !b.samples.Open(b.signal.path)) return 0;
        any = any || b.present;
    }
    if (!any) return 1;
    const vsig::ScratchFolder scratch = ScratchOf(context);
    SetAnalysisStep(context, "IDS_ANALYSE_EFFORT", "Analysing breathing effort");
    const vsig::StopFn stop = StopOf(context);
    const vsig::FlowSettings settings = GuardedSettings(context.settings.flow);
    // The two belts are independent: trace and score them side by side.
    auto analyse = [&](Belt& b) {
        if (!b.present) return;
        const vsig::ScratchFolder scratch = ScratchOf(context);
        b.trace = vsig::TraceBreathing(b.samples.data(), b.samples.size(), b.signal.rate, stop);
        if (context.Cancelled()) return;
        for (const vsig::Span& s : vsig::AbsentEffortSpans(b.trace, settings))
            b.events.push_back(AnalysisEvent(b.code, s.begin, s.end, 0));
        b.invalidMs = vsig::UnusableBeltSpans(b.trace, settings);
        b.wave = vsig::WaveFileBytes(vsig::RateOf(b.trace));
    };
    std::thread second(analyse, std::ref(belts[1]));
    analyse(belts[0]);
    second.join();
    if (context.Cancelled()) return 0;
    SetAnalysisProgress(context, 70);

    for (Belt& b : belts) {
        if (!b.present) continue;
        if (!StoreEvents(context, QString::fromLatin1(b.name) + ".evt", b.events)) return 0;
        if (context.invalid) context.invalid->Add(b.bit, b.invalidMs);
        if (!WriteResultFile(context, QString::fromLatin1(b.name) + ".wave",
                             QByteArray(b.wave.data(), static_cast<qsizetype>(b.wave.size()))))
            return 0;
    }
    SetAnalysisProgress(context, 100);
    return 1;
}
