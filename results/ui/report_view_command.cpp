#include "results/ui/report_view_command.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/language_texts.h"
#include "app/utilities.h"
#include "platform/ui/ui_service.h"
#include "results/report_inputs.h"
#include "results/report_run.h"
#include "review/ui/wave_child_frame.h"

namespace {

std::function<bool()>& Tx41Preview() {
    static std::function<bool()> preview;
    return preview;
}

std::function<bool(const QString&, const QString&)>& HostStarter() {
    static std::function<bool(const QString&, const QString&)> starter;
    return starter;
}

QString Text(const char* key) { return LoadLangString(QLatin1String(key), QStringLiteral("Report")); }

void Tell(const QString& text, unsigned icon) { platform::Ui().MessageBox(nullptr, text, QString(), icon); }

bool StartHost(const QString& program, const QString& cnfStart) {
    if (HostStarter()) return HostStarter()(program, cnfStart);
    return QProcess::startDetached(program, {cnfStart}, GetAppDir());
}

}  // namespace

void SetTx41PreviewHandler(std::function<bool()> preview) { Tx41Preview() = std::move(preview); }

void SetReportHostStarter(std::function<bool(const QString&, const QString&)> starter) {
    HostStarter() = std::move(starter);
}

QString ReportHostProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/vantorix-report"); }

void OnReportView() {
    // The report must count the user's latest edits.
    if (g_eventStore.SaveEdits(g_strCaseFolder, 5000) != 1) {
        Tell(Text("IDS_EVENTS_NOT_SAVED") + QStringLiteral("\n") + g_eventStore.GetFilePath() + QStringLiteral("\n") +
                 g_eventStore.LastSaveError(),
             platform::MB_ICONWARNING);
        return;
    }
    ReportInputs in = ReportInputs::FromGlobals();
    in.message = [](const QString& text) { Tell(text, platform::MB_ICONWARNING); };
    const ReportRunResult r = RunReportResults(g_strProject, in, GetAppDir());
    if (r.road == ReportRoad::None) {
        Tell(Text("IDS_REPORT_NO_MODEL"), platform::MB_ICONINFORMATION);
        return;
    }
    if (!r.failed.isEmpty()) Tell(Text("IDS_REPORT_NOT_WRITTEN") + QStringLiteral("\n") + r.failed.join('\n'), platform::MB_ICONWARNING);
    if (r.road == ReportRoad::Tx41) {
        if (Tx41Preview() && Tx41Preview()()) return;
        if (r.failed.isEmpty()) Tell(Text("IDS_REPORT_WRITTEN"), platform::MB_ICONINFORMATION);
        return;
    }
    if (r.cnfStart.isEmpty()) return;  // said above
    const QString program = ReportHostProgram();
    if (!QFileInfo(program).isExecutable()) {
        Tell(Text("IDS_REPORT_HOST_MISSING") + QStringLiteral("\n") + program, platform::MB_ICONINFORMATION);
        return;
    }
    if (!StartHost(program, r.cnfStart)) Tell(Text("IDS_REPORT_HOST_FAILED") + QStringLiteral("\n") + program, platform::MB_ICONWARNING);
}

bool WritePrintPreviewResults() {
    if (g_eventStore.SaveEdits(g_strCaseFolder, 5000) != 1) {
        Tell(Text("IDS_EVENTS_NOT_SAVED") + QStringLiteral("\n") + g_eventStore.GetFilePath() + QStringLiteral("\n") +
                 g_eventStore.LastSaveError(),
             platform::MB_ICONWARNING);
        return false;
    }
    ReportInputs in = ReportInputs::FromGlobals();
    in.message = [](const QString& text) { Tell(text, platform::MB_ICONWARNING); };
    const ReportRunResult r = RunPrintResults(g_strProject, in, GetAppDir());
    if (!r.failed.isEmpty()) Tell(Text("IDS_REPORT_NOT_WRITTEN") + QStringLiteral("\n") + r.failed.join('\n'), platform::MB_ICONWARNING);
    return true;
}

void InstallReportViewCommand() {
    CWaveChildFrame::SetCommandHandler(ID_REPORT_VIEW, [](CWaveChildFrame*) { OnReportView(); });
}
