#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdlib>

#include "analysis/case_processor.h"
#include "analysis/edit_history.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "review/open_case_context.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

// A program folder with the shipped configuration, a settings set loaded from
// it, and one fixture case (a short TX41 night) in Case/5/.
class OpenCaseContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("VANTORIX_HOME");
        m_hadHome = old != nullptr;
        if (old) m_oldHome = old;
        home = dir.file("home");
        for (const char* sub : {"config", "language", "Case"}) QDir().mkpath(home + "/" + sub);
        const QString src = vtest::SourceHome();
        for (const char* f : {"config/sysconfig.xml", "mark.lua", "SysSetting.ini", "language/English.lng",
                              "language/Chinese.lng"})
            QFile::copy(src + "/" + f, home + "/" + f);
        setenv("VANTORIX_HOME", home.toLocal8Bit().constData(), 1);
        g_strProject.clear();
        LoadLanguageChoice(home + "/config/sysconfig.xml");
        SetupSettingsSet(home + "/config/sysconfig.xml");
        LoadEventMarkCodes();
        store.SetEditHistory(&history);
        history.SetEventStore(&store);
        store.SetMarkSettings(&g_pSettingsSet->m_MarkSettings);

        auto plan = fixtures::Night{}.plan;
        plan.model = QStringLiteral("TX41");
        plan.kind = fixtures::SourceKind::Dt;
        plan.hours = 0.1;
        plan.seed = 5;
        night = fixtures::Generate(plan);
        folder = home + "/Case/5/";
        QDir().mkpath(folder);
        ASSERT_TRUE(fixtures::WriteDt(night, folder + "GET_WAVE.dt"));
    }
    void TearDown() override {
        files.Reset();
        DeleteSettingsSet();
        g_strProject.clear();
        g_strCaseFolder.clear();
        if (m_hadHome) {
            setenv("VANTORIX_HOME", m_oldHome.c_str(), 1);
        } else {
            unsetenv("VANTORIX_HOME");
        }
    }

    OpenCaseRequest Request() const {
        OpenCaseRequest r;
        r.caseFolder = folder;
        r.recordStart = night.start;
        r.recordEnd = night.start.addSecs(night.seconds);
        return r;
    }
    // The case pipeline into this test's store; counts its runs.
    OpenCaseHooks Hooks() {
        OpenCaseHooks h;
        h.process = [this](const QString& caseFolder) {
            ++processed;
            std::atomic<int> cancel{0};
            CaseProcessorOptions options;
            options.store = &store;
            return CaseProcessor(caseFolder, &cancel, options);
        };
        return h;
    }

    vtest::TempDir dir;
    QString home;
    QString folder;
    fixtures::Night night;
    EventStore store;
    EditHistory history;
    CCaseFiles files;
    OpenCaseContext context{store, history, files};
    int processed = 0;

private:
    std::string m_oldHome;
    bool m_hadHome = false;
};

// The case folder with its flt/ and res/ files.
void CopyCase(const QString& from, const QString& to) {
    for (const QString& sub : {QString(), QStringLiteral("flt/"), QStringLiteral("res/")}) {
        QDir().mkpath(to + sub);
        for (const QString& f : QDir(from + sub).entryList(QDir::Files)) QFile::copy(from + sub + f, to + sub + f);
    }
}

}  // namespace

