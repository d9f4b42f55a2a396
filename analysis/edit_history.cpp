#include "analysis/edit_history.h"

#include "analysis/event_store.h"
#include "app/error_log.h"

EditHistory g_editHistory;

void EditHistory::Clear() {
    const bool had = !m_undo.empty() || !m_redo.empty() || !m_open.empty();
    m_undo.clear();
    m_redo.clear();
    m_open.clear();
    m_nDepth = 0;
    m_nDragDepth = 0;
    if (had) m_observers.Notify();
}

void EditHistory::BeginGroup() { ++m_nDepth; }

void EditHistory::EndGroup() {
    if (m_nDepth == 0) return;
    if (--m_nDepth == 0) {
        m_nDragDepth = 0;
        if (!m_open.empty()) Push(std::move(m_open));
        m_open.clear();
    }
}

void EditHistory::BeginDrag() {
    ++m_nDragDepth;
    BeginGroup();
}

void EditHistory::EndDrag() {
    if (m_nDragDepth > 0) --m_nDragDepth;
    EndGroup();
}

void EditHistory::Record(std::unique_ptr<EditCommand> command) {
    if (!command) return;
    if (m_nDepth == 0) {
        Step step;
        step.push_back(std::move(command));
        Push(std::move(step));
        return;
    }
    if (m_nDragDepth > 0 && !m_open.empty() && m_open.back()->MergeWith(*command)) {
        // Back where the drag began: the drag changed nothing.
        if (m_open.back()->IsNoOp()) m_open.pop_back();
        return;
    }
    m_open.push_back(std::move(command));
}

void EditHistory::Push(Step step) {
    m_redo.clear();
    m_undo.push_back(std::move(step));
    while (static_cast<int>(m_undo.size()) > kMaxGroups) m_undo.pop_front();
    m_observers.Notify();
}

// Undoes (or redoes) the last step of `from` and moves it to `to`. A command
// that no longer fits takes back the ones already replayed, so the store ends
// as it began.
int EditHistory::Replay(std::deque<Step>& from, std::deque<Step>& to, bool forward) {
    if (from.empty() || m_nDepth > 0 || m_pStore == nullptr) return 0;
    Step step = std::move(from.back());
    from.pop_back();
    const int n = static_cast<int>(step.size());
    EventStore::NotificationHold hold(*m_pStore);
    int done = 0;
    for (; done < n; ++done) {
        EditCommand& c = *step[static_cast<size_t>(forward ? done : n - 1 - done)];
        if (!(forward ? c.Redo(*m_pStore) : c.Undo(*m_pStore))) break;
    }
    if (done < n) {
        while (done-- > 0) {
            EditCommand& c = *step[static_cast<size_t>(forward ? done : n - 1 - done)];
            forward ? c.Undo(*m_pStore) : c.Redo(*m_pStore);
        }
        hold.Discard();
        WriteErrorLog(QStringLiteral("An event edit could not be %1: the events changed since; nothing was changed")
                          .arg(forward ? QStringLiteral("redone") : QStringLiteral("undone")));
        m_observers.Notify();
        return kStepRefused;
    }
    to.push_back(std::move(step));
    m_observers.Notify();
    return 1;
}

int EditHistory::Undo() { return Replay(m_undo, m_redo, false); }

int EditHistory::Redo() { return Replay(m_redo, m_undo, true); }
