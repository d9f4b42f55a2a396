#include "review/ui/wave_parent_form.h"

#include <QToolTip>

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "controls/ui/collapsible_splitter.h"
#include "controls/ui/gui_tool_button.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "review/open_case_steps.h"
#include "review/ui/wave_view.h"
#include "review/wave_layout.h"

namespace {

const QString kSection = QStringLiteral("Case Window");

QTableWidget* MakeTable(QWidget* parent, int id) {
    auto* t = new QTableWidget(parent);
    t->setColumnCount(2);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    platform::setControlId(t, id);
    return t;
}

// The case window's splitters: the bar's button hides the first pane (zone
// 3), the last one (zone 1, the event list only) or brings both back (2).
CCollapsibleSplitter* MakeCaseSplitter(Qt::Orientation orientation, QWidget* parent, bool lastMayHide) {
    auto* split = new CCollapsibleSplitter(orientation, parent);
    split->setChildrenCollapsible(true);
    QObject::connect(split, &CCollapsibleSplitter::Request, split, [split, orientation, lastMayHide](int zone) {
        if (split->count() < 2) return;
        const QList<int> sizes = split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (zone == 3) {
            split->setSizes({0, total});
        } else if (zone == 1 && lastMayHide) {
            split->setSizes({total, 0});
        } else {
            const int first = orientation == Qt::Horizontal ? std::min(200, total / 4) : total * 3 / 4;
            split->setSizes({first, total - first});
        }
    });
    return split;
}

QString Tip(const char* key) { return UiText(kSection, QLatin1String(key)); }

}  // namespace

CWaveParentForm::CWaveParentForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* info = new QHBoxLayout;
    auto pair = [&](QLabel** caption, QLabel** value, int id) {
        *caption = new QLabel(this);
        *value = new QLabel(this);
        platform::setControlId(*value, id);
        QFont bold = (*value)->font();
        bold.setBold(true);
        (*value)->setFont(bold);
        info->addWidget(*caption);
        info->addWidget(*value);
        info->addSpacing(16);
    };
    pair(&m_nameCaption, &m_name, IDC_NAME);
    pair(&m_idCaption, &m_id, IDC_ID);
    pair(&m_modelCaption, &m_model, IDC_MODEL);
    pair(&m_dateCaption, &m_date, IDC_RECORD_DATE);
    pair(&m_startCaption, &m_start, IDC_RECORD_START);
    pair(&m_durationCaption, &m_duration, IDC_RECORD_DURATION);
    info->addStretch(1);
    layout->addLayout(info);

    auto* vertical = MakeCaseSplitter(Qt::Vertical, this, true);
    auto* horizontal = MakeCaseSplitter(Qt::Horizontal, vertical, false);
    horizontal->addWidget(BuildSidePanel());
    auto* waves = new QWidget(horizontal);
    auto* wavesLayout = new QVBoxLayout(waves);
    wavesLayout->setContentsMargins(0, 0, 0, 0);
    wavesLayout->setSpacing(0);
    m_wave = new CWaveView(waves);
    m_scroll = new QScrollBar(Qt::Horizontal, waves);
    platform::setControlId(m_scroll, IDC_SCROLL);
    wavesLayout->addWidget(m_wave, 1);
    wavesLayout->addWidget(m_scroll);
    horizontal->addWidget(waves);
    horizontal->setStretchFactor(0, 0);
    horizontal->setStretchFactor(1, 1);
    horizontal->setSizes({200, 1200});
    m_eventList = new CEventListForm;
    vertical->addWidget(horizontal);
    vertical->addWidget(m_eventList);
    vertical->setStretchFactor(0, 1);
    m_eventList->hide();
    layout->addWidget(vertical, 1);

    m_wave->onWindowChanged = [this]() { SyncScrollBar(); };
    m_eventList->onEventChosen = [this](const EventRecord& e) { m_wave->ShowEvent(e); };
    // Delete in the list removes the event as Delete on the strips does.
    m_eventList->onDeleteRequested = [this](const EventRecord& e) {
        m_wave->SelectEvent(e);
        m_wave->DeleteSelection();
    };
    // The list's highlight follows the strips' selection, edits included.
    m_wave->onSelectionChanged = [this]() {
        if (!m_wave->Selection().empty()) m_eventList->SetCurrentEvent(m_wave->Selection().front());
    };
    m_wave->onCurrentChanged = [this](int strip) {
        m_bSyncing = true;
        m_channels->clearSelection();
        for (int row = 0; row < m_channels->rowCount(); ++row) {
            if (strip >= 0 && StripOfRow(row) == strip) m_channels->selectRow(row);
        }
        m_bSyncing = false;
    };
    QObject::connect(m_scroll, &QScrollBar::valueChanged, this, [this](int seconds) {
        if (!m_bSyncing) m_wave->SetBegin(static_cast<int64_t>(seconds) * 1000);
    });
    QObject::connect(m_screenTime, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (!m_bSyncing && index >= 0) m_wave->SetScreenTimeIndex(index);
    });
    QObject::connect(m_channels, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_bSyncing) m_wave->SetCurrentStrip(StripOfRow(row));
    });
}

