#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <chrono>

#include "analysis/event_codes.h"
#include "app/app_globals.h"
#include "app/error_log.h"
#include "app/ini_profile_file.h"
#include "shell/qel_psg_app.h"
#include "platform/ui/ui_service.h"
#include "tests/shell/shell_test_home.h"

// A mark.lua that tries to hang, exhaust or crash the program: the program
// still starts within seconds, on the default codes, and says why in the log.
TEST(QelPsgAppStartUp, HostileMarkScriptLeavesTheDefaultsAndALogLine) {
    const std::pair<const char*, const char*> scripts[] = {
        {"erroring __index", "Apnea = 30\nsetmetatable(_G, {__index = function() error('boom') end})\n"},
        {"endless __index", "Apnea = 30\nsetmetatable(_G, {__index = function() while true do end end})\n"},
        {"endless __gc", "Apnea = 30\nkeep = newproxy(true)\ngetmetatable(keep).__gc = function() while true do end end\n"
                         "error('x')\n"},
        {"backtracking pattern", "Apnea = 30\nstring.find(string.rep('a', 40), string.rep('a*', 20) .. 'b')\n"},
        {"memory bomb", "Apnea = 30\nlocal t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end\n"},
    };
    for (const auto& [name, text] : scripts) {
        shelltest::Home home;
        QDir().mkpath(home.file(QStringLiteral("Case")));  // the log lives there
        IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
        QFile script(home.file(QStringLiteral("mark.lua")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(text);
        script.close();
        g_EventMarkCodes.Apnea = 99;
        const auto started = std::chrono::steady_clock::now();
        QString caseRoot;
        QStringList echoed;
        SetErrorLogEcho([&echoed](const QString& text) { echoed << text; });
        {
            CQelPsgApp app;
            app.InitInstance();
            EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8)) << name;
            EXPECT_EQ(g_EventMarkCodes.Apnea, 4) << name;
            EXPECT_EQ(g_EventMarkCodes.ArtefactFlow, 22) << name;
            caseRoot = GetCaseRoot();
            app.ExitInstance();
        }
        SetErrorLogEcho({});
        QString log;
        for (const QString& f : QDir(caseRoot).entryList({QStringLiteral("*.Error.txt")})) {
            QFile in(caseRoot + QLatin1Char('/') + f);
            if (in.open(QIODevice::ReadOnly)) log += QString::fromUtf8(in.readAll());
        }
        EXPECT_TRUE(log.contains(QLatin1String("Event codes keep their defaults"))) << name << ": " << echoed.join("|").toStdString();
    }
}

// A case folder left without its row by a killed import: at start-up an empty
// one goes, one with a recording is offered, and "Yes" removes it.
TEST(QelPsgAppStartUp, LeftoverCaseFoldersAreOfferedForRemoval) {
    for (const int answer : {platform::IDNO, platform::IDYES}) {
        shelltest::Home home;
        IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
        const QString root = home.file(QStringLiteral("Case"));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/41/raw")));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/42")));
        QFile dt(root + QStringLiteral("/42/GET_WAVE.dt"));
        ASSERT_TRUE(dt.open(QIODevice::WriteOnly));
        dt.write("recording");
        dt.close();
        home.ui.QueueAnswer(answer);
        {
            CQelPsgApp app;
            app.InitInstance();
            app.ExitInstance();
        }
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/41")));
        EXPECT_EQ(QFileInfo::exists(root + QStringLiteral("/42")), answer == platform::IDNO);
        bool asked = false;
        for (const QString& text : home.ui.MessageTexts())
            if (text.contains(root + QStringLiteral("/42"))) asked = true;
        EXPECT_TRUE(asked);
    }
}
