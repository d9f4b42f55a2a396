#pragma once

// The hospital page: the clinic's seven identification texts.

#include <QString>
#include <vector>

#include "app/hospital_info.h"
#include "shell/config_dlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CHospitalInfoDlg : public CConfigDlg {
public:
    enum { IDD = 132, IDC_GROUP = 1003, IDC_ADDRESS = 1017 };

    // One value: its label and edit, language key, length limits.
    struct Field {
        int labelId;
        int editId;
        const char* key;
        QString HospitalInfo::*member;
        int ddvChars;   // longest text the edit takes
        int limitChars; // length-limit rule pair
        int limitBytes;
    };
    static const std::vector<Field>& Fields();

    explicit CHospitalInfoDlg(QWidget* parent = nullptr);

    // Stores the path and reads the page's copy from it.
    void SetConfigFile(const QString& path);
    // Empty path: the stored one. False when the file does not hold the values afterwards.
    bool SaveToConfigFile(const QString& path = QString());

    void OnInitDialog() override;
    void DoDataExchange(bool saveAndValidate) override;
    bool OnOK() override;

    HospitalInfo m_info;

private:
    QGroupBox* m_group;
    std::vector<QLabel*> m_labels;
    std::vector<QLineEdit*> m_edits;  // the six single-line ones
    QPlainTextEdit* m_address;
    bool m_bInitialized = false;
};
