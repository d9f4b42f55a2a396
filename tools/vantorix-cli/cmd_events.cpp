// vantorix-cli events list|add|delete: a processed case's events read and
// edited headlessly through the same user-edit calls as the case window, then
// saved to res/all.evt (through a temporary file and rename).

#include <QDir>
#include <cmath>

#include "analysis/case_processor.h"
#include "analysis/edit_history.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/safe_save.h"
#include "review/event_editing.h"
#include "review/open_case_context.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] =
    "events list CASE_FOLDER [--type NAME] [--home H] | events add CASE_FOLDER --type NAME --begin SECONDS --end "
    "SECONDS [--home H] | events delete CASE_FOLDER --type NAME --begin SECONDS [--home H]";

struct Args {
    QString action, folder, type, home;
    double begin = -1, end = -1;
    bool hasBegin = false, hasEnd = false;
};

bool Parse(const QStringList& args, Args* a) {
    if (args.isEmpty()) return false;
    a->action = args[0];
    for (int i = 1; i < args.size(); ++i) {
        const QString& s = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (s == QLatin1String("--type") && hasValue) {
            a->type = args[++i];
        } else if (s == QLatin1String("--home") && hasValue) {
            a->home = args[++i];
        } else if (s == QLatin1String("--begin") && hasValue) {
            a->begin = args[++i].toDouble(&ok);
            a->hasBegin = true;
        } else if (s == QLatin1String("--end") && hasValue) {
            a->end = args[++i].toDouble(&ok);
            a->hasEnd = true;
        } else if (s.startsWith(QLatin1String("--")) || !a->folder.isEmpty()) {
            return false;
        } else {
            a->folder = s;
        }
        if (!ok) return false;
    }
    if (a->folder.isEmpty()) return false;
    if (a->action == QLatin1String("list")) return !a->hasBegin && !a->hasEnd;
    if (a->action == QLatin1String("add")) return !a->type.isEmpty() && a->hasBegin && a->hasEnd;
    if (a->action == QLatin1String("delete")) return !a->type.isEmpty() && a->hasBegin && !a->hasEnd;
    return false;
}

int64_t ToMs(double seconds) { return static_cast<int64_t>(seconds * 1000.0 + (seconds < 0 ? -0.5 : 0.5)); }

void PrintEvent(const EventRecord& e, const QString& name) {
    cli::Out() << name << ' ' << QString::number(e.Begin / 1000.0, 'f', 3) << ' '
               << QString::number(e.End / 1000.0, 'f', 3) << ' ' << e.Param << ' '
               << (e.Flag != 0 ? "analysis" : "user") << Qt::endl;
}

