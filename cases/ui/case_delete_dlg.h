#pragma once

// The small modal window that processes the open case on a worker thread,
// shows the progress and lets the user cancel. Cancelling a processing
// started from the start screen removes the flt, raw and res folders, but
// only once the worker has stopped.

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

#include "cases/process_job.h"  // g_nCancelProcess, the cancel word the processing watches

class CPercentBar;
class QPushButton;

// What the dialog runs and reads; the default is the case pipeline.
struct CaseProcessing {
    std::function<int(const QString& caseFolder, std::atomic<int>* cancel)> process;
    std::function<void()> reset;
    std::function<int()> progress;
    std::function<QString()> step;
    std::function<int()> finished;
};
// The case pipeline the program installed (a member it left empty: a stand-in
// that does nothing and reports a failure).
CaseProcessing DefaultCaseProcessing();
// The program installs the case pipeline at start.
void SetDefaultCaseProcessing(const CaseProcessing& processing);
// Replaces what the dialogs run (tests); an empty member keeps the default.
void SetCaseProcessing(const CaseProcessing& processing);

class CCaseDeleteDlg : public QDialog {
public:
    enum { IDD = 142, IDC_PROGRESS = 1062, IDC_CANCEL = 2 };

    explicit CCaseDeleteDlg(QWidget* parent = nullptr);
    ~CCaseDeleteDlg() override;

    void reject() override;  // button 2, Escape, close box

    CPercentBar* ProgressBar() const { return m_wndProgress; }
    bool WorkerStarted() const { return m_bStarted; }
    // What the processing returned (0 failed, 1 done, 2 cancelled); -1 before it ended.
    int ProcessResult() const { return m_nProcessResult; }
    // A cancel on the start screen: the caller shows the start screen again.
    bool ReopenStartScreen() const { return m_bReopenStartScreen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnTimer1();
    void OnTimer2();
    void OnWorkerDone();
    void StopWorker();

    CPercentBar* m_wndProgress;
    QPushButton* m_cancel;
    QTimer m_timer1;
    QTimer m_timer2;
    std::thread m_worker;
    std::atomic<bool> m_bWorkerDone{false};
    std::atomic<int> m_nProcessResult{-1};
    bool m_bStarted = false;
    bool m_bCancelling = false;
    bool m_bTimersStarted = false;
    bool m_bReopenStartScreen = false;
    CaseProcessing m_processing;
};
