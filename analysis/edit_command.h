#pragma once

// One user edit of the event store, as the undo history keeps it: it can be
// done again and taken back. A command names the events it touches by value,
// not by place, so events an analysis inserted meanwhile do not mislead it.

#include "analysis/event_record.h"

class EventStore;

class EditCommand {
public:
    virtual ~EditCommand() = default;

    // Each returns false, leaving the store untouched, when the store no
    // longer holds what the command expects.
    virtual bool Redo(EventStore& store) = 0;
    virtual bool Undo(EventStore& store) = 0;

    // Folds the command that follows into this one (the steps of one drag);
    // false when it does not follow on from this one.
    virtual bool MergeWith(const EditCommand& next) {
        (void)next;
        return false;
    }
    // True when the command, merged, no longer changes anything.
    virtual bool IsNoOp() const { return false; }

protected:
    // The store's own ways in, for the commands.
    static bool Insert(EventStore& store, const EventRecord& e);
    static bool Erase(EventStore& store, const EventRecord& e);
    static bool Replace(EventStore& store, const EventRecord& from, const EventRecord& to);
};