int Edit(const Args& a) {
    const MarkSettings* marks = g_eventStore.GetMarkSettings();
    const MarkRecord* mark = a.type.isEmpty() ? nullptr : review::FindMarkByName(*marks, a.type);
    if (!a.type.isEmpty() && mark == nullptr) {
        cli::Err() << "no event type named " << a.type << Qt::endl;
        return 1;
    }
    if (a.action == QLatin1String("list")) {
        for (const EventTypeRecord& t : g_eventStore.GetTypeRecords()) {
            if (mark != nullptr && t.TypeID() != mark->MarkID) continue;
            for (const EventRecord& e : t.events) PrintEvent(e, t.mark.NameType);
        }
        return 0;
    }
    const int64_t recordMs = g_eventStore.GetRecordLengthMs();
    if (a.action == QLatin1String("add")) {
        EventRecord e;
        // Checked as numbers of seconds before any conversion: NaN, infinities
        // and huge values never become an event over the whole night.
        const double lengthSeconds = static_cast<double>(recordMs) / 1000.0;
        if (!std::isfinite(a.begin) || !std::isfinite(a.end) || !(a.begin <= a.end) || !(a.begin >= 0) ||
            !(a.end <= lengthSeconds) || ToMs(a.end) > recordMs ||
            !review::MakeUserEvent(mark->MarkID, ToMs(a.begin), ToMs(a.end), recordMs, &e)) {
            cli::Err() << "the event must lie inside the recording (0 to " << recordMs / 1000.0
                       << " s) and begin before it ends" << Qt::endl;
            return 1;
        }
        if (!g_eventStore.AddEvent(e)) {
            cli::Err() << "the event cannot be added" << Qt::endl;
            return 1;
        }
        cli::Out() << "added ";
        PrintEvent(e, mark->NameType);
    } else {
        const int index = review::FindEventByBegin(g_eventStore, mark->MarkID, ToMs(a.begin));
        if (index < 0) {
            cli::Err() << "no " << mark->NameType << " event begins at " << a.begin << " s" << Qt::endl;
            return 1;
        }
        const EventRecord e = g_eventStore.FindType(mark->MarkID)->events[static_cast<size_t>(index)];
        if (!g_eventStore.DeleteEvent(mark->MarkID, index)) {
            cli::Err() << "the event cannot be deleted" << Qt::endl;
            return 1;
        }
        cli::Out() << "deleted ";
        PrintEvent(e, mark->NameType);
    }
    if (!g_eventStore.Save()) {
        cli::Err() << "the events were not saved: " << g_eventStore.LastSaveError() << Qt::endl;
        return 1;
    }
    return 0;
}

int Run(const QStringList& args) {
    Args a;
    if (!Parse(args, &a)) return cli::Usage(kUsage);
    if (!QDir(a.folder).exists()) {
        cli::Err() << "no such folder: " << a.folder << Qt::endl;
        return 1;
    }
    if (!a.home.isEmpty()) qputenv("VANTORIX_HOME", QDir(a.home).absolutePath().toUtf8());

    // As the program starts, then the case window's opening road without processing.
    const QString global = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    LoadLanguageChoice(global);
    CSettingsSet* settings = SetupSettingsSet(global);
    LoadEventMarkCodes();
    g_editHistory.SetEventStore(&g_eventStore);
    g_eventStore.SetEditHistory(&g_editHistory);
    g_eventStore.SetMarkSettings(&settings->m_MarkSettings);
    OpenCaseRequest request;
    request.caseFolder = QDir(a.folder).absolutePath() + QLatin1Char('/');
    // An edit reads and saves the events under the case's lock, as a
    // processing works under it: two edits at once never lose one.
    platform::FolderLock lock;
    if (a.action != QLatin1String("list") && !lock.Lock(request.caseFolder, EventStore::kEditLockWaitMs)) {
        cli::Err() << "the case " << a.folder
                   << " is being processed or edited by another program; nothing was changed, try again when it has "
                      "finished"
                   << Qt::endl;
        DeleteSettingsSet();
        return 1;
    }
    if (lock.Locked()) platform::RemoveSaveTemporaries(request.caseFolder);
    request.timesFromRecording = true;
    OpenCaseHooks hooks;
    hooks.process = [](const QString&) { return kCaseProcessCancelled; };
    hooks.onGlobalConfiguration = [](const QString&) {};
    const OpenCaseResult opened = g_openCaseContext.Open(request, hooks);
    int rc = 1;
    if (!opened.Opened()) {
        cli::Err() << (opened.status == OpenCaseStatus::ProcessingStopped
                           ? QStringLiteral("the case has no events yet: process it first (vantorix-cli process)")
                           : QStringLiteral("the case cannot be opened (step %1)").arg(static_cast<int>(opened.status)))
                   << Qt::endl;
    } else if (opened.eventsUnreadable) {
        // Editing an unreadable file would save over what is left of it.
        cli::Err() << "the event file cannot be read: " << opened.eventFile << Qt::endl;
    } else {
        rc = Edit(a);
    }
    g_openCaseContext.Reset();
    DeleteSettingsSet();
    return rc;
}

}  // namespace

VANTORIX_CLI_COMMAND(events, "events", kUsage, Run);
