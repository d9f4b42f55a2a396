#pragma once

// The user deleted an event.

#include "analysis/edit_command.h"

class DeleteEventCommand : public EditCommand {
public:
    explicit DeleteEventCommand(const EventRecord& e) : m_event(e) {}
    bool Redo(EventStore& store) override { return Erase(store, m_event); }
    bool Undo(EventStore& store) override { return Insert(store, m_event); }

private:
    EventRecord m_event;
};
