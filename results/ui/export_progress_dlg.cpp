#include "results/ui/export_progress_dlg.h"

#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

// The file and the reason of a failed save, on a line of its own.
QString ExportReason() {
    const QString why = LastExportError();
    return why.isEmpty() ? QString() : QStringLiteral("\r\n") + why;
}


QString Excel(const char* key) { return UiText(QStringLiteral("Excel"), QLatin1String(key)); }

}  // namespace

CExportProgressDlg::CExportProgressDlg(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Excel("IDS_STATIC_PRINT_WORD"));
    m_text = new QLabel(QString::fromUtf8("正在导出,请稍后......"), this);
    platform::setControlId(m_text, IDC_EXPORT_TEXT);
    m_text->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    g_nExportStatus = 0;
    m_timer1.setInterval(100);
    m_timer1.setSingleShot(true);
    m_timer2.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, [this]() { OnTimer(1); });
    connect(&m_timer2, &QTimer::timeout, this, [this]() { OnTimer(2); });
    m_timer1.start();
    m_timer2.start();
}

CExportProgressDlg::~CExportProgressDlg() {
    // The worker works on its own copy of the request: when it has not ended
    // in a while it finishes the file on its own, and the window goes on.
    if (m_thread.joinable() && !WaitForWorker(5000)) m_thread.detach();
}

bool CExportProgressDlg::WaitForWorker(int milliseconds) {
    if (!m_thread.joinable()) return true;
    for (int waited = 0; !m_workerDone->load() && waited < milliseconds; waited += 10) QThread::msleep(10);
    if (!m_workerDone->load()) return false;
    m_thread.join();
    return true;
}

bool CExportProgressDlg::SetTarget(const QString& path, const ExportRequest* request) {
    if (!request) return false;
    m_strTarget = path;
    m_request = *request;
    m_request.target = path;
    m_bHaveRequest = true;
    return true;
}

bool CExportProgressDlg::StartExportThread() {
    if (m_thread.joinable() || !m_bHaveRequest) return false;
    g_nExportStatus = 0;
    const ExportRequest request = m_request;
    m_workerDone = std::make_shared<std::atomic<bool>>(false);
    m_thread = std::thread([request, done = m_workerDone]() {
        ExportSpreadsheet(request);
        *done = true;
    });
    return true;
}

void CExportProgressDlg::OnTimer(int id) {
    if (id == 1) {
        m_timer1.stop();
        if (!StartExportThread()) {
            m_timer2.stop();
            UiMessage(Excel("IDS_WORD_CREATE_ERROR") + QStringLiteral("Error code:104"), platform::MB_ICONWARNING);
            Finish(QDialog::Rejected);
        }
        return;
    }
    int dots = g_nExportDots.load() + 1;
    if (dots > 6) dots = 0;
    g_nExportDots = dots;
    const int status = g_nExportStatus.load();
    switch (status) {
        case 0: m_text->setText(Excel("IDS_STATIC_PRINT_WORD") + QString(dots, QLatin1Char('.'))); break;
        case 1: {
            m_timer2.stop();
            WaitForWorker(20);  // the file was saved before the status said so
            if (platform::Ui().MessageBox(this, Excel("IDS_MESSAGE51") + QStringLiteral("\r\n"), QString(),
                                          platform::MB_OKCANCEL | platform::MB_ICONQUESTION) == platform::IDOK) {
                if (platform::Ui().ShellOpen(m_strTarget) <= 32)
                    UiMessage(Excel("IDS_OPEN_FAILED") + QStringLiteral("\r\n") + m_strTarget, platform::MB_ICONWARNING);
            }
            Finish(QDialog::Accepted);
            break;
        }
        case 2:
            m_timer2.stop();
            WaitForWorker(5000);
            UiMessage(Excel("IDS_WORD_CREATE_ERROR") + QStringLiteral("Error code:101\r\n") +
                          UiText(QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE4")) + QStringLiteral(":") +
                          Excel("IDS_EXCEL_PROMPT") + ExportReason(),
                      platform::MB_ICONINFORMATION);
            Finish(QDialog::Accepted);
            break;
        case 3:
            m_timer2.stop();
            UiMessage(Excel("IDS_MESSAGE52") + QStringLiteral("Error code:102") + ExportReason(), platform::MB_ICONWARNING);
            Finish(QDialog::Accepted);
            break;
        case 4:
        case 5:
        case 6:
            m_timer2.stop();
            UiMessage(Excel("IDS_WORD_CREATE_ERROR") + QStringLiteral("Error code:%1").arg(99 + status),
                      platform::MB_ICONWARNING);
            Finish(QDialog::Accepted);
            break;
        default: break;
    }
}

void CExportProgressDlg::Finish(int result) { done(result); }

// Escape closes the dialog at any time: a worker still running finishes the
// file on its own (the dialog waits for it a little when it goes).
void CExportProgressDlg::reject() {
    m_timer1.stop();
    m_timer2.stop();
    QDialog::reject();
}
