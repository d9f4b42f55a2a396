// vantorix-cli report pieces OUT_FOLDER [--home H] [--language L]: every
// section and chart of the printed reports with sample values, one PNG each
// and one PDF, for a person to look at.
#include <QDir>

#include "app/language_texts.h"
#include "print/report_pieces.h"
#include "tools/vantorix-cli/cli.h"

namespace cli {

int ReportPieces(const QStringList& args) {
    static const char kUsage[] = "report pieces OUT_FOLDER [--home H] [--language L]";
    QString folder, home, language;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) home = args[++i];
        else if (args[i] == QLatin1String("--language") && i + 1 < args.size()) language = args[++i];
        else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) folder = args[i];
        else return Usage(kUsage);
    }
    if (folder.isEmpty()) return Usage(kUsage);
    if (!home.isEmpty()) qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());
    if (!language.isEmpty()) SetLanguageNames(language, language);
    QStringList written;
    QString error;
    const bool ok = WriteReportPieces(folder, &written, &error);
    for (const QString& p : written) Out() << p << Qt::endl;
    if (!ok) {
        Err() << error << Qt::endl;
        return 1;
    }
    return 0;
}

}  // namespace cli
