#pragma once

// The user changed an event (moved it, resized it, changed its value).
// The changes of one drag fold into one: first state to last.

#include "analysis/edit_command.h"

class ChangeEventCommand : public EditCommand {
public:
    ChangeEventCommand(const EventRecord& before, const EventRecord& after) : m_before(before), m_after(after) {}
    bool Redo(EventStore& store) override { return Replace(store, m_before, m_after); }
    bool Undo(EventStore& store) override { return Replace(store, m_after, m_before); }
    bool MergeWith(const EditCommand& next) override;
    bool IsNoOp() const override { return m_before == m_after; }

private:
    EventRecord m_before;
    EventRecord m_after;
};
