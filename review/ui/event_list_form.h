#pragma once

// The case window's event view: every event of the case (type, begin clock
// time, duration, parameter, analysis or user) and a tree of the types with
// their counts. The rows are made on a worker from a copy of the store taken
// on this thread; the live store is never read from another thread.

#include <QString>
#include <functional>
#include <thread>
#include <vector>

#include "analysis/event_record.h"
#include "controls/ui/lang_inter_form_view.h"

class QTableWidget;
class QTreeWidget;

class CEventListForm : public CLangInterFormView {
public:
    enum { IDC_EVENTS = 3101, IDC_EVENT_TREE = 3102 };

    struct Row {
        EventRecord event;
        QString type, begin, duration, param, source;
    };
    struct TypeCount {
        QString type;
        int count = 0;
        int typeId = 0;
    };

    CEventListForm();
    ~CEventListForm() override;
    bool ApplyLanguageTexts() override;
    // Takes a copy of the store and fills the list and tree from it on a worker.
    void Refresh();
    // Whether the rows of the last Refresh are shown (for those that wait on it).
    bool Filled() const { return m_nShown == m_nAsked; }
    // The rows the list shows (those of the chosen type, or all).
    const std::vector<Row>& Rows() const { return m_rows; }
    QTableWidget* List() const { return m_events; }
    QTreeWidget* Tree() const { return m_tree; }
    // The type the list is narrowed to by the type table; -1: every type.
    int TypeFilter() const { return m_nTypeFilter; }
    // Marks the event as the list's current one (the case window selected
    // it); the list follows it through its refreshes. Nobody is told.
    void SetCurrentEvent(const EventRecord& e);
    // Called when the user picks an event in the list, or a type in the type
    // table (its first event).
    std::function<void(const EventRecord&)> onEventChosen;
    // Called when the user presses Delete on an event of the list.
    std::function<void(const EventRecord&)> onDeleteRequested;

private:
    void Show(int generation, std::vector<Row> rows, std::vector<TypeCount> counts);
    // Fills the table with the rows of the chosen type and marks the current event.
    void ShowRows();
    // The row highlighted and scrolled to; -1: none highlighted.
    void HighlightRow(int row);
    void ChooseType(int typeId);

    QTableWidget* m_events;
    QTreeWidget* m_tree;
    std::vector<Row> m_allRows;
    std::vector<Row> m_rows;
    int m_nTypeFilter = -1;
    bool m_bHasCurrent = false;
    EventRecord m_current;
    std::thread m_worker;
    int m_nAsked = 0;
    int m_nShown = 0;
    int m_nObserver = 0;
    bool m_bFilling = false;
};
