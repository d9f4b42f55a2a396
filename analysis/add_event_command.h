#pragma once

// The user added an event.

#include "analysis/edit_command.h"

class AddEventCommand : public EditCommand {
public:
    explicit AddEventCommand(const EventRecord& e) : m_event(e) {}
    bool Redo(EventStore& store) override { return Insert(store, m_event); }
    bool Undo(EventStore& store) override { return Erase(store, m_event); }

private:
    EventRecord m_event;
};
