#pragma once

// The export's small progress dialog: it starts the export worker 100 ms after
// it opens, animates its text every 100 ms, reports the worker's status and
// offers to open the finished file.

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "results/report_export.h"

class QLabel;

class CExportProgressDlg : public QDialog {
public:
    enum { IDD = 250, IDC_EXPORT_TEXT = 1130 };

    explicit CExportProgressDlg(QWidget* parent = nullptr);
    ~CExportProgressDlg() override;

    // The file to write and what goes into it; false when there is no report
    // record to export.
    bool SetTarget(const QString& path, const ExportRequest* request);
    bool StartExportThread();
    void OnTimer(int id);
    bool WorkerStarted() const { return m_thread.joinable(); }
    void reject() override;

private:
    void Finish(int result);
    // Waits for the worker at most that long; true when it has ended (and was joined).
    bool WaitForWorker(int milliseconds);

    QLabel* m_text;
    QString m_strTarget;
    ExportRequest m_request;
    bool m_bHaveRequest = false;
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_workerDone;
    QTimer m_timer1, m_timer2;
};
