#include "analysis/edit_history.h"

#include "analysis/event_store.h"

EditHistory g_editHistory;

void EditHistory::Clear() {
    m_undo.clear();
    m_redo.clear();
    m_open.clear();
    m_nDepth = 0;
}

void EditHistory::BeginGroup() { ++m_nDepth; }

void EditHistory::EndGroup() {
    if (m_nDepth == 0) return;
    if (--m_nDepth == 0 && !m_open.empty()) {
        Push(std::move(m_open));
        m_open.clear();
    }
}

void EditHistory::Record(const Edit& edit) {
    if (m_nDepth > 0) {
        m_open.push_back(edit);
        return;
    }
    Push(Group{edit});
}

void EditHistory::Push(Group group) {
    m_redo.clear();
    m_undo.push_back(std::move(group));
    while (static_cast<int>(m_undo.size()) > kMaxGroups) m_undo.pop_front();
}

// Replays one edit; refuses (store untouched) when the store no longer holds
// what the edit expects at its place.
bool EditHistory::Apply(const Edit& edit, bool forward) {
    if (m_pStore == nullptr) return false;
    const bool inserting = (edit.kind == Edit::Insert) == forward && edit.kind != Edit::Replace;
    if (inserting) return m_pStore->InsertAt(edit.typeId, edit.index, forward ? edit.after : edit.before);
    const EventRecord* current = m_pStore->At(edit.typeId, edit.index);
    if (edit.kind == Edit::Replace) {
        if (current == nullptr || *current != (forward ? edit.before : edit.after)) return false;
        return m_pStore->ReplaceAt(edit.typeId, edit.index, forward ? edit.after : edit.before, nullptr);
    }
    // Erasing: the edit's own record must be there.
    if (current == nullptr || *current != (edit.kind == Edit::Insert ? edit.after : edit.before)) return false;
    return m_pStore->EraseAt(edit.typeId, edit.index, nullptr);
}

int EditHistory::Undo() {
    if (m_undo.empty() || m_nDepth > 0) return 0;
    Group group = std::move(m_undo.back());
    m_undo.pop_back();
    for (auto it = group.rbegin(); it != group.rend(); ++it) {
        if (!Apply(*it, false)) {
            Clear();
            return 0;
        }
    }
    m_redo.push_back(std::move(group));
    return 1;
}

int EditHistory::Redo() {
    if (m_redo.empty() || m_nDepth > 0) return 0;
    Group group = std::move(m_redo.back());
    m_redo.pop_back();
    for (const Edit& e : group) {
        if (!Apply(e, true)) {
            Clear();
            return 0;
        }
    }
    m_undo.push_back(std::move(group));
    return 1;
}
