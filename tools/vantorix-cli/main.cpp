#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "cases/case_record.h"
#include "tools/vantorix-cli/cli.h"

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
// Drawing needs a GUI application; without a display it draws offscreen.
bool NeedsGui(int argc, char** argv) {
    if (argc < 2) return false;
    QStringList rest;
    for (int i = 2; i < argc; ++i) rest << QString::fromLocal8Bit(argv[i]);
    for (const auto& c : cli::Commands())
        if (qstrcmp(c.name, argv[1]) == 0 && c.needsGui) return c.needsGui(rest);
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> application;
    if (NeedsGui(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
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
