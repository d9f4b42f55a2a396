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
    };

    CEventListForm();
    ~CEventListForm() override;
    bool ApplyLanguageTexts() override;
    // Takes a copy of the store and fills the list and tree from it on a worker.
    void Refresh();
    // Whether the rows of the last Refresh are shown (for those that wait on it).
    bool Filled() const { return m_nShown == m_nAsked; }
    const std::vector<Row>& Rows() const { return m_rows; }
    QTableWidget* List() const { return m_events; }
    QTreeWidget* Tree() const { return m_tree; }
    // Called when the user picks an event in the list.
    std::function<void(const EventRecord&)> onEventChosen;

private:
    void Show(int generation, std::vector<Row> rows, std::vector<TypeCount> counts);

    QTableWidget* m_events;
    QTreeWidget* m_tree;
    std::vector<Row> m_rows;
    std::thread m_worker;
    int m_nAsked = 0;
    int m_nShown = 0;
    int m_nObserver = 0;
    bool m_bFilling = false;
};
