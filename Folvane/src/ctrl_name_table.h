#pragma once

// The table that turns a control's page group and ID into its name. Entries
// are kept in the order added; duplicates are allowed and a lookup finds the
// first.

#include <QString>

#include <vector>

namespace folvane {

struct CtrlNameEntry {
    int Kind = 0;   // in a query: 0 find by group and ID, 1 find by name
    int Group = 0;  // the page group that holds the control
    int ID = 0;
    int Value = 0;
    QString Name;
};

class CtrlNameTable {
public:
    virtual ~CtrlNameTable();

    void Add(const CtrlNameEntry& entry) { m_entries.push_back(entry); }
    void Clear() { m_entries.clear(); }
    // 0 and the stored entry copied into `query` on a match; 9 otherwise, with
    // the query unchanged.
    int Find(CtrlNameEntry& query) const;

    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<CtrlNameEntry> m_entries;
    std::vector<int> m_words;  // carried, never used
};

}  // namespace folvane
