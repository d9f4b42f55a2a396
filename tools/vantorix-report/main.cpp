// vantorix-report [CNF_START]: the report host. The case window's report
// command starts it with the program folder's Cnf.start; it shows, prints
// and exports the filled report of that case.

#include <QApplication>
#include <QFileInfo>

#include "app/language_texts.h"
#include "app/utilities.h"
#include "tools/vantorix-report/report_window.h"

int main(int argc, char** argv) {
    // The program folder is the one that holds the handed-over Cnf.start;
    // the engine libraries take it as their base folder.
    for (int i = 1; i < argc; ++i) {
        const QFileInfo given(QString::fromLocal8Bit(argv[i]));
        if (given.fileName().compare(QLatin1String("Cnf.start"), Qt::CaseInsensitive) == 0)
            qputenv("VANTORIX_HOME", given.absolutePath().toUtf8());
        else if (given.isDir())
            qputenv("VANTORIX_HOME", given.absoluteFilePath().toUtf8());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantorix"));
    LoadLanguageChoice(GetAppDir() + QStringLiteral("/config/sysconfig.xml"));
    report_host::ReportWindow window;
    if (!window.Ready()) return 1;
    window.resize(900, 1000);
    window.showMaximized();
    return app.exec();
}
