#include "analysis/exception_invoke.h"

#include <algorithm>

#include "analysis/channel_invoke.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"

namespace {

// Shorter than this and at the edge of a scored event, a stretch belongs to
// the event (the fall of a desaturation, the first breath after an apnea).
constexpr int64_t kShortestAtEdgeMs = 3000;
constexpr int64_t kEdgeMs = 1000;

}  // namespace

int ExceptionInvoke::Run(const AnalysisContext& context) {
    if (context.Cancelled()) return 0;
    if (!context.invalid) return 1;
    SetAnalysisStep(context, "IDS_ANALYSE_INVALID", "Marking the data that cannot be scored");
    const EventMarkCodes& codes = context.settings.codes;
    std::vector<vsig::Span> scored;
    if (context.store)
        for (int type : {codes.Apnea, codes.Hypopnea, codes.Desaturation}) {
            std::vector<EventRecord> events;
            context.store->GetEventsOfType(events, type);
            for (const EventRecord& e : events)
                if (e.Flag != 0) scored.push_back({e.Begin, e.End});
        }
    const std::vector<InvalidStretch> stretches =
        DropShortAtEventEdges(context.invalid->Merged(), scored, kShortestAtEdgeMs, kEdgeMs);
    std::vector<EventRecord> events;
    for (const InvalidStretch& s : stretches)
        events.push_back(AnalysisEvent(codes.ExceptionSeg, s.beginMs, s.endMs, s.channels));
    if (!StoreEvents(context, QStringLiteral("Exception.evt"), events)) return 0;
    SetAnalysisProgress(context, 100);
    return 1;
}
