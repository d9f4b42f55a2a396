#include "cases/ui/calibration_dlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

QString Message(const QString& key) { return UiText(QStringLiteral("Message"), key); }

}  // namespace

CCalibrationDlg::CCalibrationDlg(QWidget* parent, SerialLinkOptions link, CalibrationOptions calibration)
    : QDialog(parent), m_link(std::move(link)), m_calibration(calibration) {
    setWindowTitle(Message(QStringLiteral("IDS_MESSAGE_68843")));
    m_status = new QLabel(QString::fromUtf8("正在校准，请等待不少于30秒的时间。"), this);
    platform::setControlId(m_status, IDC_STATUS);
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(360);
    m_start = new QPushButton(QString::fromUtf8("开始校准"), this);
    platform::setControlId(m_start, IDC_START);
    m_ok = new QPushButton(UiText(QStringLiteral("Case Manage"), QStringLiteral("IDOK")), this);
    platform::setControlId(m_ok, platform::IDOK);
    m_cancel = new QPushButton(UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_IDCANCEL")), this);
    platform::setControlId(m_cancel, platform::IDCANCEL);
    m_cancel->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, [this]() { OnStartCalibration(); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CCalibrationDlg::reject);
    // Opening: the start caption, the status hidden until the recorder waits.
    m_start->setText(Message(QStringLiteral("IDS_MESSAGE_68844")));
    m_status->hide();
}

CCalibrationDlg::~CCalibrationDlg() { m_task.Join(); }

void CCalibrationDlg::OnStartCalibration() {
    if (m_bCalibrating) return;
    m_bCalibrating = true;
    m_ok->hide();
    m_start->setEnabled(false);
    m_cancel->show();
    m_cancel->setEnabled(true);
    auto result = std::make_shared<CalibrationResult>();
    m_result = result;
    QPointer<CCalibrationDlg> self(this);
    const SerialLinkOptions link = m_link;
    const CalibrationOptions calibration = m_calibration;
    m_task.Start(
        [result, link, calibration, self](const std::atomic<int>& cancel) {
            // The waiting text shows once the start byte is about to go out.
            *result = RunCalibration(link, &cancel, [self]() {
                QMetaObject::invokeMethod(
                    qApp, [self]() {
                        if (!self) return;
                        self->m_status->setText(Message(QStringLiteral("IDS_MESSAGE_68845")));
                        self->m_status->show();
                    },
                    Qt::QueuedConnection);
            }, calibration);
            return int(result->status);
        },
        this, [this](int status) { OnFinished(status); });
}

void CCalibrationDlg::OnFinished(int status) {
    m_bCalibrating = false;
    m_cancel->hide();
    m_ok->show();
    const CalibrationResult result = m_result ? *m_result : CalibrationResult();
    // Before the line was opened the recorder was not reached: a message, and
    // the dialog may start again.
    if (status == int(CalibrationStatus::WakeFailed) || status == int(CalibrationStatus::PortNotOpened)) {
        m_start->setEnabled(true);
        UiMessage(Message(result.messageKey));
        return;
    }
    m_status->setText(Message(result.messageKey));
    m_status->show();
}

void CCalibrationDlg::reject() {
    // A running calibration is cancelled (the recorder gets its cancel byte)
    // and awaited before the dialog closes; the worker is never killed.
    if (m_bCalibrating) {
        m_cancel->setEnabled(false);
        m_task.Cancel();
        return;
    }
    QDialog::reject();
}
