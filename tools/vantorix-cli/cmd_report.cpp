// vantorix-cli report export CASE_FOLDER OUT.xlsx: the TX41 report as a spreadsheet.
// vantorix-cli report results CASE_FOLDER [--home H] [--model M]: what the
// case window's report command writes before it hands over (no program is
// started). vantorix-cli report dump FILE: a result file or Rpt.res as JSON.
// vantorix-cli report pieces OUT_FOLDER: cmd_report_pieces.cpp.
// vantorix-cli report print CASE_FOLDER --pdf OUT.pdf: cmd_report_print.cpp.
// vantorix-cli report fill PROGRAM_FOLDER --pdf OUT.pdf: cmd_report_fill.cpp.

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include "app/app_globals.h"
#include "app/error_log.h"
#include "app/utilities.h"
#include "results/report_case_session.h"
#include "results/report_dump.h"
#include "print/tx41_print_view.h"
#include "results/report_export.h"
#include "results/report_header.h"
#include "results/report_inputs.h"
#include "results/report_run.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] =
    "report results CASE_FOLDER [--home H] [--model M] | report dump FILE | report export CASE_FOLDER OUT.xlsx [--home H]"
    " | report pieces OUT_FOLDER [--home H] [--language L]"
    " | report print CASE_FOLDER --pdf OUT.pdf [--png OUT_FOLDER] [--model M] [--home H]"
    " | report fill PROGRAM_FOLDER --pdf OUT.pdf [--images OUT_FOLDER FORMAT]";

int Results(const QStringList& args) {
    QString folder, home, model;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            home = args[++i];
        } else if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            model = args[++i];
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            folder = args[i];
        } else {
            return cli::Usage(kUsage);
        }
    }
    if (folder.isEmpty()) return cli::Usage(kUsage);
    if (!home.isEmpty()) qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());

    ReportCaseSession session;
    if (!session.Open(folder, model)) {
        cli::Err() << session.error << Qt::endl;
        return 1;
    }
    ReportInputs in = ReportInputs::FromGlobals();
    in.message = [](const QString& text) { cli::Err() << "message: " << text << Qt::endl; };
    // Why a file was not written (a full disk, a read-only folder) is logged: shown as well.
    SetErrorLogEcho([](const QString& text) { cli::Err() << "error log: " << text << Qt::endl; });
    const ReportRunResult r = RunReportResults(session.model, in, GetAppDir());
    SetErrorLogEcho({});
    if (r.road == ReportRoad::None) {
        cli::Err() << "no report for the model word \"" << session.model << "\" (TX41, TX46, QEL310 or QEL320)" << Qt::endl;
        return 1;
    }
    for (const QString& p : r.written) cli::Out() << p << Qt::endl;
    for (const QString& p : r.failed) cli::Err() << "not written: " << p << Qt::endl;
    return r.failed.isEmpty() ? 0 : 1;
}

// What the print window's export does, without a window: the TX41 report of
// the case (its result files made first) into a copy of the template.
int Export(const QStringList& args) {
    QString folder, target, home;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home") && i + 1 < args.size()) {
            home = args[++i];
        } else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            folder = args[i];
        } else if (target.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            target = args[i];
        } else {
            return cli::Usage(kUsage);
        }
    }
    if (folder.isEmpty() || target.isEmpty()) return cli::Usage(kUsage);
    if (!home.isEmpty()) qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());
    folder = QDir(folder).absolutePath();
    ReportCaseSession session;
    if (!session.Open(folder, QString())) {
        cli::Err() << session.error << Qt::endl;
        return 1;
    }
    if (ReportRoadOf(session.model) != ReportRoad::Tx41) {
        cli::Err() << "the spreadsheet export is made from a TX41 report; this case's model word is \"" << session.model
                   << "\"" << Qt::endl;
        return 1;
    }
    ReportInputs in = ReportInputs::FromGlobals();
    in.message = [](const QString& text) { cli::Err() << "message: " << text << Qt::endl; };
    SetErrorLogEcho([](const QString& text) { cli::Err() << "error log: " << text << Qt::endl; });
    const ReportRunResult run = RunReportResults(session.model, in, GetAppDir());
    for (const QString& p : run.failed) cli::Err() << "not written: " << p << Qt::endl;
    const QString headerFile = QDir(folder).filePath(QStringLiteral("DiagnoseResult.ini"));
    ReportHeader header = LoadCaseReportHeader(QDir(folder).dirName().toInt());
    if (QFileInfo::exists(headerFile)) LoadReportHeader(headerFile, &header);
    tPRINT_REPORT_INFO_TX41 record;
    if (!LoadTx41ReportRecord(folder, header, &record)) cli::Err() << "some result files could not be read" << Qt::endl;
    QString problem;
    const ExportRequest request = MakeTx41ExportRequest(QFileInfo(target).absoluteFilePath(), record, folder, &problem);
    if (!problem.isEmpty()) cli::Err() << "message: " << problem << Qt::endl;
    // The export's own reason is printed below, once.
    SetErrorLogEcho({});
    QString why;
    ExportSpreadsheet(request, &why);
    const int status = g_nExportStatus.load();
    if (status != 1) {
        static const char* const kWhy[] = {"", "", "the workbook could not be opened or saved (code 101)",
                                           "the template could not be copied (code 102)",
                                           "the captions could not be written (code 103)",
                                           "the report could not be written (code 104)",
                                           "the last cell could not be written (code 105)"};
        cli::Err() << "export failed: " << (status >= 2 && status <= 6 ? kWhy[status] : "unknown") << Qt::endl;
        if (!why.isEmpty()) cli::Err() << why << Qt::endl;
        return 1;
    }
    cli::Out() << request.target << Qt::endl;
    return 0;
}

int Dump(const QString& file) {
    QJsonObject o;
    QString error;
    if (!DumpResultFile(file, &o, &error)) {
        cli::Err() << error << Qt::endl;
        return 1;
    }
    cli::Out() << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
    return 0;
}

bool IsPieces(const QStringList& args) { return !args.isEmpty() && args[0] == QLatin1String("pieces"); }

int Run(const QStringList& args) {
    if (IsPieces(args)) return cli::ReportPieces(args.mid(1));
    if (!args.isEmpty() && args[0] == QLatin1String("print")) return cli::ReportPrint(args.mid(1));
    if (!args.isEmpty() && args[0] == QLatin1String("fill")) return cli::ReportFill(args.mid(1));
    if (args.size() == 2 && args[0] == QLatin1String("dump")) return Dump(args[1]);
    if (!args.isEmpty() && args[0] == QLatin1String("results")) return Results(args.mid(1));
    if (!args.isEmpty() && args[0] == QLatin1String("export")) return Export(args.mid(1));
    return cli::Usage(kUsage);
}

}  // namespace

VANTORIX_CLI_COMMAND(report, "report", kUsage, Run);
