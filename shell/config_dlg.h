#pragma once

// Base of the settings pages that keep the configuration file's path.

#include "shell/settings_page.h"

class CConfigDlg : public CSettingsPage {
public:
    CConfigDlg(int templateId, QWidget* parent) : CSettingsPage(templateId, parent) {}

    QString m_strConfigPath;
};
