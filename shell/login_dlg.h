#pragma once

// The login before start-up, and the change of the password from it.

#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;

class LoginDlg : public QDialog {
public:
    enum { IDD = 286, IDC_PASSWORD = 1011, IDC_PROMPT = 1163, IDC_CHANGE = 1024 };

    // iniPath: SysSetting.ini of the program folder.
    explicit LoginDlg(const QString& iniPath, QWidget* parent = nullptr);

    void OnOK();
    void OnChangePassword();

private:
    QString m_strIniPath;
    QLineEdit* m_edit;
    QLabel* m_prompt;
    QPushButton* m_change;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

class ChangePasswordDlg : public QDialog {
public:
    enum { IDD = 287, IDC_OLD = 1011, IDC_NEW = 1012, IDC_OLD_TEXT = 1164, IDC_NEW_TEXT = 1165 };

    explicit ChangePasswordDlg(const QString& iniPath, QWidget* parent = nullptr);

    void OnOK();

private:
    QString m_strIniPath;
    QLineEdit* m_old;
    QLineEdit* m_new;
};
