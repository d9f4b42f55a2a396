#include "app/ini_profile_file.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "ini get FILE SECTION KEY | ini set FILE SECTION KEY VALUE";

int RunIni(const QStringList& args) {
    if (args.size() == 4 && args[0] == "get") {
        IniProfileFile ini(args[1]);
        cli::Out() << ini.GetString(args[2], args[3], QString()) << Qt::endl;
        return 0;
    }
    if (args.size() == 5 && args[0] == "set") {
        IniProfileFile ini(args[1]);
        if (ini.WriteString(args[2], args[3], args[4]) != 1) {
            const bool lineBreak = args[2].contains('\n') || args[2].contains('\r') || args[3].contains('\n') ||
                                   args[3].contains('\r');
            const QString why = IniProfileFile::LastWriteError();
            cli::Err() << "could not write " << args[1]
                       << (lineBreak ? QStringLiteral(": a section or key cannot hold a line break")
                                     : why.isEmpty() ? QString() : QStringLiteral(": ") + why)
                       << Qt::endl;
            return 1;
        }
        return 0;
    }
    return cli::Usage(kUsage);
}

}  // namespace

VANTORIX_CLI_COMMAND(ini, "ini", kUsage, RunIni);
