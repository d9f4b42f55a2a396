#pragma once

// The language page: the language of the program's texts.

#include "app/language_texts.h"
#include "shell/config_dlg.h"

class QComboBox;
class QLabel;

class CLanguageSetDlg : public CConfigDlg {
public:
    enum { IDD = 136, IDC_COMBO = 1026, IDC_CAPTION = 1103, IDC_INFO = 1104 };

    explicit CLanguageSetDlg(QWidget* parent = nullptr);

    // Stores the path and reads the chosen language from it.
    void SetConfigFile(const QString& path);

    void OnInitDialog() override;
    void OnSelChange();
    bool OnOK() override;

    QComboBox* Combo() const { return m_combo; }
    LanguageTexts m_texts;

private:
    QLabel* m_caption;
    QLabel* m_info;
    QComboBox* m_combo;
};
