// vantorix-cli convert --model M SOURCE OUT.dt [--home HOME]: runs the model's
// importer on a recorder file without a window, with the channel settings of
// the program folder (HOME, else the program folder's own rule).

#include <QFileInfo>
#include <atomic>

#include "app/app_globals.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char* const kUsage = "convert --model M SOURCE OUT.dt [--home HOME]";

int Convert(const QStringList& args) {
    QString model, home, source, output;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            model = args[++i];
        } else if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            home = args[++i];
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return cli::Usage(kUsage);
        } else if (source.isEmpty()) {
            source = args[i];
        } else if (output.isEmpty()) {
            output = args[i];
        } else {
            return cli::Usage(kUsage);
        }
    }
    if (model.isEmpty() || source.isEmpty() || output.isEmpty()) return cli::Usage(kUsage);
    if (!QFileInfo(source).isFile()) {
        cli::Err() << "no such file: " << source << Qt::endl;
        return 1;
    }
    if (home.isEmpty()) home = GetAppDir();

    SetupHeadlessImport(model, home, [](const QString& line) { cli::Err() << line << Qt::endl; });

    CCaseRecord record;
    if (GetRecordingPatientInfo(source, &record) == 1 && !CreateImporter(model)) {
        cli::Err() << "no importer for the model " << model << Qt::endl;
        DeleteSettingsSet();
        return 1;
    }
    ProcessJob job;
    ImporterFactory factory;
    const ImportRecordingResult r = factory.ImportRecording(model, source, output, BuildPatientHeader(record), job);
    int rc = 0;
    if (r == kImportRecordingDone) {
        cli::Out() << output << ": " << factory.m_head.SignalCount() << " signals, " << factory.m_head.RecordCount()
                   << " data records of " << factory.m_head.RecordDuration() << " s" << Qt::endl;
    } else {
        cli::Err() << "conversion failed";
        if (factory.m_pImporter && !factory.m_pImporter->GetLastError().isEmpty())
            cli::Err() << ": " << factory.m_pImporter->GetLastError();
        cli::Err() << Qt::endl;
        rc = 1;
    }
    SetImportMessageSink({});
    DeleteSettingsSet();
    return rc;
}

}  // namespace

VANTORIX_CLI_COMMAND(convert, "convert", kUsage, Convert);
