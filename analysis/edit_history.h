#pragma once

// Undo and redo of the user's event edits, in steps: one edit, or a group of
// them (one delete of several events, one drag ...). A step is undone and
// redone whole or not at all. At most kMaxGroups steps are kept; the oldest
// goes.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/change_observers.h"
#include "analysis/edit_command.h"

class EventStore;

class EditHistory {
public:
    static constexpr int kMaxGroups = 500;
    // Undo / Redo: the step no longer fits the store. The store is left as it
    // was and the step is dropped.
    static constexpr int kStepRefused = -1;

    EditHistory() = default;
    virtual ~EditHistory() = default;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    void SetEventStore(EventStore* store) { m_pStore = store; }
    EventStore* GetEventStore() const { return m_pStore; }

    // Empties both lists and both group counts.
    void Clear();

    // Edits made between BeginGroup and EndGroup form one step (nesting counts).
    void BeginGroup();
    void EndGroup();
    // A drag: one step as a group, in which each change of an event folds into
    // the change before it (first place to last).
    void BeginDrag();
    void EndDrag();

    // Called by the store for each user edit it made.
    void Record(std::unique_ptr<EditCommand> command);

    // 1 when a step was undone / redone, 0 when there was none (or a group is
    // still open), kStepRefused when it no longer fits the store.
    int Undo();
    int Redo();
    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }

    // Told whenever what can be undone or redone may have changed.
    int AddObserver(std::function<void()> observer) { return m_observers.Add(std::move(observer)); }
    void RemoveObserver(int id) { m_observers.Remove(id); }

private:
    using Step = std::vector<std::unique_ptr<EditCommand>>;
    void Push(Step step);
    int Replay(std::deque<Step>& from, std::deque<Step>& to, bool forward);

    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    Step m_open;
    int m_nDepth = 0;
    int m_nDragDepth = 0;
    EventStore* m_pStore = nullptr;
    ChangeObservers<> m_observers;
};

// The undo history of the process.
extern EditHistory g_editHistory;
