#include "shell/application_dialogs.h"

#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/utilities.h"
#include "shell/global_set_dlg.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "cases/recorder_serial_link.h"
#include "cases/ui/calibration_dlg.h"
#include "cases/ui/case_manage_dlg.h"
#include "cases/ui/device_time_dlg.h"
#include "cases/ui/import_case_dlg.h"
#include "cases/ui/import_message_sink.h"
#include "cases/ui/init_card_dlg.h"
#include "cases/ui/recorder_work.h"
#include "platform/ui/ui_service.h"

void RegisterApplicationDialogs(CQelPsgApp& app) {
    CQelPsgApp::Dialogs& d = app.GetDialogs();
    d.globalSettings = [&app](const QString& title) {
        CGlobalSetDlg dlg(g_strConfigPath, app.GetMainFrame());
        dlg.SetCaption(title);
        platform::Ui().ExecDialog(dlg);
        // A cancel after a partly failed OK still leaves saved pages to reload.
        return dlg.Saved();
    };
    d.programSettings = [&app](const QString& title) {
        CGlobalSetDlg dlg(GetAppDir() + QStringLiteral("/config/sysconfig.xml"), app.GetMainFrame());
        dlg.SetCaption(title);
        dlg.SetOpenCaseFollows(false);
        platform::Ui().ExecDialog(dlg);
        return dlg.Saved();
    };
    const auto openCase = [](int id) { PostMainFrameMessage(WM_OPEN_CASE, id); };
    d.caseLibrary = [&app, openCase]() {
        CCaseManageDlg dlg(app.GetMainFrame(), openCase);
        platform::Ui().ExecDialog(dlg);
    };
    d.importCase = [&app, openCase](const QString& path, const QString& model, const CCaseRecord& record) {
        CImportCaseDlg dlg(path, record, app.GetMainFrame(), openCase);
        dlg.SetModel(model);
        platform::Ui().ExecDialog(dlg);
    };
    InstallImportMessageSink();
    // The wake byte goes out on a worker: the interface never waits on the line.
    d.wakeRecorder = []() { return RunRecorderWork([](const std::atomic<int>&) { return SendRecorderCommandCC(); }); };
    d.initRecorder = []() {
        CInitCardDlg dlg;
        platform::Ui().ExecDialog(dlg);
    };
    d.calibrateBodyPosition = []() {
        CCalibrationDlg dlg;
        platform::Ui().ExecDialog(dlg);
    };
    d.deviceSettings = []() {
        CDeviceTimeDlg dlg;
        platform::Ui().ExecDialog(dlg);
    };
}
