#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/app_globals.h"
#include "app/error_log.h"
#include "app/settings_set.h"
#include "tests/support/temp_dir.h"

namespace {

// A program folder with a Case folder, a settings set present, and a fixed clock.
class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VANTORIX_HOME", m_home.path().toUtf8().constData(), 1);
        QDir(m_home.path()).mkpath("Case");
        // The log writes only once a settings set exists.
        QDir(m_home.path()).mkpath("config");
        QFile::copy(vtest::SourceHome() + "/config/sysconfig.xml", Config());
        QFile(Config()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_NE(SetupSettingsSet(Config()), nullptr);
        SetErrorLogCaseIdentity([this] { return m_case; });
    }
    void TearDown() override {
        DeleteSettingsSet();
        ResetAppGlobals();
        SetErrorLogClock({});
        unsetenv("VANTORIX_HOME");
        SetErrorLogCaseIdentity({});
    }
    QByteArray Read(const QString& name) {
        QFile f(m_home.path() + "/Case/" + name);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    QString Config() const { return m_home.path() + "/config/sysconfig.xml"; }
    vtest::TempDir m_home;
    ErrorLogCaseIdentity m_case;
};

}  // namespace

TEST_F(ErrorLogTest, LinePerCallInTheDaysFile) {
    SetErrorLogClock([] { return QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)); });
    EXPECT_EQ(WriteErrorLog("first"), 1);
    SetErrorLogClock([] { return QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1)); });
    m_case = {12, QString::fromUtf8("王芳")};
    EXPECT_EQ(WriteErrorLog("second"), 1);
    EXPECT_EQ(Read("2024-03-05.Error.txt"), QByteArray("2024/03/05 23:59:59 CaseID:0, CaseName:. first\r\n"));
    EXPECT_EQ(Read("2024-03-06.Error.txt"),
              QByteArray("2024/03/06 00:00:01 CaseID:12, CaseName:") + QString::fromUtf8("王芳").toUtf8() +
                  ". second\r\n");
}

TEST_F(ErrorLogTest, NothingWithoutSettingsSetOrFolder) {
    DeleteSettingsSet();
    EXPECT_EQ(WriteErrorLog("x"), 0);
    ASSERT_NE(SetupSettingsSet(Config()), nullptr);
    QDir(m_home.path() + "/Case").removeRecursively();
    EXPECT_EQ(WriteErrorLog("x"), 0);
    EXPECT_FALSE(QDir(m_home.path() + "/Case").exists());
}

TEST_F(ErrorLogTest, ThreadsNeverInterleave) {
    SetErrorLogClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)); });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) WriteErrorLog(QString("thread%1-").arg(t) + QString("x").repeated(300));
        });
    }
    for (auto& th : threads) th.join();
    const QList<QByteArray> lines = Read("2024-03-05.Error.txt").split('\n');
    ASSERT_EQ(lines.size(), 801);  // 800 lines and the empty rest after the last line end
    for (int i = 0; i < 800; ++i) {
        EXPECT_TRUE(lines[i].startsWith("2024/03/05 10:00:00 CaseID:0, CaseName:. thread")) << i;
        EXPECT_TRUE(lines[i].endsWith(QByteArray("x").repeated(300) + "\r")) << i;
    }
}