CGuiToolButton* CWaveParentForm::AddTool(QWidget* parent, int id, const QString& glyph) {
    auto* b = new CGuiToolButton(parent);
    b->setText(glyph);
    b->ShowText(true);
    b->setMinimumSize(30, 26);
    platform::setControlId(b, id);
    return b;
}

QWidget* CWaveParentForm::BuildSidePanel() {
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 4, 4, 4);
    m_screenTimeCaption = new QLabel(panel);
    m_screenTime = new QComboBox(panel);
    platform::setControlId(m_screenTime, IDC_SCREEN_TIME);
    for (size_t i = 0; i < wave::ScreenTimes().size(); ++i) m_screenTime->addItem(QString());
    v->addWidget(m_screenTimeCaption);
    v->addWidget(m_screenTime);
    // The type a drag on the strips marks; the first entry only selects.
    m_markTypeCaption = new QLabel(panel);
    m_markType = new QComboBox(panel);
    platform::setControlId(m_markType, IDC_MARK_TYPE);
    v->addWidget(m_markTypeCaption);
    v->addWidget(m_markType);
    QObject::connect(m_markType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        m_wave->SetMarkType(index > 0 ? m_markType->itemData(index).toInt() : -1);
    });

    auto* pages = new QHBoxLayout;
    CGuiToolButton* back = AddTool(panel, IDC_PAGE_BACK, QStringLiteral("\u25C0"));
    CGuiToolButton* forward = AddTool(panel, IDC_PAGE_FORWARD, QStringLiteral("\u25B6"));
    pages->addWidget(back);
    pages->addWidget(forward);
    pages->addStretch(1);
    v->addLayout(pages);
    auto* amplitude = new QHBoxLayout;
    CGuiToolButton* zoomIn = AddTool(panel, IDC_ZOOM_IN, QStringLiteral("+"));
    CGuiToolButton* zoomOut = AddTool(panel, IDC_ZOOM_OUT, QStringLiteral("\u2212"));
    CGuiToolButton* up = AddTool(panel, IDC_SHIFT_UP, QStringLiteral("\u25B2"));
    CGuiToolButton* down = AddTool(panel, IDC_SHIFT_DOWN, QStringLiteral("\u25BC"));
    CGuiToolButton* reset = AddTool(panel, IDC_RESET_CHANNEL, QStringLiteral("1:1"));
    for (CGuiToolButton* b : {zoomIn, zoomOut, up, down, reset}) amplitude->addWidget(b);
    amplitude->addStretch(1);
    v->addLayout(amplitude);
    QObject::connect(back, &CGuiToolButton::clicked, this, [this]() { m_wave->Page(-1); });
    QObject::connect(forward, &CGuiToolButton::clicked, this, [this]() { m_wave->Page(1); });
    // The amplitude buttons act on the chosen channel; without one they say
    // how to choose it instead of doing nothing.
    auto onChannel = [this](CGuiToolButton* b, std::function<void()> act) {
        QObject::connect(b, &CGuiToolButton::clicked, this, [this, b, act]() {
            if (m_wave->CurrentStrip() < 0) {
                QToolTip::showText(b->mapToGlobal(QPoint(0, b->height())), Tip("IDS_CHOOSE_CHANNEL_FIRST"), b);
                return;
            }
            act();
        });
    };
    onChannel(zoomIn, [this]() { m_wave->ZoomCurrent(true); });
    onChannel(zoomOut, [this]() { m_wave->ZoomCurrent(false); });
    onChannel(up, [this]() { m_wave->ShiftCurrent(1); });
    onChannel(down, [this]() { m_wave->ShiftCurrent(-1); });
    onChannel(reset, [this]() { m_wave->ResetCurrent(); });

    m_channels = MakeTable(panel, IDC_CHANNELS);
    m_channels->setSelectionMode(QAbstractItemView::SingleSelection);
    m_channels->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_channels->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    v->addWidget(m_channels, 1);
    panel->setMinimumWidth(150);
    return panel;
}

