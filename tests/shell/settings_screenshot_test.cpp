#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QTreeWidget>

#include "app/language_texts.h"
#include "shell/chan_info_dlg.h"
#include "shell/flow_property_page.h"
#include "shell/global_set_dlg.h"
#include "shell/hospital_info_dlg.h"
#include "shell/language_set_dlg.h"
#include "shell/mark_set_dlg.h"
#include "shell/spo2_property_page.h"
#include "shell/system_options_page.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "shell/hr_property_page.h"
#include "shell/mark_edit_dlg.h"
#include "shell/qt_translations.h"
#include "shell/settings_page.h"
#include "shell/snore_property_page.h"
#include "tests/shell/shell_test_case.h"

namespace {
QImage Grab(QWidget& w) {
    w.show();
    QCoreApplication::processEvents();
    return w.grab().toImage();
}
}  // namespace

// Pictures of every settings page in both languages for a person to look at.
TEST(Screenshot, SettingsPages) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Chinese")}) {
        shelltest::CaseApp s;
        g_strLanguage = g_strAppliedLanguage = language;
        ApplyQtTranslations(language);
        const QString suffix = QStringLiteral("_") + language.toLower() + QStringLiteral(".png");
        {
            CGlobalSetDlg dlg(g_strConfigPath, s.app.GetMainFrame());
            dlg.SetCaption(UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_GLOBAL_SETTING_DLG")));
            dlg.OnInitDialog();
            const std::vector<std::pair<int, const char*>> hospital = {
                {1025, "City Sleep Centre"}, {1012, "Respiratory Medicine"}, {1013, "Li Ming"},
                {1014, "Dr Wang Fang"}, {1015, "+86 10 1234 5678"}, {1016, "sleep@example.org"}};
            for (const auto& [id, text] : hospital)
                platform::control<QLineEdit>(dlg.m_pHospital, id)->setText(QString::fromUtf8(text));
            const std::vector<std::pair<const char*, CSettingsPage*>> pages = {
                {"hospital", static_cast<CSettingsPage*>(dlg.m_pHospital)},
                {"channels", static_cast<CSettingsPage*>(dlg.m_pChannels)},
                {"marks", static_cast<CSettingsPage*>(dlg.m_pMarks)},
                {"spo2", static_cast<CSettingsPage*>(dlg.m_pSpO2)},
                {"airflow", static_cast<CSettingsPage*>(dlg.m_pFlow)},
                {"language", static_cast<CSettingsPage*>(dlg.m_pLanguage)},
                {"options", static_cast<CSettingsPage*>(dlg.m_pOptions)}};
            for (const auto& [name, page] : pages) {
                dlg.Tree()->setCurrentItem(dlg.ItemOf(page));
                ASSERT_EQ(dlg.CurrentPage(), page) << name;
                const QImage image = Grab(dlg);
                ASSERT_FALSE(image.isNull());
                EXPECT_TRUE(image.save(folder + QStringLiteral("/settings_") + QString::fromLatin1(name) + suffix));
            }
            dlg.done(QDialog::Rejected);
        }
        CSnorePropertyPage snore;
        snore.SetConfigFile(g_strConfigPath);
        snore.OnInitDialog();
        EXPECT_TRUE(Grab(snore).save(folder + QStringLiteral("/settings_snore") + suffix));
        CHRPropertyPage hr;
        hr.SetConfigFile(g_strConfigPath);
        hr.OnInitDialog();
        EXPECT_TRUE(Grab(hr).save(folder + QStringLiteral("/settings_heart_rate") + suffix));
        CMarkEditDlg edit(QString(18, QChar(0x4E8B)), 0x0000FF, false, false);
        EXPECT_TRUE(Grab(edit).save(folder + QStringLiteral("/settings_mark_edit") + suffix));
        ApplyQtTranslations(QString());
        g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
    }
}
