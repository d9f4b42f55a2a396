// vantorix-cli case list|import|delete|export: the case library of a program
// folder without a window.

#include <QDir>
#include <QFileInfo>

#include "app/app_globals.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "cases/orphan_case_folders.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char* const kUsage =
    "case list HOME | case import HOME FILE [--model M] | case delete HOME ID | case export HOME ID TARGET";

bool OpenHome(const QString& home, CDbConnection* connection) {
    if (connection->Open(CaseDatabaseConnectionText(home))) return true;
    cli::Err() << "cannot open the case database of " << home << ":\n" << connection->GetErrorText() << Qt::endl;
    return false;
}

bool ReadId(const QString& text, int* id) {
    bool ok = false;
    *id = text.toInt(&ok);
    if (!ok || *id <= 0) {
        cli::Err() << "not a case number: " << text << Qt::endl;
        return false;
    }
    return true;
}

int List(const QString& home) {
    CDbConnection connection;
    if (!OpenHome(home, &connection)) return 1;
    std::vector<CaseListRow> rows;
    const int count = CCaseLibrary(connection, home + QStringLiteral("/Case")).FillCaseList(0, -1, &rows);
    cli::Out() << "ID\tPID\tNAME\tSEX\tAGE\tBEGIN_RECORD\tDURATION" << Qt::endl;
    for (const auto& r : rows) {
        // Names come from cards: a terminal must never run them.
        cli::Out() << r.id << '\t' << EscapeControlCharacters(r.pid) << '\t' << EscapeControlCharacters(r.name) << '\t' << r.sex << '\t' << r.age << '\t'
                   << r.beginRecord << '\t' << r.duration << Qt::endl;
    }
    cli::Out() << (count < 0 ? 0 : count) << " case(s)" << Qt::endl;
    return 0;
}

// The case of a number in a program folder; false (reported) when there is none.
bool FindCase(const QString& home, const QString& idText, CDbConnection* connection, int* id, CCaseRecord* record) {
    if (!ReadId(idText, id) || !OpenHome(home, connection)) return false;
    if (!CCaseLibrary(*connection, home + QStringLiteral("/Case")).LoadCaseRecord(*id, record)) {
        cli::Err() << "no case " << *id << Qt::endl;
        return false;
    }
    return true;
}

int Delete(const QString& home, const QString& idText) {
    CDbConnection connection;
    int id = 0;
    if (!ReadId(idText, &id) || !OpenHome(home, &connection)) return 1;
    CCaseLibrary library(connection, home + QStringLiteral("/Case"));
    CCaseRecord record;
    if (!library.LoadCaseRecord(id, &record)) {
        // A folder left without its row (a killed import or delete) goes as the
        // window's start-up sweep removes it: checked again under the import lock.
        const QString folder = library.CaseFolder(id);
        if (!IsDirectory(folder)) {
            cli::Err() << "no case " << id << Qt::endl;
            return 1;
        }
        if (!RemoveOrphanCaseFolders(connection, home + QStringLiteral("/Case"), {folder}).isEmpty()) {
            cli::Err() << "case " << id << " has no row; its folder could not be removed (an import may be running, "
                       << "or it is a link): " << folder << Qt::endl;
            return 1;
        }
        cli::Out() << "deleted the folder of case " << id << ", which had no case row" << Qt::endl;
        return 0;
    }
    if (library.DeleteCase(id) != DeleteCaseResult::Deleted) {
        cli::Err() << "case " << id << " was not deleted:\n" << connection.GetErrorText() << Qt::endl;
        return 1;
    }
    if (IsDirectory(library.CaseFolder(id))) {
        cli::Err() << "case " << id << " deleted; its folder could not be removed completely: "
                   << library.CaseFolder(id) << Qt::endl;
        return 1;
    }
    cli::Out() << "deleted case " << id << Qt::endl;
    return 0;
}

int Export(const QString& home, const QString& idText, const QString& target) {
    CDbConnection connection;
    int id = 0;
    CCaseRecord record;
    if (!FindCase(home, idText, &connection, &id, &record)) return 1;
    QString path, error;
    if (!CCaseLibrary(connection, home + QStringLiteral("/Case"))
             .ExportRecording(id, record.m_strName, target, &path, &error)) {
        cli::Err() << error << Qt::endl;
        return 1;
    }
    cli::Out() << path << Qt::endl;
    return 0;
}

// As the start screen's import command picks it: for a BIN file the model
// its content identifies, else TX41; the base importer (empty word) for DT
// and HD files.
QString DefaultImportModel(const QString& file) {
    if (QFileInfo(file).suffix().compare(QLatin1String("BIN"), Qt::CaseInsensitive) != 0) return QString();
    const QString proposed = ProposedBinModel(file);
    if (proposed.isEmpty()) return QStringLiteral("TX41");
    cli::Err() << "the content of " << QFileInfo(file).fileName() << " is that of a " << proposed
               << " recording: imported as " << proposed << Qt::endl;
    return proposed;
}

int Import(const QString& home, const QString& file, const QString& model) {
    if (!QFileInfo(file).isFile()) {
        cli::Err() << "no such file: " << file << Qt::endl;
        return 1;
    }
    CDbConnection connection;
    if (!OpenHome(home, &connection)) return 1;
    connection.Close();  // the run opens its own

    // The model word and its settings set, as the import command has them.
    SetupHeadlessImport(model, home, [](const QString& line) { cli::Err() << line << Qt::endl; });

    ImportRunInput input;
    input.sourcePath = file;
    input.model = model;
    input.caseRoot = home + QStringLiteral("/Case");
    input.connectionText = CaseDatabaseConnectionText(home);
    GetRecordingPatientInfo(file, &input.record);
    // The dialog insists on a name; a card without one is named after its file.
    if (input.record.m_strName.trimmed().isEmpty()) input.record.m_strName = QFileInfo(file).completeBaseName();
    input.header = BuildPatientHeader(input.record);

    CImportRun run;
    const int rc = run.Run(input);
    SetImportMessageSink({});
    DeleteSettingsSet();
    if (rc != 0) {
        cli::Err() << "import failed" << ImportFailureSuffix(run.FailedStep()) << ": " << run.ErrorText() << Qt::endl;
        return 1;
    }
    cli::Out() << "imported case " << run.NewCaseId() << ": " << input.caseRoot << '/' << run.NewCaseId() << Qt::endl;
    return 0;
}

int Run(const QStringList& args) {
    if (args.size() == 2 && args[0] == QLatin1String("list")) return List(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("delete")) return Delete(args[1], args[2]);
    if (args.size() == 4 && args[0] == QLatin1String("export")) return Export(args[1], args[2], args[3]);
    if (args.size() >= 3 && args[0] == QLatin1String("import")) {
        QString model;
        bool modelGiven = false;
        const QStringList rest = args.mid(3);
        if (rest.size() == 2 && rest[0] == QLatin1String("--model")) {
            model = rest[1];
            modelGiven = true;
        } else if (!rest.isEmpty()) {
            return cli::Usage(kUsage);
        }
        if (!modelGiven) model = DefaultImportModel(args[2]);
        return Import(args[1], args[2], model);
    }
    return cli::Usage(kUsage);
}

}  // namespace

VANTORIX_CLI_COMMAND(case_command, "case", kUsage, Run);