QString CWaveParentForm::ScreenTimeText(int seconds) {
    if (seconds == wave::kWholeNight) return Tip("IDS_WHOLE_NIGHT");
    if (seconds < 60) return Tip("IDS_SECONDS").arg(seconds);
    if (seconds < 3600) return Tip("IDS_MINUTES").arg(seconds / 60);
    return Tip("IDS_HOURS").arg(seconds / 3600);
}

void CWaveParentForm::ToggleEventList() {
    m_eventList->setVisible(!m_eventList->isVisible());
    if (m_eventList->isVisible()) m_eventList->Refresh();
}

bool CWaveParentForm::ApplyLanguageTexts() {
    m_nameCaption->setText(UiText(kSection, QStringLiteral("IDS_PATIENT_NAME")));
    m_idCaption->setText(UiText(kSection, QStringLiteral("IDS_CASE_ID")));
    m_modelCaption->setText(UiText(kSection, QStringLiteral("IDS_MODEL")));
    m_dateCaption->setText(UiText(kSection, QStringLiteral("IDS_RECORD_DATE")));
    m_startCaption->setText(UiText(kSection, QStringLiteral("IDS_RECORD_START")));
    m_durationCaption->setText(UiText(kSection, QStringLiteral("IDS_RECORD_DURATION")));
    m_screenTimeCaption->setText(Tip("IDS_SCREEN_TIME"));
    m_bSyncing = true;
    for (int i = 0; i < m_screenTime->count(); ++i)
        m_screenTime->setItemText(i, ScreenTimeText(wave::ScreenTimes()[static_cast<size_t>(i)]));
    m_bSyncing = false;
    const struct {
        int id;
        const char* key;
    } tips[] = {{IDC_PAGE_BACK, "IDS_PAGE_BACK"},       {IDC_PAGE_FORWARD, "IDS_PAGE_FORWARD"},
                {IDC_ZOOM_IN, "IDS_ZOOM_IN"},           {IDC_ZOOM_OUT, "IDS_ZOOM_OUT"},
                {IDC_SHIFT_UP, "IDS_SHIFT_UP"},         {IDC_SHIFT_DOWN, "IDS_SHIFT_DOWN"},
                {IDC_RESET_CHANNEL, "IDS_RESET_CHANNEL"}};
    for (const auto& t : tips) {
        if (auto* b = platform::control<CGuiToolButton>(this, t.id)) b->SetToolTip(Tip(t.key));
    }
    m_screenTime->setToolTip(Tip("IDS_SCREEN_TIME"));
    m_channels->setHorizontalHeaderLabels(
        {UiText(kSection, QStringLiteral("IDS_CHANNEL")), UiText(kSection, QStringLiteral("IDS_RATE_HZ"))});
    m_channels->horizontalHeaderItem(1)->setToolTip(UiText(kSection, QStringLiteral("IDS_SAMPLE_RATE")));
    m_markTypeCaption->setText(Tip("IDS_MARK_TYPE"));
    FillMarkTypes();
    m_eventList->ApplyLanguageTexts();
    m_wave->update();  // texts drawn in the strips
    return true;
}

