#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "cases/case_record.h"
#include "tools/vantorix-cli/cli.h"
#include "platform/util/malloc_arenas.h"

namespace cli {

namespace {
std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}
}  // namespace

bool Register(const Command& command) {
    Commands().push_back(command);
    return true;
}

QTextStream& Out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& Err() {
    static QTextStream s(stderr);
    return s;
}

int Usage(const char* usage) {
    Err() << "usage: vantorix-cli " << usage << Qt::endl;
    return 2;
}

}  // namespace cli

int main(int argc, char** argv) {
    platform::LimitMallocArenas();
    // The gallery draws widgets, which need the widget application; review
    // html, the report pieces, prints and export charts and template pages draw text, which needs the GUI one (both offscreen unless a
    // platform is asked for). Every other command runs on the core one.
    const bool widgets = argc > 1 && qstrcmp(argv[1], "gallery") == 0;
    const bool draws = argc > 1 && (qstrcmp(argv[1], "review") == 0 || qstrcmp(argv[1], "html") == 0 ||
                                     qstrcmp(argv[1], "ruler") == 0 ||
                                     (argc > 2 && qstrcmp(argv[1], "report") == 0 &&
                                      (qstrcmp(argv[2], "pieces") == 0 || qstrcmp(argv[2], "print") == 0 ||
                                       qstrcmp(argv[2], "fill") == 0 || qstrcmp(argv[2], "export") == 0)) ||
                                     (argc > 2 && qstrcmp(argv[1], "template") == 0 &&
                                      (qstrcmp(argv[2], "png") == 0 || qstrcmp(argv[2], "pdf") == 0)));
    if ((widgets || draws) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application(widgets ? new QApplication(argc, argv)
                                                  : draws ? new QGuiApplication(argc, argv)
                                                          : new QCoreApplication(argc, argv));
    QCoreApplication& app = *application;
    InstallErrorLogCaseIdentity();
    QStringList args = app.arguments();
    args.removeFirst();
    auto& commands = cli::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const cli::Command& a, const cli::Command& b) { return qstrcmp(a.name, b.name) < 0; });
    if (!args.isEmpty()) {
        const QString name = args.takeFirst();
        for (const auto& c : commands) {
            if (name == QLatin1String(c.name)) {
                const int rc = c.run(args);
                cli::Out().flush();
                cli::Err().flush();
                return rc;
            }
        }
        cli::Err() << "unknown command: " << name << Qt::endl;
    }
    cli::Err() << "usage: vantorix-cli <command> [arguments]\ncommands:" << Qt::endl;
    for (const auto& c : commands) cli::Err() << "  " << c.usage << Qt::endl;
    return 2;
}
