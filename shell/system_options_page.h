#pragma once

// The system options page: test mode, the respiration rate in the case
// window (only in test mode) and starting without login, kept in
// SysSetting.ini [Globalset].

#include "shell/config_dlg.h"

class QCheckBox;
class QGroupBox;

class SystemOptionsPage : public CConfigDlg {
public:
    enum { IDD = 288, IDC_TESTMODE = 1159, IDC_SHOWRR = 1160, IDC_FREELOGIN = 1161, IDC_GROUP = 1162 };

    explicit SystemOptionsPage(QWidget* parent = nullptr);

    void OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    bool OnOK() override;

    void OnTestMode();
    void OnShowRR();

    int testmode = 0;
    int showRR = 0;
    int freeLogin = 0;

private:
    // Respiration rate only in test mode.
    void ApplyCoupling();

    QGroupBox* m_group;
    QCheckBox* m_testmode;
    QCheckBox* m_showRR;
    QCheckBox* m_freeLogin;
};

// SysSetting.ini of the program folder.
QString SystemSettingsIniPath();
