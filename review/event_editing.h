#pragma once

// The user's event edits shared by the case window and the maintainer
// command: a span is put in order and kept inside the recording before it
// reaches the store's user-edit entry points.

#include <QString>
#include <cstdint>
#include <vector>

#include "analysis/event_record.h"

class EventStore;
struct MarkRecord;
class MarkSettings;

namespace review {

// A user event of the type from one time to the other (either order), cut to
// [0, recordMs]. false when nothing of it lies inside the recording.
bool MakeUserEvent(int typeId, int64_t fromMs, int64_t toMs, int64_t recordMs, EventRecord* out);

// The mark whose event-code name (NameType) matches, case-insensitively.
const MarkRecord* FindMarkByName(const MarkSettings& marks, const QString& name);

// The index of the type's event beginning at beginMs, -1 when none.
int FindEventByBegin(const EventStore& store, int typeId, int64_t beginMs);

// One apnea is stored as two records over the same span: the generic Apnea
// and its Obstructive, Central or Mixed record. The event and the records it
// makes one thing with on screen (itself first); any other event alone.
std::vector<EventRecord> LinkedEvents(const EventStore& store, const EventRecord& e);

}  // namespace review

#include <vector>

struct EventTypeRecord;

namespace review {

// An event shown on a strip under a time, and whether the time is at one of
// its edges.
struct EventAt {
    int typeId = -1;
    int index = -1;
    enum Edge { None, BeginEdge, EndEdge } edge = None;
    bool Found() const { return index >= 0; }
};

// The event of the strip's channel (or a global one) under ms; edges within
// toleranceMs win over the inside of an event.
EventAt FindEventAt(const std::vector<EventTypeRecord>& types, int channelId, int64_t ms, int64_t toleranceMs);

}  // namespace review
