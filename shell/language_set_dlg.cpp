#include "shell/language_set_dlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

CLanguageSetDlg::CLanguageSetDlg(QWidget* parent) : CConfigDlg(IDD, parent) {
    auto* outer = new QVBoxLayout(this);
    m_caption = new QLabel(this);
    m_combo = new QComboBox(this);
    m_info = new QLabel(this);
    m_info->setWordWrap(true);
    platform::setControlId(m_caption, IDC_CAPTION);
    platform::setControlId(m_combo, IDC_COMBO);
    platform::setControlId(m_info, IDC_INFO);
    outer->addWidget(m_caption);
    outer->addWidget(m_combo);
    outer->addWidget(m_info);
    outer->addStretch(1);
    AddReturnButton(outer);
    connect(m_combo, &QComboBox::activated, this, [this] { OnSelChange(); });
}

void CLanguageSetDlg::SetConfigFile(const QString& path) {
    m_strConfigPath = path;
    m_texts.ReadLanguageSetting(path);
}

void CLanguageSetDlg::OnInitDialog() {
    const QString section = QStringLiteral("Global Setting");
    m_caption->setText(UiText(section, QStringLiteral("IDS_LANGUAGE")));
    m_info->setText(UiText(section, QStringLiteral("IDS_INFORMATION")));
    const QDir folder = QFileInfo(lang::LanguageFilePath(QStringLiteral("x"))).absoluteDir();
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files, QDir::Name)) m_combo->addItem(file.fileName().section(QLatin1Char('.'), 0, 0));
    int selected = -1;
    for (int i = 0; i < m_combo->count() && selected < 0; ++i)
        if (m_combo->itemText(i).startsWith(g_strAppliedLanguage, Qt::CaseInsensitive)) selected = i;
    m_combo->setCurrentIndex(selected);
}

void CLanguageSetDlg::OnSelChange() {
    if (m_combo->currentIndex() >= 0) m_texts.m_strLanguage = m_combo->currentText();
}

bool CLanguageSetDlg::OnOK() {
    // The name is the combo box's text: with no entry chosen it is empty, the
    // applied language stays and the file holds no name (English next time).
    m_texts.m_strLanguage = m_combo->currentText();
    if (!m_texts.m_strLanguage.isEmpty()) g_strLanguage = m_texts.m_strLanguage;
    m_texts.SaveLanguageSetting(m_strConfigPath);
    if (m_texts.m_strLanguage.isEmpty()) return true;
    // The writer reports nothing; what the file holds afterwards tells.
    LanguageTexts check;
    check.m_strLanguage = QStringLiteral("\x01");
    check.ReadLanguageSetting(m_strConfigPath);
    return check.m_strLanguage == m_texts.m_strLanguage;
}
