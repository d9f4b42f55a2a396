#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QToolBar>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "shell/child_frame.h"
#include "shell/main_frame.h"
#include "cases/case_files.h"
#include "controls/ui/ui_text.h"
#include "review/open_case_steps.h"
#include "review/ui/wave_child_frame.h"
#include "tests/shell/shell_test_case.h"
#include "tools/fixtures/fixtures.h"

namespace {

const QString kCaseWindow = QStringLiteral("Case Window");

CWaveChildFrame* CaseWindow(shelltest::CaseApp& s) {
    return dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
}

// A short TX41 night from the generator as the case's recording; the case
// record takes its begin and end.
fixtures::Night WriteFixtureCase(const QString& folder) {
    auto plan = fixtures::Night{}.plan;
    plan.model = QStringLiteral("TX41");
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 0.1;
    plan.seed = 11;
    const fixtures::Night night = fixtures::Generate(plan);
    QDir().mkpath(folder);
    fixtures::WriteDt(night, folder + QStringLiteral("GET_WAVE.dt"));
    g_patientInfo.m_tRecordStart = night.start;
    g_patientInfo.m_tRecordEnd = night.start.addSecs(night.seconds);
    return night;
}

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

CliRun RunCli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
    CliRun r;
    if (!p.waitForFinished(120000)) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The Undo (or Redo) items of the case menu and the toolbar.
std::vector<QAction*> EditActions(shelltest::CaseApp& s, int id) {
    std::vector<QAction*> out;
    for (QAction* a : s.app.GetMainFrame()->ToolBar()->actions())
        if (a->data().toInt() == id) out.push_back(a);
    if (CWaveChildFrame* frame = CaseWindow(s)) {
        for (QMenu* m : frame->Menus())
            for (QAction* a : m->actions())
                if (a->data().toInt() == id) out.push_back(a);
    }
    return out;
}

// Every item is enabled as the history allows: {undo, redo}.
void ExpectEditState(shelltest::CaseApp& s, bool undo, bool redo, const char* when) {
    const std::vector<QAction*> undos = EditActions(s, ID_UNDO);
    const std::vector<QAction*> redos = EditActions(s, ID_REDO);
    ASSERT_EQ(undos.size(), 2u) << when;
    ASSERT_EQ(redos.size(), 2u) << when;
    for (QAction* a : undos) EXPECT_EQ(a->isEnabled(), undo) << when;
    for (QAction* a : redos) EXPECT_EQ(a->isEnabled(), redo) << when;
}

}  // namespace

// The command line and the window open a case through the same road: the
// same channel list, model word and events.
TEST(OpenCaseRoad, CommandLineAndWindowOpenAFixtureCaseAlike) {
    shelltest::CaseApp s;
    WriteFixtureCase(s.CaseFolder());
    const QString cliFolder = s.home.file(QStringLiteral("Case/99/"));
    QDir().mkpath(cliFolder);
    ASSERT_TRUE(QFile::copy(s.CaseFolder() + QStringLiteral("GET_WAVE.dt"), cliFolder + QStringLiteral("GET_WAVE.dt")));

    const CliRun cli = RunCli({QStringLiteral("process"), cliFolder, QStringLiteral("--home"), s.home.path()});
    ASSERT_EQ(cli.code, 0) << cli.err.toStdString();
    s.OpenCase();  // no events yet: processed in the progress dialog
    ASSERT_NE(CaseWindow(s), nullptr) << (s.home.ui.MessageTexts().empty() ? QString() : s.home.ui.MessageTexts()[0]).toStdString();

    const QRegularExpression model(QStringLiteral("\\(model (\\S+)\\)"));
    EXPECT_EQ(model.match(cli.out).captured(1), g_strProject) << cli.out.toStdString();
    EXPECT_EQ(g_strProject, QStringLiteral("TX41"));
    QStringList channels;
    for (const CaseChannel& c : OpenCaseChannels()) channels << QStringLiteral("%1 %2").arg(c.Name).arg(c.Samples);
    ASSERT_EQ(channels.size(), 4);
    EXPECT_TRUE(cli.out.contains(QStringLiteral("channels: ") + channels.join(QStringLiteral(", ")) + QLatin1Char('\n')))
        << cli.out.toStdString() << " vs " << channels.join(QStringLiteral(", ")).toStdString();

    // The same events, stored byte for byte alike and alike in the open store.
    const QByteArray windowEvents = ReadAll(s.CaseFolder() + QStringLiteral("res/all.evt"));
    ASSERT_FALSE(windowEvents.isEmpty());
    EXPECT_EQ(ReadAll(cliFolder + QStringLiteral("res/all.evt")), windowEvents);
    EventStore cliStore;
    ASSERT_EQ(cliStore.Load(cliFolder + QStringLiteral("res/all.evt")), 1);
    cliStore.SyncTypes(g_pSettingsSet->m_MarkSettings);
    ASSERT_EQ(cliStore.GetTypeRecords().size(), g_eventStore.GetTypeRecords().size());
    size_t events = 0;
    for (size_t i = 0; i < cliStore.GetTypeRecords().size(); ++i) {
        EXPECT_EQ(cliStore.GetTypeRecords()[i].TypeID(), g_eventStore.GetTypeRecords()[i].TypeID());
        EXPECT_EQ(cliStore.GetTypeRecords()[i].events, g_eventStore.GetTypeRecords()[i].events);
        events += g_eventStore.GetTypeRecords()[i].events.size();
    }
    EXPECT_GT(events, 0u);
}

