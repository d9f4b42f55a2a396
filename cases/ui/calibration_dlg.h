#pragma once

// Calibration of a serial recorder's position sensor: the exchange runs on a
// worker, the dialog stays responsive and its Cancel stops the wait.

#include <QDialog>
#include <memory>

#include "cases/recorder_exchanges.h"

class QLabel;
class QPushButton;

class CCalibrationDlg : public QDialog {
public:
    enum { IDD = 249, IDC_STATUS = 1123, IDC_START = 1024 };

    explicit CCalibrationDlg(QWidget* parent = nullptr, SerialLinkOptions link = {}, CalibrationOptions calibration = {});
    ~CCalibrationDlg() override;

    void OnStartCalibration();
    // From the start button until the result is shown.
    bool IsCalibrating() const { return m_bCalibrating; }
    void reject() override;

private:
    void OnFinished(int status);

    SerialLinkOptions m_link;
    CalibrationOptions m_calibration;
    QLabel* m_status;
    QPushButton* m_start;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    RecorderTask m_task;
    std::shared_ptr<CalibrationResult> m_result;
    bool m_bCalibrating = false;
};
