#include <QApplication>

#include "shell/program/program_wiring.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "platform/util/malloc_arenas.h"

int main(int argc, char** argv) {
    platform::LimitMallocArenas();
    QApplication qt(argc, argv);
    WireProgram();
    CQelPsgApp app;
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    // Start-up that stopped early (login cancelled, no database) leaves no
    // main window: the program ends at once, through the normal shut-down.
    int rc = 0;
    if (app.GetMainFrame()) {
        QObject::connect(&qt, &QApplication::lastWindowClosed, &qt, &QApplication::quit);
        rc = qt.exec();
    }
    const int exitCode = app.ExitInstance();
    return rc != 0 ? rc : exitCode;
}
