#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/language_texts.h"
#include "cases/case_record.h"
#include "platform/ui/scripted_ui.h"
#include "results/ui/report_view_command.h"
#include "review/ui/wave_child_frame.h"
#include "tests/support/temp_dir.h"

namespace {

QString Text(const char* key) { return LoadLangString(QLatin1String(key), QStringLiteral("Report")); }

}  // namespace

class ReportViewCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldHome = qgetenv("VANTORIX_HOME");
        // A writable program folder: the command writes Cnf.start into it.
        QDir().mkpath(m_home.file("language"));
        for (const char* f : {"English.lng", "Chinese.lng"})
            QFile::copy(vtest::SourceHome() + "/language/" + f, m_home.file(QStringLiteral("language/") + f));
        qputenv("VANTORIX_HOME", m_home.path().toUtf8());
        g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
        QDir().mkpath(m_case.file("res"));
        g_strCaseFolder = m_case.path() + '/';
        ResetPatientInfo();
        g_eventStore.Clear(0);
        g_eventStore.SetFilePath(m_case.file("res/all.evt"));
    }
    void TearDown() override {
        SetTx41PreviewHandler({});
        SetReportHostStarter({});
        g_eventStore.Clear(0);
        g_eventStore.SetFilePath(QString());
        g_strProject.clear();
        g_strCaseFolder.clear();
        if (m_oldHome.isEmpty()) qunsetenv("VANTORIX_HOME"); else qputenv("VANTORIX_HOME", m_oldHome);
    }
    std::vector<QString> Run() {
        platform::ScriptedUi ui;
        platform::ScopedUiService scoped(&ui);
        OnReportView();
        return ui.MessageTexts();
    }

    vtest::TempDir m_home, m_case;
    QByteArray m_oldHome;
};

TEST_F(ReportViewCommandTest, OtherModelWordsOnlyGetTheMessageAfterTheEventsAreSaved) {
    g_strProject = QStringLiteral("PSG");
    const auto messages = Run();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Text("IDS_REPORT_NO_MODEL"));
    EXPECT_TRUE(QFile::exists(m_case.file("res/all.evt")));
}

TEST_F(ReportViewCommandTest, EventsThatCannotBeSavedStopTheCommand) {
    g_strProject = QStringLiteral("TX41");
    g_eventStore.SetFilePath(m_case.file("no/such/folder/all.evt"));
    const auto messages = Run();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(Text("IDS_EVENTS_NOT_SAVED")));
    EXPECT_FALSE(QFile::exists(m_case.file("res/patientInf.res")));
}

TEST_F(ReportViewCommandTest, Tx41WritesTheFilesAndHandsOverToThePreviewWhenThereIsOne) {
    g_strProject = QStringLiteral("tx41");  // the word without regard to case
    int previews = 0;
    SetTx41PreviewHandler([&]() {
        ++previews;
        return true;
    });
    const auto messages = Run();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(QFile::exists(m_case.file("res/patientInf.res")));
    EXPECT_TRUE(QFile::exists(m_case.file("res/DurationTime.res")));
    // Without channel files the SpO2 and breathing files are not written, and the user is told.
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("SpO2 file Read fail!")));

    SetTx41PreviewHandler({});
    const auto second = Run();
    EXPECT_TRUE(second.back().startsWith(Text("IDS_REPORT_NOT_WRITTEN")) || second.back() == Text("IDS_REPORT_WRITTEN"));
}

TEST_F(ReportViewCommandTest, ReportHostModelsWriteRptResAndCnfStartThenStartTheHost) {
    g_strProject = QStringLiteral("QEL310");
    QString program, cnf;
    SetReportHostStarter([&](const QString& p, const QString& c) {
        program = p;
        cnf = c;
        return true;
    });
    const auto messages = Run();
    EXPECT_TRUE(QFile::exists(m_case.file("Rpt.res")));
    EXPECT_TRUE(QFile::exists(m_home.file("Cnf.start")));
    // The host is not built here: the user is told where it was looked for.
    if (QFileInfo(ReportHostProgram()).isExecutable()) {
        EXPECT_EQ(cnf, m_home.file("Cnf.start"));
    } else {
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().startsWith(Text("IDS_REPORT_HOST_MISSING")));
        EXPECT_TRUE(messages.back().endsWith(ReportHostProgram()));
        EXPECT_TRUE(program.isEmpty());
    }
}

// The print preview of every model writes the results its view reads first,
// PSG included (its report command has none), so the preview shows the
// latest edits; events that cannot be saved stop it.
TEST_F(ReportViewCommandTest, PrintPreviewWritesTheResultsOfItsViewFirst) {
    platform::ScriptedUi ui;
    platform::ScopedUiService scoped(&ui);
    g_strProject = QStringLiteral("PSG");
    EXPECT_TRUE(WritePrintPreviewResults());
    EXPECT_TRUE(QFile::exists(m_case.file("res/patientInf.res")));
    EXPECT_TRUE(QFile::exists(m_case.file("res/all.evt")));
    EXPECT_FALSE(QFile::exists(m_case.file("Rpt.res")));

    g_strProject = QStringLiteral("TX41");
    g_eventStore.SetFilePath(m_case.file("no/such/folder/all.evt"));
    ui.ClearCalls();
    EXPECT_FALSE(WritePrintPreviewResults());
    ASSERT_FALSE(ui.MessageTexts().empty());
    EXPECT_TRUE(ui.MessageTexts()[0].startsWith(Text("IDS_EVENTS_NOT_SAVED")));
}
