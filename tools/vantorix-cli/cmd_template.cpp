#include <QJsonDocument>

#include "Folvane/src/report_library_app.h"
#include "Folvane/src/template_document.h"
#include "Folvane/src/template_json.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "template roundtrip IN.rptf OUT.rptf | template dump IN.rptf";

// Reads a template with the report engine's services bound; a template with
// controls this build cannot hold is refused rather than thinned out.
bool Load(const QString& path, folvane::TemplateDocument& doc) {
    const folvane::TemplateResult read = folvane::LoadTemplate(path, doc);
    if (!read.Ok) {
        cli::Err() << read.Error << Qt::endl;
        return false;
    }
    if (doc.SkippedControls > 0) {
        cli::Err() << path << ": " << doc.SkippedControls
                   << " page control(s) are neither charts nor grids, or are grids, which this build does not read yet"
                   << Qt::endl;
        return false;
    }
    return true;
}

int RunTemplate(const QStringList& args) {
    folvane::ReportLibraryApp app;
    app.InitInstance();
    folvane::TemplateDocument doc;
    if (args.size() == 3 && args[0] == "roundtrip") {
        if (!Load(args[1], doc)) return 1;
        const folvane::TemplateResult written = folvane::SaveTemplate(args[2], doc);
        if (!written.Ok) {
            cli::Err() << written.Error << Qt::endl;
            return 1;
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump") {
        if (!Load(args[1], doc)) return 1;
        cli::Out() << QString::fromUtf8(QJsonDocument(folvane::TemplateJson(doc)).toJson(QJsonDocument::Indented));
        return 0;
    }
    return cli::Usage(kUsage);
}

}  // namespace

VANTORIX_CLI_COMMAND(template_cmd, "template", kUsage, RunTemplate);