// A channel file gone since processing: the user is told which, and the
// start screen stays to work from.
TEST(OpenCaseRoad, AMissingChannelFileIsToldByNameAndTheStartScreenStays) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(CaseWindow(s), nullptr);
    ASSERT_EQ(g_eventStore.Save(), 1);  // the case has its events: the next opening reads them

    const QString gone = s.CaseFolder() + QStringLiteral("flt/Pulse.flt");
    ASSERT_TRUE(QFile::remove(gone));
    s.home.ui.ClearCalls();
    s.OpenCase();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString told = UiText(kCaseWindow, QStringLiteral("IDS_CHANNEL_FILE_MISSING"));
    ASSERT_TRUE(told.contains(QStringLiteral("%1")));
    ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
    EXPECT_EQ(s.home.ui.MessageTexts()[0], told.arg(QStringLiteral("Pulse")) + QStringLiteral("\r\n") + gone);
    EXPECT_EQ(s.home.ui.Calls()[0].icon, unsigned(platform::MB_ICONWARNING));
    EXPECT_NE(dynamic_cast<CChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
    EXPECT_FALSE(s.app.GetMainFrame()->menuBar()->actions().isEmpty()) << "the start menu is in place";
    EXPECT_EQ(g_caseFiles.GetChannelMapping(1), nullptr) << "nothing of the case stays mapped";

    // Put back, the case opens again.
    shelltest::SplitOnlyProcessing().process(s.CaseFolder(), nullptr);
    s.home.ui.ClearCalls();
    s.OpenCase();
    EXPECT_NE(CaseWindow(s), nullptr);
    EXPECT_TRUE(s.home.ui.MessageTexts().empty());
}

TEST(OpenCaseRoad, UndoAndRedoAreEnabledOnlyWithAStepToTake) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(CaseWindow(s), nullptr);
    ASSERT_FALSE(g_eventStore.GetTypeRecords().empty());
    const int type = g_eventStore.GetTypeRecords().front().TypeID();
    ExpectEditState(s, false, false, "a case just opened");

    ASSERT_TRUE(g_eventStore.AddEvent(EventRecord{type, 0, 1000, 2000, 0}));
    ExpectEditState(s, true, false, "after an edit");
    EditActions(s, ID_UNDO).front()->trigger();
    EXPECT_EQ(g_eventStore.GetEventCount(type), 0);
    ExpectEditState(s, false, true, "after undo");
    EditActions(s, ID_REDO).back()->trigger();
    EXPECT_EQ(g_eventStore.GetEventCount(type), 1);
    ExpectEditState(s, true, false, "after redo");

    // A step that no longer fits is refused with a word, and dropped.
    g_eventStore.SetEditHistory(nullptr);
    ASSERT_TRUE(g_eventStore.DeleteEvent(type, 0));
    g_eventStore.SetEditHistory(&g_editHistory);
    s.home.ui.ClearCalls();
    EditActions(s, ID_UNDO).back()->trigger();
    EXPECT_EQ(s.home.ui.MessageTexts(), std::vector<QString>{UiText(kCaseWindow, QStringLiteral("IDS_EDIT_REFUSED"))});
    EXPECT_EQ(g_eventStore.GetEventCount(type), 0);
    ExpectEditState(s, false, false, "after a refused undo");
}

TEST(OpenCaseRoad, ItsMessagesHaveTextsInBothLanguages) {
    const char* keys[] = {"IDS_CHANNEL_FILE_MISSING", "IDS_CHANNEL_FILE_UNREADABLE", "IDS_NO_CASE_CHANNELS",
                          "IDS_EDIT_REFUSED"};
    for (const char* language : {"English", "Chinese"}) {
        const QString file = vtest::SourceHome() + QStringLiteral("/language/%1.lng").arg(QLatin1String(language));
        for (const char* key : keys) {
            const QString text = lang::ReadText(file, kCaseWindow, QLatin1String(key));
            EXPECT_FALSE(text.isEmpty()) << language << ": " << key;
            if (QLatin1String(key).startsWith(QLatin1String("IDS_CHANNEL_FILE"))) {
                EXPECT_TRUE(text.contains(QStringLiteral("%1"))) << language << ": " << key << " names the channel";
            }
        }
    }
}
