#include "app/ui/application_dialogs.h"

#include "app/ui/qel_psg_app.h"
#include "cases/recorder_serial_link.h"

void RegisterApplicationDialogs(CQelPsgApp& app) {
    CQelPsgApp::Dialogs& d = app.GetDialogs();
    d.wakeRecorder = []() { return SendRecorderCommandCC(); };
}
