#pragma once

// Base of the parameter pages: they load and save their record from a path.

#include "shell/settings_page.h"

class CConfigPropertyPage : public CSettingsPage {
public:
    enum { IDD = 155 };

    explicit CConfigPropertyPage(QWidget* parent = nullptr) : CConfigPropertyPage(IDD, parent) {}
    CConfigPropertyPage(int templateId, QWidget* parent) : CSettingsPage(templateId, parent) {}

    virtual int LoadParam(const QString& path) { (void)path; return 0; }
    virtual int SaveParam(const QString& path) { (void)path; return 0; }

    QString m_strConfigPath;
    QString m_strTitle;
};
