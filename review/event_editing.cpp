#include "review/event_editing.h"

#include <algorithm>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/mark_settings.h"

namespace review {

bool MakeUserEvent(int typeId, int64_t fromMs, int64_t toMs, int64_t recordMs, EventRecord* out) {
    int64_t begin = std::min(fromMs, toMs);
    int64_t end = std::max(fromMs, toMs);
    if (recordMs <= 0 || end < 0 || begin > recordMs) return false;
    begin = std::clamp<int64_t>(begin, 0, recordMs);
    end = std::clamp<int64_t>(end, 0, recordMs);
    if (end <= begin) return false;
    EventRecord e;
    e.TypeID = typeId;
    e.Flag = 0;
    e.Begin = static_cast<int32_t>(begin);
    e.End = static_cast<int32_t>(end);
    *out = e;
    return true;
}

const MarkRecord* FindMarkByName(const MarkSettings& marks, const QString& name) {
    for (const MarkRecord& m : marks.GetMarks()) {
        if (m.NameType.compare(name, Qt::CaseInsensitive) == 0) return &m;
    }
    return nullptr;
}

int FindEventByBegin(const EventStore& store, int typeId, int64_t beginMs) {
    const EventTypeRecord* t = store.FindType(typeId);
    if (t == nullptr) return -1;
    for (size_t i = 0; i < t->events.size(); ++i) {
        if (t->events[i].Begin == beginMs) return static_cast<int>(i);
    }
    return -1;
}

std::vector<EventRecord> LinkedEvents(const EventStore& store, const EventRecord& e) {
    std::vector<EventRecord> out{e};
    const EventMarkCodes& c = g_EventMarkCodes;
    const bool generic = e.TypeID == c.Apnea;
    const bool typed = e.TypeID == c.OSA || e.TypeID == c.CSA || e.TypeID == c.MSA;
    if (!generic && !typed) return out;
    const std::vector<int> partners = generic ? std::vector<int>{c.OSA, c.CSA, c.MSA} : std::vector<int>{c.Apnea};
    for (int type : partners) {
        if (type == e.TypeID) continue;
        const EventTypeRecord* t = store.FindType(type);
        if (t == nullptr) continue;
        for (const EventRecord& other : t->events) {
            if (other.Begin == e.Begin && other.End == e.End) {
                out.push_back(other);
                break;
            }
        }
        if (out.size() > 1) break;  // an apnea has one typed record
    }
    return out;
}

}  // namespace review

#include "review/draw_ch.h"

namespace review {

EventAt FindEventAt(const std::vector<EventTypeRecord>& types, int channelId, int64_t ms, int64_t toleranceMs) {
    EventAt inside;
    for (const EventTypeRecord& t : types) {
        if (!t.mark.IsLinkedTo(channelId) && !CDrawCh::IsGlobalEventKind(t.mark)) continue;
        for (size_t i = 0; i < t.events.size(); ++i) {
            const EventRecord& e = t.events[i];
            if (ms < e.Begin - toleranceMs || ms > e.End + toleranceMs) continue;
            EventAt hit{t.TypeID(), static_cast<int>(i), EventAt::None};
            if (std::llabs(ms - e.Begin) <= toleranceMs) {
                hit.edge = EventAt::BeginEdge;
            } else if (std::llabs(ms - e.End) <= toleranceMs) {
                hit.edge = EventAt::EndEdge;
            }
            if (hit.edge != EventAt::None) return hit;
            if (!inside.Found() && ms >= e.Begin && ms <= e.End) inside = hit;
        }
    }
    return inside;
}

}  // namespace review
