#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>

#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "shell/qel_psg_app.h"
#include "shell/qt_translations.h"
#include "tests/shell/shell_test_home.h"

namespace {

QString CancelText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

}  // namespace

TEST(QtTranslations, StandardButtonsFollowTheLanguage) {
    EXPECT_EQ(QtLocaleOfLanguage(QStringLiteral("Chinese")), QStringLiteral("zh_CN"));
    EXPECT_TRUE(QtLocaleOfLanguage(QStringLiteral("English")).isEmpty());
    const QString english = CancelText();
    ASSERT_TRUE(ApplyQtTranslations(QStringLiteral("Chinese")));
    EXPECT_EQ(CancelText(), QStringLiteral("取消"));
    EXPECT_TRUE(ApplyQtTranslations(QStringLiteral("English")));
    EXPECT_EQ(CancelText(), english);
}

TEST(QtTranslations, StartUpInstallsThemAndShutDownRemovesThem) {
    shelltest::Home home;
    const QString config = home.file(QStringLiteral("config/sysconfig.xml"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    xml.replace("<Language ID=\"English\" />", "<Language ID=\"Chinese\" />");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();
    IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
    const QString english = CancelText();
    {
        CQelPsgApp app;
        app.InitInstance();
        EXPECT_EQ(CancelText(), QStringLiteral("取消"));
        app.ExitInstance();
    }
    EXPECT_EQ(CancelText(), english);
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
}
