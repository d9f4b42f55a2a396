#include <gtest/gtest.h>

#include <QFile>
#include <chrono>

#include "analysis/event_codes.h"
#include "tests/support/temp_dir.h"

namespace {

QString Script(const vtest::TempDir& dir, const QByteArray& text) {
    const QString path = dir.file("mark.lua");
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path;
}

}  // namespace

TEST(EventCodes, DefaultsAreOneToTwentyTwo) {
    EventMarkCodes codes;
    for (int i = 0; i < EventMarkCodes::kCount; ++i) EXPECT_EQ(codes[i], i + 1) << EventMarkCodes::kNames[i];
    EXPECT_EQ(codes.ArtefactFlow, 22);
    EXPECT_STREQ(EventMarkCodes::kNames[20], "MinSpO2");
}

TEST(EventCodes, ShippedScriptKeepsTheDefaults) {
    EventMarkCodes codes;
    QString error;
    ASSERT_EQ(codes.Load(vtest::SourceHome() + "/mark.lua", &error), 1) << error.toStdString();
    for (int i = 0; i < EventMarkCodes::kCount; ++i) EXPECT_EQ(codes[i], i + 1);
}

TEST(EventCodes, ScriptOverridesNumericGlobalsOnly) {
    vtest::TempDir dir;
    EventMarkCodes codes;
    ASSERT_EQ(codes.Load(Script(dir, "Apnea = 40\nHypopnea = '50'\nOSA = 7.9\nCSA = {}\nSnore = 1e12\n"
                                     "local n = 0 for i = 1, 3 do n = n + i end MSA = n\n")),
              1);
    EXPECT_EQ(codes.Apnea, 40);
    EXPECT_EQ(codes.Hypopnea, 5);  // a string is not a number here
    EXPECT_EQ(codes.OSA, 7);
    EXPECT_EQ(codes.CSA, 11);
    EXPECT_EQ(codes.Snore, 9);     // out of range
    EXPECT_EQ(codes.MSA, 6);
    EXPECT_EQ(codes.SleepBegin, 1);
}

TEST(EventCodes, FailingScriptsKeepEveryDefault) {
    struct Case {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"precompiled chunk", QByteArray("\x1bLuaQ\x00\x01\x04\x08\x04\x08\x00", 12)},
        {"syntax error", "Apnea = = 3"},
        {"run-time error", "Apnea = 30\nerror('stop')\n"},
        {"runaway loop", "Apnea = 30\nwhile true do end\n"},
        {"no file system", "Apnea = 30\nio.open('/tmp/x', 'w')\n"},
        {"no processes", "Apnea = 30\nos.execute('true')\n"},
        {"no loading", "Apnea = 30\ndofile('/etc/passwd')\n"},
    };
    vtest::TempDir dir;
    for (const auto& c : cases) {
        EventMarkCodes codes;
        QString error;
        EXPECT_EQ(codes.Load(Script(dir, c.text), &error), 0) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(codes.Apnea, 4) << c.name;
    }
    EventMarkCodes codes;
    EXPECT_EQ(codes.Load(dir.file("missing.lua")), 0);
    EXPECT_EQ(codes.Apnea, 4);
}

// Scripts that try to leave the sandbox: each ends within a few seconds with
// every default and a reason, and the test process survives.
TEST(EventCodes, HostileScriptsEndInTimeWithTheDefaults) {
    struct Case {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"erroring __index on _G", "Apnea = 30\nsetmetatable(_G, {__index = function() error('boom') end})\n"},
        {"endless __index on _G", "Apnea = 30\nsetmetatable(_G, {__index = function() while true do end end})\n"},
        {"endless __gc", "Apnea = 30\nlocal u = newproxy(true)\ngetmetatable(u).__gc = function() while true do end end\n"
                         "u = nil\ncollectgarbage()\n"},
        {"endless __gc at close", "Apnea = 30\nkeep = newproxy(true)\n"
                                  "getmetatable(keep).__gc = function() while true do end end\nerror('x')\n"},
        {"backtracking pattern", "Apnea = 30\nstring.find(string.rep('a', 40), string.rep('a*', 20) .. 'b')\n"},
        {"memory bomb", "Apnea = 30\nlocal t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end\n"},
        {"huge string", "Apnea = 30\nlocal s = string.rep('x', 2^30)\n"},
        {"huge reason", "Apnea = 30\nerror(string.rep('x', 1e6))\n"},
    };
    vtest::TempDir dir;
    for (const auto& c : cases) {
        EventMarkCodes codes;
        QString error;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(codes.Load(Script(dir, c.text), &error), 0) << c.name;
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::seconds(6)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_LE(error.size(), 1000) << c.name;
        EXPECT_EQ(codes.Apnea, 4) << c.name;
    }
}

// A metamethod that gives numbers is read like any global, and a finaliser
// the script leaves behind does not stop a good script.
TEST(EventCodes, GlobalsThroughMetamethodsAreRead) {
    vtest::TempDir dir;
    EventMarkCodes codes;
    QString error;
    ASSERT_EQ(codes.Load(Script(dir, "setmetatable(_G, {__index = function(_, k) if k == 'OSA' then return 70 end end})\n"
                                     "keep = newproxy(true)\n"
                                     "getmetatable(keep).__gc = function() while true do end end\n"),
                         &error),
              1)
        << error.toStdString();
    EXPECT_EQ(codes.OSA, 70);
    EXPECT_EQ(codes.CSA, 11);
}
