// vantorix-cli process CASE_FOLDER: runs the case pipeline on a case folder
// (split, filtering, analyses, res/all.evt) with the progress on stderr.

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "analysis/case_processor.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/channel_settings.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/edf_file.h"
#include "platform/fs/file_search.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "process CASE_FOLDER [--home HOME] [--model M]";

std::atomic<int> g_cancel{0};

void OnInterrupt(int) { g_cancel = 1; }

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
    folder = QDir(folder).absolutePath();
    if (!home.isEmpty()) qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());

    // The model word as opening the case sets it: from the recording's signal count.
    const QStringList recordings = platform::FindMatching(folder + "/*.dt");
    if (model.isEmpty() && !recordings.isEmpty()) {
        CEdfFile edf;
        if (edf.Open(recordings.first())) {
            QStringList labels;
            for (int i = 0; i < edf.Header().SignalCount(); ++i) labels << edf.Header().GetSignalLabel(i).trimmed();
            model = CaseModelWord(labels, GetAppDir() + "/config/sysconfig.xml", QString());
        }
    }
    g_strProject = model;
    g_strCaseFolder = folder + "/";
    // The case's own settings when it has them, else the program folder's.
    QString config = folder + "/sysconfig.xml";
    if (!QFile::exists(config)) config = GetAppDir() + "/config/sysconfig.xml";
    LoadLanguageChoice(config);
    CSettingsSet* settings = SetupSettingsSet(config);
    LoadEventMarkCodes();

    g_eventStore.SetMarkSettings(&settings->m_MarkSettings);
    g_eventStore.Clear(0);
    g_eventStore.SyncTypes();

    SetProcessMessageHandler([](const QString& text) { cli::Err() << "message: " << text << Qt::endl; });
    std::signal(SIGINT, OnInterrupt);
    ResetCaseGlobals();
    g_cancel = 0;
    std::atomic<int> result{0};
    std::thread worker([&]() { result = CaseProcessor(folder, &g_cancel); });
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
    while (!g_nProcessFinished.load()) {
        report();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    worker.join();
    report();
    std::signal(SIGINT, SIG_DFL);
    SetProcessMessageHandler(nullptr);

    switch (result.load()) {
        case kCaseProcessDone: {
            int events = 0;
            for (const EventTypeRecord& t : g_eventStore.GetTypeRecords()) events += static_cast<int>(t.events.size());
            cli::Out() << "processed " << folder << " (model " << (model.isEmpty() ? QStringLiteral("none") : model)
                       << "): " << events << " events in " << g_eventStore.GetFilePath() << Qt::endl;
            DeleteSettingsSet();
            return 0;
        }
        case kCaseProcessCancelled:
            cli::Err() << "cancelled" << Qt::endl;
            DeleteSettingsSet();
            return 130;
        default:
            cli::Err() << "processing failed (see the messages above and the error log)" << Qt::endl;
            DeleteSettingsSet();
            return 1;
    }
}

}  // namespace

VANTORIX_CLI_COMMAND(process, "process", kUsage, RunProcess);
