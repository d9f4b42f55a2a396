#include "review/ui/wave_parent_form.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

#include "app/app_globals.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "review/open_case_steps.h"

namespace {

const QString kSection = QStringLiteral("Case Window");

// The rows of the case form, in order.
const char* const kFormKeys[] = {"IDS_PATIENT_NAME", "IDS_CASE_ID",      "IDS_MODEL",
                                 "IDS_RECORD_DATE",  "IDS_RECORD_START", "IDS_RECORD_DURATION"};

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

}  // namespace

CWaveParentForm::CWaveParentForm() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLabel(this);
    m_id = new QLabel(this);
    m_model = new QLabel(this);
    platform::setControlId(m_name, IDC_NAME);
    platform::setControlId(m_id, IDC_ID);
    m_date = new QLabel(this);
    m_start = new QLabel(this);
    m_duration = new QLabel(this);
    platform::setControlId(m_model, IDC_MODEL);
    platform::setControlId(m_date, IDC_RECORD_DATE);
    platform::setControlId(m_start, IDC_RECORD_START);
    platform::setControlId(m_duration, IDC_RECORD_DURATION);
    QLabel* values[] = {m_name, m_id, m_model, m_date, m_start, m_duration};
    for (int row = 0; row < static_cast<int>(std::size(kFormKeys)); ++row)
        form->addRow(UiText(kSection, QLatin1String(kFormKeys[row])), values[row]);
    layout->addLayout(form);
    auto* split = new QSplitter(Qt::Vertical, this);
    m_channels = MakeTable(split, IDC_CHANNELS);
    m_eventList = new CEventListForm;
    split->addWidget(m_channels);
    split->addWidget(m_eventList);
    m_eventList->hide();
    layout->addWidget(split, 1);
}

void CWaveParentForm::ToggleEventList() {
    m_eventList->setVisible(!m_eventList->isVisible());
    if (m_eventList->isVisible()) m_eventList->Refresh();
}

bool CWaveParentForm::ApplyLanguageTexts() {
    auto* form = findChild<QFormLayout*>();
    if (form) {
        for (int row = 0; row < static_cast<int>(std::size(kFormKeys)); ++row) {
            if (auto* item = form->itemAt(row, QFormLayout::LabelRole)) {
                if (auto* label = qobject_cast<QLabel*>(item->widget())) {
                    label->setText(UiText(kSection, QLatin1String(kFormKeys[row])));
                }
            }
        }
    }
    m_channels->setHorizontalHeaderLabels(
        {UiText(kSection, QStringLiteral("IDS_CHANNEL")), UiText(kSection, QStringLiteral("IDS_SAMPLE_RATE"))});
    m_eventList->ApplyLanguageTexts();
    return true;
}

void CWaveParentForm::OnInitialUpdate() {
    ApplyLanguageTexts();
    Refresh();
}

void CWaveParentForm::Refresh() {
    m_name->setText(g_patientInfo.m_strName);
    m_id->setText(QString::number(g_patientInfo.m_nOrderID));
    m_model->setText(g_strProject);
    const QDateTime start = g_patientInfo.m_tRecordStart;
    m_date->setText(start.isValid() ? start.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    m_start->setText(start.isValid() ? start.toString(QStringLiteral("hh:mm:ss")) : QString());
    m_duration->setText(DurationTextOfSeconds(g_caseFiles.GetRecordLength()));
    const QList<CaseChannel> channels = OpenCaseChannels();
    m_channels->setRowCount(static_cast<int>(channels.size()));
    for (int i = 0; i < channels.size(); ++i) {
        m_channels->setItem(i, 0, new QTableWidgetItem(channels[i].Name));
        m_channels->setItem(i, 1, new QTableWidgetItem(QString::number(channels[i].Samples)));
    }
    m_eventList->Refresh();
}

CEventListForm::CEventListForm() {
    auto* layout = new QVBoxLayout(this);
    m_events = MakeTable(this, IDC_EVENTS);
    layout->addWidget(m_events);
}

bool CEventListForm::ApplyLanguageTexts() {
    m_events->setHorizontalHeaderLabels(
        {UiText(kSection, QStringLiteral("IDS_EVENT_TYPE")), UiText(kSection, QStringLiteral("IDS_EVENT_COUNT"))});
    return true;
}

void CEventListForm::Refresh() {
    const auto counts = EventTypeCounts();
    m_events->setRowCount(static_cast<int>(counts.size()));
    for (int i = 0; i < counts.size(); ++i) {
        m_events->setItem(i, 0, new QTableWidgetItem(counts[i].first));
        m_events->setItem(i, 1, new QTableWidgetItem(QString::number(counts[i].second)));
    }
}
