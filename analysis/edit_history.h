#pragma once

// Undo and redo of the user's event edits, in groups (one drag, one delete of
// several events ...). At most kMaxGroups groups are kept; the oldest goes.

#include <deque>
#include <vector>

#include "analysis/event_record.h"

class EventStore;

class EditHistory {
public:
    static constexpr int kMaxGroups = 500;

    struct Edit {
        enum Kind { Insert, Erase, Replace } kind = Insert;
        int typeId = 0;
        int index = 0;
        EventRecord before;  // Erase, Replace
        EventRecord after;   // Insert, Replace
    };

    EditHistory() = default;
    virtual ~EditHistory() = default;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    void SetEventStore(EventStore* store) { m_pStore = store; }
    EventStore* GetEventStore() const { return m_pStore; }

    // Empties both lists and both group counts.
    void Clear();

    // Edits made between BeginGroup and EndGroup form one group (nesting counts).
    void BeginGroup();
    void EndGroup();

    // Called by the store for each user edit.
    void Record(const Edit& edit);

    // 1 when a group was undone / redone, 0 when there was none (or the store
    // no longer matches, in which case the history is forgotten).
    int Undo();
    int Redo();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }

private:
    using Group = std::vector<Edit>;
    void Push(Group group);
    bool Apply(const Edit& edit, bool forward);

    std::deque<Group> m_undo;
    std::deque<Group> m_redo;
    Group m_open;
    int m_nDepth = 0;
    EventStore* m_pStore = nullptr;
};

// The undo history of the process.
extern EditHistory g_editHistory;
