#pragma once

// Sets a USB recorder's clock to the computer's (the exchange runs on a
// worker; the dialog stays open to show the result).

#include <QDialog>

#include "cases/recorder_hid_link.h"

class QPushButton;

class CDeviceTimeDlg : public QDialog {
public:
    enum { IDD = 281, IDC_UPDATE = 1024, IDC_GROUP = 1200, IDC_DATE = 1154, IDC_TIME = 1155 };

    explicit CDeviceTimeDlg(QWidget* parent = nullptr, HidLinkOptions link = {});
    void OnUpdateDeviceTime();

private:
    HidLinkOptions m_link;
    QPushButton* m_update;
};
