#include "analysis/edit_command.h"

#include "analysis/event_store.h"

bool EditCommand::Insert(EventStore& store, const EventRecord& e) { return store.InsertOrdered(e, nullptr); }

bool EditCommand::Erase(EventStore& store, const EventRecord& e) { return store.EraseEqual(e); }

bool EditCommand::Replace(EventStore& store, const EventRecord& from, const EventRecord& to) {
    return store.ReplaceEqual(from, to, nullptr);
}