TEST_F(OpenCaseContextTest, AFixtureCaseIsProcessedOnceAndOpensOnItsOwnConfiguration) {
    const OpenCaseResult first = context.Open(Request(), Hooks());
    ASSERT_TRUE(first.Opened()) << int(first.status) << " " << first.file.toStdString();
    EXPECT_TRUE(first.processed);
    EXPECT_EQ(first.processResult, int(kCaseProcessDone));
    EXPECT_EQ(first.config, CaseConfigSource::Case);
    EXPECT_GT(QFileInfo(folder + "sysconfig.xml").size(), 0) << "the global configuration is copied onto the case";
    EXPECT_EQ(g_strProject, QStringLiteral("TX41"));
    EXPECT_EQ(g_strCaseFolder, folder);

    ASSERT_EQ(context.Channels().size(), qsizetype(night.channels.size()));
    for (size_t i = 0; i < night.channels.size(); ++i) {
        EXPECT_EQ(context.Channels()[qsizetype(i)].Name, night.channels[i].plan.label);
        EXPECT_EQ(context.Channels()[qsizetype(i)].Samples, night.channels[i].plan.rate);
    }
    EXPECT_EQ(files.GetRecordLength(), night.seconds);
    EXPECT_EQ(files.GetFileList().size(), night.channels.size());
    for (const CaseChannelFile& f : files.GetFileList()) EXPECT_TRUE(f.hMapping) << f.strPath.toStdString();
    EXPECT_EQ(store.GetTypeRecords().size(), g_pSettingsSet->m_MarkSettings.GetMarks().size())
        << "the types follow the mark list";
    int events = 0;
    for (const EventTypeRecord& t : store.GetTypeRecords()) events += int(t.events.size());
    EXPECT_GT(events, 0) << "the night's apneas and desaturations are found";

    // Opened again: the events are read, not made anew, and are the same.
    const std::vector<EventTypeRecord> before = store.GetTypeRecords();
    const int generation = context.FilesGeneration();
    const OpenCaseResult second = context.Open(Request(), Hooks());
    ASSERT_TRUE(second.Opened());
    EXPECT_FALSE(second.processed);
    EXPECT_EQ(processed, 1);
    ASSERT_EQ(store.GetTypeRecords().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(store.GetTypeRecords()[i].events, before[i].events);
    EXPECT_EQ(context.FilesGeneration(), generation + 1);
    context.CloseFiles(generation);  // an older window closing late
    EXPECT_TRUE(files.GetFileList().front().hMapping);
    context.CloseFiles(generation + 1);
    EXPECT_FALSE(files.GetFileList().front().hMapping);
}

// Every stop says what stopped the opening and for which file and channel.
TEST_F(OpenCaseContextTest, EachStopNamesWhatIsMissing) {
    ASSERT_TRUE(context.Open(Request(), Hooks()).Opened());  // processed: flt/ and res/ exist
    const QString pristine = dir.file("pristine/");
    CopyCase(folder, pristine);
    struct Case {
        const char* name;
        std::function<void(OpenCaseRequest&)> spoil;
        OpenCaseStatus status;
        QString file;
        QString channel;
    };
    const QString flt = folder + "flt/";
    const Case cases[] = {
        {"invalid begin", [](OpenCaseRequest& r) { r.recordStart = QDateTime(); }, OpenCaseStatus::InvalidRecordTime,
         QString(), QString()},
        {"no recording", [this](OpenCaseRequest&) { QFile::remove(folder + "GET_WAVE.dt"); }, OpenCaseStatus::NoRecording,
         folder + "*.dt", QString()},
        {"unreadable recording",
         [this](OpenCaseRequest&) {
             QFile f(folder + "GET_WAVE.dt");
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write("not a recording");
         },
         OpenCaseStatus::RecordingUnreadable, folder + "GET_WAVE.dt", QString()},
        {"record duration 0",
         [this](OpenCaseRequest&) {
             QFile f(folder + "GET_WAVE.dt");
             f.open(QIODevice::ReadWrite);
             f.seek(244);
             f.write("0       ");
         },
         OpenCaseStatus::BadRecordDuration, folder + "GET_WAVE.dt", QString()},
        {"one channel file gone", [&flt](OpenCaseRequest&) { QFile::remove(flt + "SpO2.flt"); },
         OpenCaseStatus::ChannelFileMissing, flt + "SpO2.flt", QStringLiteral("SpO2")},
        {"an empty channel file", [&flt](OpenCaseRequest&) { QFile(flt + "Pos.flt").resize(0); },
         OpenCaseStatus::ChannelFileUnreadable, flt + "Pos.flt", QStringLiteral("Pos")},
    };
    for (const Case& c : cases) {
        // A fresh copy of the processed case for each.
        QDir(folder).removeRecursively();
        CopyCase(pristine, folder);
        OpenCaseRequest request = Request();
        c.spoil(request);
        const OpenCaseResult r = context.Open(request, Hooks());
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.file.toStdString(), c.file.toStdString()) << c.name;
        EXPECT_EQ(r.channel.toStdString(), c.channel.toStdString()) << c.name;
        if (c.status != OpenCaseStatus::InvalidRecordTime) {  // that one changes nothing
            for (const CaseChannelFile& f : files.GetFileList()) EXPECT_FALSE(f.hMapping) << c.name << ": nothing stays mapped";
        }
    }
    EXPECT_EQ(processed, 1);

    // Without a settings set there is nothing to open the case on.
    DeleteSettingsSet();
    EXPECT_EQ(context.Open(Request(), Hooks()).status, OpenCaseStatus::NoConfiguration);
    SetupSettingsSet(home + "/config/sysconfig.xml");
}

