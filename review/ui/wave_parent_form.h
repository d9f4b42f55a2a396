#pragma once

// The case window's forms: the case's channel strips with the side panel,
// and the event list.

#include <QString>

#include "controls/ui/lang_inter_form_view.h"
#include "review/ui/event_list_form.h"

class CGuiToolButton;
class CWaveView;
class QComboBox;
class QLabel;
class QScrollBar;
class QSplitter;
class QTableWidget;
class QWidget;

class CWaveParentForm : public CLangInterFormView {
public:
    enum {
        IDC_NAME = 3001,
        IDC_ID = 3002,
        IDC_MODEL = 3003,
        IDC_CHANNELS = 3004,
        IDC_RECORD_DATE = 3005,
        IDC_RECORD_START = 3006,
        IDC_RECORD_DURATION = 3007,
        IDC_PAGE_BACK = 3011,
        IDC_PAGE_FORWARD = 3012,
        IDC_ZOOM_IN = 3013,
        IDC_ZOOM_OUT = 3014,
        IDC_SHIFT_UP = 3015,
        IDC_SHIFT_DOWN = 3016,
        IDC_RESET_CHANNEL = 3017,
        IDC_SCREEN_TIME = 3020,
        IDC_SCROLL = 3021,
        IDC_MARK_TYPE = 3022,
    };

    CWaveParentForm();
    bool ApplyLanguageTexts() override;
    void OnInitialUpdate() override;
    // Rereads the case, the display styles and the channels, and redraws.
    void Refresh();
    // Redraws the strips (the events changed).
    void RedrawWaves();
    CEventListForm* EventList() const { return m_eventList; }
    CWaveView* WaveView() const { return m_wave; }
    // The event list pane: shown or hidden by the event view command.
    void ToggleEventList();

    // The text of a screen time ("30 s", "2 min", "Whole recording").
    static QString ScreenTimeText(int seconds);

private:
    QWidget* BuildSidePanel();
    CGuiToolButton* AddTool(QWidget* parent, int id, const QString& glyph);
    void SyncScrollBar();
    void FillChannels();
    void FillMarkTypes();
    int StripOfRow(int row) const;

    QLabel* m_name;
    QLabel* m_id;
    QLabel* m_model;
    QLabel* m_nameCaption;
    QLabel* m_idCaption;
    QLabel* m_modelCaption;
    QLabel* m_date;
    QLabel* m_start;
    QLabel* m_duration;
    QLabel* m_dateCaption;
    QLabel* m_startCaption;
    QLabel* m_durationCaption;
    QLabel* m_screenTimeCaption;
    QComboBox* m_screenTime;
    QLabel* m_markTypeCaption;
    QComboBox* m_markType;
    QTableWidget* m_channels;
    CWaveView* m_wave;
    QScrollBar* m_scroll;
    CEventListForm* m_eventList;
    bool m_bSyncing = false;
};

