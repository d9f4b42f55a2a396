// vantorix-cli process CASE_FOLDER: opens the case folder as the case window
// does (the case's own configuration, the model word, the channel list) and
// processes it (split, filtering, analyses, res/all.evt) with the progress on
// stderr, then maps the channel files as the window would.

#include <QDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "analysis/case_processor.h"
#include "analysis/edit_history.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/error_log.h"
#include "app/app_globals.h"
#include "app/channel_settings.h"
#include "app/language_texts.h"
#include "app/read_once.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "review/open_case_context.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "process CASE_FOLDER [--home HOME] [--model M]";

std::atomic<int> g_cancel{0};

void OnInterrupt(int) { g_cancel = 1; }

// The case pipeline on a worker, its step and progress printed as they change.
int ProcessWithProgress(const QString& folder) {
    SetProcessMessageHandler([](const QString& text) { cli::Err() << "message: " << text << Qt::endl; });
    std::signal(SIGINT, OnInterrupt);
    ResetCaseGlobals();
    g_cancel = 0;
    std::atomic<int> result{0};
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::thread worker([&]() {
        result = CaseProcessor(folder, &g_cancel);
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        ended.notify_one();
    });
    QString lastStep;
    int lastProgress = -1;
    auto report = [&]() {
        const QString step = g_strProcessStep.Get();
        const int progress = g_nProcessProgress.load();
        if (!step.isEmpty() && (step != lastStep || progress != lastProgress)) {
            cli::Err() << step << ": " << progress << '%' << Qt::endl;
            lastStep = step;
            lastProgress = progress;
        }
    };
    // Woken the moment the worker ends; the timeout only paces the progress lines.
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!ended.wait_for(lock, std::chrono::milliseconds(100), [&]() { return finished; })) {
            lock.unlock();
            report();
            lock.lock();
        }
    }
    worker.join();
    report();
    std::signal(SIGINT, SIG_DFL);
    SetProcessMessageHandler(nullptr);
    return result.load();
}

// Why the case stopped opening, with the file and the channel.
QString StopText(const OpenCaseResult& r) {
    switch (r.status) {
        case OpenCaseStatus::Opened: return QString();
        case OpenCaseStatus::InvalidRecordTime: return QStringLiteral("the recording's start time is invalid: ") + r.file;
        case OpenCaseStatus::NoRecording: return QStringLiteral("no recording: ") + r.file;
        case OpenCaseStatus::RecordingUnreadable: return QStringLiteral("the recording cannot be read: ") + r.file;
        case OpenCaseStatus::NoConfiguration: return QStringLiteral("no settings could be loaded: ") + r.file;
        case OpenCaseStatus::BadRecordDuration:
            return QStringLiteral("the data-record duration is not a positive number of seconds: ") + r.file;
        case OpenCaseStatus::ProcessingStopped: return QStringLiteral("cancelled");
        case OpenCaseStatus::NoModelForChannels:
            return QStringLiteral("no recorder model has the channels of this recording (%1): ").arg(r.channel) + r.file;
        case OpenCaseStatus::ChannelsNotRecorded:
            return QStringLiteral("the model's channel list names channels the recording lacks (%1): ").arg(r.channel) + r.file;
        case OpenCaseStatus::NoChannels: return QStringLiteral("the settings list no channels: ") + r.file;
        case OpenCaseStatus::ChannelFileMissing:
            return QStringLiteral("the channel file of %1 is missing: %2").arg(r.channel, r.file);
        case OpenCaseStatus::ChannelFileUnreadable:
            return QStringLiteral("the channel file of %1 cannot be opened: %2").arg(r.channel, r.file);
    }
    return QString();
}

int RunProcess(const QStringList& args) {
    QString folder, home, model;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            home = args[++i];
        } else if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            model = args[++i];
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            folder = args[i];
        } else {
            return cli::Usage(kUsage);
        }
    }
    if (folder.isEmpty()) return cli::Usage(kUsage);
    if (!QDir(folder).exists()) {
        cli::Err() << "no such folder: " << folder << Qt::endl;
        return 1;
    }
    folder = QDir(folder).absolutePath() + "/";
    if (!home.isEmpty()) qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());
    // The configuration and the language file are read once for the run.
    const ReadOnceScope readOnce;

    // As the program starts: the model word of the case (the recording's
    // signal count may set it on opening), the global settings, the links.
    g_strProject = model;
    // What goes to the error log is printed too, so the failure line below
    // never points at messages that were not shown.
    SetErrorLogEcho([](const QString& text) { cli::Err() << "error log: " << text << Qt::endl; });
    const QString global = GetAppDir() + "/config/sysconfig.xml";
    LoadLanguageChoice(global);
    CSettingsSet* settings = SetupSettingsSet(global);
    // The codes are needed from the analyses on: the script runs meanwhile.
    StartLoadingEventMarkCodes();
    g_editHistory.SetEventStore(&g_eventStore);
    g_eventStore.SetEditHistory(&g_editHistory);
    g_eventStore.SetMarkSettings(&settings->m_MarkSettings);

    OpenCaseRequest request;
    request.caseFolder = folder;
    request.alwaysProcess = true;
    request.timesFromRecording = true;
    OpenCaseHooks hooks;
    hooks.process = ProcessWithProgress;
    hooks.onGlobalConfiguration = [](const QString& caseConfig) {
        cli::Err() << "warning: " << caseConfig << " could not be made; the case is processed on " << GetAppDir()
                   << "/config/sysconfig.xml" << Qt::endl;
    };
    const OpenCaseResult r = g_openCaseContext.Open(request, hooks);
    WaitForEventMarkCodes();
    int code = 0;
    if (!r.processed) {
        cli::Err() << StopText(r) << Qt::endl;
        code = 1;
    } else if (r.processResult == kCaseProcessCancelled) {
        cli::Err() << "cancelled" << Qt::endl;
        code = 130;
    } else if (r.processResult != kCaseProcessDone) {
        cli::Err() << "processing failed (see the messages above and the error log)" << Qt::endl;
        code = 1;
    } else {
        int events = 0;
        for (const EventTypeRecord& t : g_eventStore.GetTypeRecords()) events += static_cast<int>(t.events.size());
        cli::Out() << "processed " << QDir::cleanPath(folder) << " (model "
                   << (g_strProject.isEmpty() ? QStringLiteral("none") : g_strProject) << "): " << events
                   << " events in " << r.eventFile << Qt::endl;
        QStringList channels;
        for (const CaseChannel& c : g_openCaseContext.Channels()) channels << QStringLiteral("%1 %2").arg(c.Name).arg(c.Samples);
        cli::Out() << "channels: " << channels.join(QStringLiteral(", ")) << Qt::endl;
        // The processing did its part; the window would still refuse the case.
        if (!r.Opened()) cli::Err() << "warning: the case window cannot open the case: " << StopText(r) << Qt::endl;
    }
    g_openCaseContext.Reset();
    DeleteSettingsSet();
    SetErrorLogEcho({});
    return code;
}

}  // namespace

VANTORIX_CLI_COMMAND(process, "process", kUsage, RunProcess);