TEST_F(OpenCaseContextTest, ProcessingDecidesWhetherTheCaseOpens) {
    struct Case {
        int result;
        bool opens;
    };
    for (const Case c : {Case{kCaseProcessCancelled, false}, Case{kCaseProcessFailed, true}}) {
        QDir(folder + "res").removeRecursively();
        OpenCaseHooks hooks = Hooks();
        const auto run = hooks.process;
        hooks.process = [run, c](const QString& f) {
            run(f);
            return c.result;
        };
        const OpenCaseResult r = context.Open(Request(), hooks);
        EXPECT_EQ(r.Opened(), c.opens) << c.result;
        EXPECT_EQ(r.ProcessingFailed(), c.result == kCaseProcessFailed);
        if (!c.opens) {
            EXPECT_EQ(r.status, OpenCaseStatus::ProcessingStopped);
        }
    }
    // A case with its events is processed again only when asked (the command line).
    OpenCaseRequest again = Request();
    again.alwaysProcess = true;
    processed = 0;
    EXPECT_TRUE(context.Open(again, Hooks()).processed);
    EXPECT_EQ(processed, 1);
}

TEST_F(OpenCaseContextTest, AFolderWithoutCaseRecordTakesItsTimesFromTheRecording) {
    OpenCaseRequest r;
    r.caseFolder = folder;
    r.timesFromRecording = true;
    ASSERT_TRUE(context.Open(r, Hooks()).Opened());
    EXPECT_EQ(files.GetRecordLength(), night.seconds);
    EXPECT_EQ(files.GetRecordStartTime(), [this] {
        CCaseFiles expected;
        expected.SetRecordStartTime(night.start);
        return expected.GetRecordStartTime();
    }());
}

TEST_F(OpenCaseContextTest, ACaseConfigurationThatCannotBeMadeOpensOnTheGlobalOneAndSaysSoFirst) {
    QDir().mkpath(folder + "sysconfig.xml/blocked");
    QStringList order;
    OpenCaseHooks hooks = Hooks();
    const auto run = hooks.process;
    hooks.process = [&order, run](const QString& f) {
        order << "process";
        return run(f);
    };
    hooks.onGlobalConfiguration = [&order](const QString&) { order << "told"; };
    const OpenCaseResult r = context.Open(Request(), hooks);
    EXPECT_TRUE(r.Opened());
    EXPECT_EQ(r.config, CaseConfigSource::Global);
    EXPECT_EQ(order, QStringList({"told", "process"}));
}

// The processing saves its events without waiting for the disk: what a power
// cut can leave of the file must not open as a night without events.
TEST_F(OpenCaseContextTest, AnEventFileLeftCutShortIsToldAndAMissingOneIsMadeAgain) {
    ASSERT_TRUE(context.Open(Request(), Hooks()).Opened());
    const QString evt = folder + "res/all.evt";
    QFile f(evt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    ASSERT_GT(whole.size(), 16);
    for (const qsizetype keep : {qsizetype(0), qsizetype(3), whole.size() / 2, whole.size() - 1}) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whole.left(keep));
        f.close();
        const OpenCaseResult opened = context.Open(Request(), Hooks());
        EXPECT_TRUE(opened.Opened()) << keep;
        EXPECT_TRUE(opened.eventsUnreadable) << "kept " << keep << " of " << whole.size() << " bytes";
        EXPECT_FALSE(opened.processed) << keep;
    }
    ASSERT_TRUE(QFile::remove(evt));
    const OpenCaseResult again = context.Open(Request(), Hooks());
    ASSERT_TRUE(again.Opened());
    EXPECT_TRUE(again.processed);
    EXPECT_FALSE(again.eventsUnreadable);
    QFile made(evt);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), whole) << "the same events again";
}
