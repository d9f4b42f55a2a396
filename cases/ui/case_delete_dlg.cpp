#include "cases/ui/case_delete_dlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <chrono>

#include "app/app_globals.h"
#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/edf_to_raw_converter.h"
#include "controls/ui/percent_bar.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

namespace {

CaseProcessing& Installed() {
    static CaseProcessing p;
    return p;
}

CaseProcessing& Override() {
    static CaseProcessing p;
    return p;
}

}  // namespace

CaseProcessing DefaultCaseProcessing() {
    CaseProcessing p = Installed();
    // Nothing installed: a run that does nothing and reports a failure.
    if (!p.process) p.process = [](const QString&, std::atomic<int>*) { return 0; };
    if (!p.reset) p.reset = []() {};
    if (!p.progress) p.progress = []() { return g_nProcessProgress.load(); };
    if (!p.step) p.step = []() { return g_strProcessStep.Get(); };
    if (!p.finished) p.finished = []() { return 1; };
    return p;
}

void SetDefaultCaseProcessing(const CaseProcessing& processing) { Installed() = processing; }

void SetCaseProcessing(const CaseProcessing& processing) { Override() = processing; }

CCaseDeleteDlg::CCaseDeleteDlg(QWidget* parent) : QDialog(parent), m_processing(DefaultCaseProcessing()) {
    const CaseProcessing& o = Override();
    if (o.process) m_processing.process = o.process;
    if (o.reset) m_processing.reset = o.reset;
    if (o.progress) m_processing.progress = o.progress;
    if (o.step) m_processing.step = o.step;
    if (o.finished) m_processing.finished = o.finished;

    setWindowTitle(QStringLiteral("Dialog"));
    m_processing.reset();
    auto* layout = new QHBoxLayout(this);
    m_wndProgress = new CPercentBar(this);
    platform::setControlId(m_wndProgress, IDC_PROGRESS);
    m_wndProgress->setMinimumSize(380, 22);
    m_cancel = new QPushButton(UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_IDCANCEL")), this);
    platform::setControlId(m_cancel, IDC_CANCEL);
    m_cancel->setAutoDefault(false);
    layout->addWidget(m_wndProgress, 1);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &CCaseDeleteDlg::reject);

    m_wndProgress->SetRange(0, 100);
    m_wndProgress->SetPos(0);
    m_wndProgress->SetGradientColors(QColor(1, 200, 1), QColor(100, 255, 100));
    m_wndProgress->SetBkColor(Qt::white);
    m_wndProgress->SetTextColor(QColor(0, 0, 155));
    m_wndProgress->ShowText(true);

    m_timer1.setSingleShot(true);
    m_timer1.setInterval(100);
    m_timer2.setInterval(1);
    connect(&m_timer1, &QTimer::timeout, this, [this]() { OnTimer1(); });
    connect(&m_timer2, &QTimer::timeout, this, [this]() { OnTimer2(); });
}

CCaseDeleteDlg::~CCaseDeleteDlg() {
    g_nCancelProcess = 1;
    if (m_worker.joinable()) m_worker.join();
}

void CCaseDeleteDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_bTimersStarted) return;
    m_bTimersStarted = true;
    m_timer1.start();
    m_timer2.start();
}

void CCaseDeleteDlg::OnTimer1() {
    if (m_bCancelling) return;
    m_bStarted = true;
    const QString folder = g_strCaseFolder;
    auto process = m_processing.process;
    // Cleared here, not on the worker: a cancel given as the worker starts
    // must not be wiped by it.
    g_nCancelProcess = 0;
    RefreshErrorLogCaseIdentity();  // the worker's log lines name this case
    m_worker = std::thread([this, folder, process]() {
        m_nProcessResult = process(folder, &g_nCancelProcess);
        m_bWorkerDone = true;
        QMetaObject::invokeMethod(this, [this]() { OnWorkerDone(); }, Qt::QueuedConnection);
    });
}

void CCaseDeleteDlg::OnTimer2() {
    const QString step = m_processing.step();
    if (windowTitle() != step) setWindowTitle(step);
    const int pos = m_processing.progress();
    if (m_wndProgress->GetPos() != pos) m_wndProgress->SetPos(pos);
    if (m_processing.finished()) m_timer2.stop();
}

void CCaseDeleteDlg::OnWorkerDone() {
    if (m_bCancelling) return;
    if (m_worker.joinable()) m_worker.join();
    accept();
}

void CCaseDeleteDlg::StopWorker() {
    if (!m_bStarted) return;
    g_nCancelProcess = 1;
    // Wait for the processing to stop, without freezing the window, however
    // long its current step takes: the folders must not be removed under it.
    while (!m_bWorkerDone) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (m_worker.joinable()) m_worker.join();
}

void CCaseDeleteDlg::reject() {
    if (m_bCancelling) return;
    m_bCancelling = true;
    m_timer1.stop();
    m_cancel->setEnabled(false);
    StopWorker();
    if (g_nLastTemplate == 1) {
        m_bReopenStartScreen = true;
        // A link inside the case folder goes as a link, never what it points at.
        for (const char* sub : {"flt", "raw", "res"}) DeleteFolderTree(g_strCaseFolder + QLatin1String(sub));
    }
    QDialog::reject();
}