void CWaveParentForm::OnInitialUpdate() {
    ApplyLanguageTexts();
    Refresh();
}

void CWaveParentForm::FillChannels() {
    // The recording's channels with their rates (the strips' when the case
    // was opened without the open-case road); a row picks the strip of its name.
    QList<QPair<QString, int>> rows;
    for (const CaseChannel& c : OpenCaseChannels()) rows.append({c.Name, c.Samples});
    const CWaveStrips& strips = m_wave->Strips();
    if (rows.isEmpty()) {
        for (int i = 0; i < strips.Count(); ++i) rows.append({strips.Strip(i).name, strips.Strip(i).info.Samples});
    }
    m_bSyncing = true;
    m_channels->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_channels->setItem(i, 0, new QTableWidgetItem(rows[i].first));
        m_channels->setItem(i, 1, new QTableWidgetItem(QString::number(rows[i].second)));
    }
    m_bSyncing = false;
}

void CWaveParentForm::FillMarkTypes() {
    const int chosen = m_wave->MarkType();
    const QSignalBlocker block(m_markType);
    m_markType->clear();
    m_markType->addItem(Tip("IDS_NO_MARK"), -1);
    if (g_pSettingsSet != nullptr) {
        for (const MarkRecord& m : g_pSettingsSet->m_MarkSettings.GetMarks()) {
            QPixmap swatch(12, 12);
            swatch.fill(QColor(m.Red(), m.Green(), m.Blue()));
            const QString name = g_pSettingsSet->m_LanguageTexts.FindText(m.MarkName);
            m_markType->addItem(QIcon(swatch), name.isEmpty() ? m.NameType : name, m.MarkID);
        }
    }
    const int index = m_markType->findData(chosen);
    m_markType->setCurrentIndex(index < 0 ? 0 : index);
    m_wave->SetMarkType(index <= 0 ? -1 : chosen);
}

int CWaveParentForm::StripOfRow(int row) const {
    const QTableWidgetItem* item = row >= 0 ? m_channels->item(row, 0) : nullptr;
    if (item == nullptr) return -1;
    const CWaveStrips& strips = m_wave->Strips();
    for (int i = 0; i < strips.Count(); ++i) {
        if (strips.Strip(i).name.compare(item->text(), Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void CWaveParentForm::Refresh() {
    m_name->setText(g_patientInfo.m_strName);
    m_id->setText(QString::number(g_patientInfo.m_nOrderID));
    m_model->setText(g_strProject);
    const QDateTime start = g_patientInfo.m_tRecordStart;
    m_date->setText(start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    m_start->setText(start.isValid() ? start.toString(QStringLiteral("hh:mm:ss")) : QString());
    m_duration->setText(DurationTextOfSeconds(g_caseFiles.GetRecordLength()));
    m_wave->Rebuild();
    FillChannels();
    FillMarkTypes();
    m_bSyncing = true;
    m_screenTime->setCurrentIndex(m_wave->ScreenTimeIndex());
    m_bSyncing = false;
    SyncScrollBar();
    m_eventList->Refresh();
    m_wave->update();
}

void CWaveParentForm::RedrawWaves() {
    m_wave->update();
    if (m_eventList->isVisible()) m_eventList->Refresh();
}

void CWaveParentForm::SyncScrollBar() {
    m_bSyncing = true;
    const int64_t last = std::max<int64_t>(0, m_wave->RecordMs() - m_wave->Length());
    m_scroll->setRange(0, static_cast<int>(last / 1000));
    m_scroll->setPageStep(static_cast<int>(std::max<int64_t>(1, m_wave->Length() / 1000)));
    m_scroll->setSingleStep(static_cast<int>(std::max<int64_t>(1, m_wave->Length() / 10000)));
    m_scroll->setValue(static_cast<int>(m_wave->Begin() / 1000));
    if (m_screenTime->currentIndex() != m_wave->ScreenTimeIndex()) m_screenTime->setCurrentIndex(m_wave->ScreenTimeIndex());
    m_bSyncing = false;
}

