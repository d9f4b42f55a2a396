#include "cases/ui/device_time_dlg.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "cases/ui/recorder_work.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

CDeviceTimeDlg::CDeviceTimeDlg(QWidget* parent, HidLinkOptions link) : QDialog(parent), m_link(link) {
    using platform::setControlId;
    const QString gs = QStringLiteral("Global Setting");
    setWindowTitle(UiText(gs, QStringLiteral("IDS_CONNECTION")));
    auto* group = new QGroupBox(UiText(gs, QStringLiteral("IDS_SYSTEMTIME")), this);
    setControlId(group, IDC_GROUP);
    // The computer's date and time, shown only: the recorder gets the clock of the moment it is set.
    const QDateTime now = QDateTime::currentDateTime();
    auto* date = new QDateEdit(now.date(), group);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setReadOnly(true);
    setControlId(date, IDC_DATE);
    auto* time = new QTimeEdit(now.time(), group);
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    time->setReadOnly(true);
    setControlId(time, IDC_TIME);
    auto* row = new QHBoxLayout(group);
    row->addWidget(date);
    row->addWidget(time);
    m_update = new QPushButton(UiText(gs, QStringLiteral("IDS_UPDATEDEVTIME")), this);
    setControlId(m_update, IDC_UPDATE);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_update);
    connect(m_update, &QPushButton::clicked, this, [this]() { OnUpdateDeviceTime(); });
}

void CDeviceTimeDlg::OnUpdateDeviceTime() {
    m_update->setEnabled(false);
    const HidLinkOptions link = m_link;
    // 1 when the recorder acknowledged (the exchange's own result).
    const int acknowledged = RunRecorderWork([link](const std::atomic<int>&) { return UpdateDeviceTime(link); });
    m_update->setEnabled(true);
    UiMessage(UiText(QStringLiteral("Message"), acknowledged == 1 ? QStringLiteral("IDS_MESSAGETIME") : QStringLiteral("IDS_MESSAGE27")));
}
