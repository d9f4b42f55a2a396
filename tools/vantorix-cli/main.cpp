#include <QCoreApplication>
#ifndef VANTORIX_CLI_HEADLESS
#include <QApplication>
#include <QGuiApplication>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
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

namespace {

#ifdef VANTORIX_CLI_HEADLESS
bool IsCommand(const char* name) {
    for (const cli::Command& c : cli::Commands())
        if (std::strcmp(c.name, name) == 0) return true;
    return false;
}

// Commands this program does not hold (those that draw) and the command list
// are the drawing program's, beside this one: it takes over the process with
// the same arguments. Returns only when it cannot be started.
int HandOver(char** argv) {
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string path = VANTORIX_CLI_DRAW_PROGRAM;
    if (n > 0) {
        self.resize(static_cast<size_t>(n));
        path = self.substr(0, self.rfind('/') + 1) + path;
    }
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, "vantorix-cli: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return 127;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef VANTORIX_CLI_HEADLESS
    if (argc < 2 || !IsCommand(argv[1])) return HandOver(argv);
#endif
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
#ifdef VANTORIX_CLI_HEADLESS
    std::unique_ptr<QCoreApplication> application(new QCoreApplication(argc, argv));
#else
    std::unique_ptr<QCoreApplication> application(widgets ? new QApplication(argc, argv)
                                                  : draws ? new QGuiApplication(argc, argv)
                                                          : new QCoreApplication(argc, argv));
#endif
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
