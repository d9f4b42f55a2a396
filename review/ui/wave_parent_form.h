#pragma once

// The case window's forms: the case with its channels, and the event list.

#include "controls/ui/lang_inter_form_view.h"

class QLabel;
class QTableWidget;

class CEventListForm : public CLangInterFormView {
public:
    enum { IDC_EVENTS = 3101 };

    CEventListForm();
    bool ApplyLanguageTexts() override;
    void Refresh();

private:
    QTableWidget* m_events;
};

class CWaveParentForm : public CLangInterFormView {
public:
    enum {
        IDC_NAME = 3001,
        IDC_ID = 3002,
        IDC_MODEL = 3003,
        IDC_CHANNELS = 3004,
        IDC_RECORD_DATE = 3005,
        IDC_RECORD_START = 3006,
        IDC_RECORD_DURATION = 3007
    };

    CWaveParentForm();
    bool ApplyLanguageTexts() override;
    void OnInitialUpdate() override;
    // Rereads the case and its channels.
    void Refresh();
    CEventListForm* EventList() const { return m_eventList; }
    // The event list pane: shown or hidden by the event view command.
    void ToggleEventList();

private:
    QLabel* m_name;
    QLabel* m_id;
    QLabel* m_model;
    QLabel* m_date;
    QLabel* m_start;
    QLabel* m_duration;
    QTableWidget* m_channels;
    CEventListForm* m_eventList;
};

