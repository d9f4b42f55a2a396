#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <memory>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/grid_control.h"
#include "Folvane/src/report_library.h"
#include "Folvane/src/report_library_app.h"
#include "Folvane/src/template_document.h"
#include "Folvane/src/template_json.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] =
    "template roundtrip IN.rptf OUT.rptf | template dump IN.rptf | "
    "template info T.rptf [--filter PAGE[,CONTROL...]]... | "
    "template png T.rptf PAGE OUT.png | template pdf T.rptf OUT.pdf";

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
                   << " page control(s) are neither charts nor grids and cannot be kept"
                   << Qt::endl;
        return false;
    }
    return true;
}

using LibraryPtr = std::unique_ptr<folvane::ReportLibrary, void (*)(folvane::ReportLibrary*)>;

// Loads a template and lays it out as the report host shows it on the screen
// (96 dpi, zoom 1) in drawing mode `mode` (0 editing, 1 preview). Null, with
// the reason on stderr, when the template cannot be read.
LibraryPtr LoadForView(const QString& path, const folvane::PageFilter& filter, int mode) {
    LibraryPtr library(new folvane::ReportLibrary, [](folvane::ReportLibrary* l) { l->ObjectRelease(); });
    library->SetTemplatePath(path);
    library->SetPageFilter(&filter);
    library->LoadTemplate();
    if (!library->LastError().isEmpty()) {
        cli::Err() << library->LastError() << Qt::endl;
        return LibraryPtr(nullptr, [](folvane::ReportLibrary*) {});
    }
    folvane::PageInfoRecord setup;
    library->GetPageInfo(&setup);
    setup.Mask = 0xFF;
    library->SetPageInfo(&setup);
    folvane::ViewParams view;
    view.UpdateFlags = folvane::kViewMode | folvane::kViewOrigin | folvane::kViewReplace | folvane::kViewScreenGeometry;
    view.MeasureUnit = mode;
    view.PixelsPerMmH = view.PixelsPerMm = folvane::kScreenPixelsPerMm;
    view.Zoom = 1.0;
    library->SetViewParams(&view);
    library->UpdateView();
    return library;
}

// One page (numbered from 1) as an image, in preview mode; the file name's
// ending picks the format (.jpg, .gif, .tif, .bmp; PNG otherwise).
int RunPng(const QStringList& args) {
    if (args.size() != 3) return cli::Usage(kUsage);
    bool ok = false;
    const int page = args[1].toInt(&ok);
    if (!ok) return cli::Usage(kUsage);
    const LibraryPtr library = LoadForView(args[0], folvane::PageFilter(), 1);
    if (!library) return 1;
    if (page < 1 || page > library->GetPageCount()) {
        cli::Err() << args[0] << " has " << library->GetPageCount() << " page(s); there is no page " << page << Qt::endl;
        return 1;
    }
    const QString suffix = QFileInfo(args[2]).suffix().toLower();
    folvane::PageImageRequest request;
    request.PageIndex = page - 1;
    request.Format = suffix == "jpg" || suffix == "jpeg" ? folvane::kImageJpeg
                     : suffix == "gif"                   ? folvane::kImageGif
                     : suffix == "tif" || suffix == "tiff" ? folvane::kImageTiff
                     : suffix == "bmp"                   ? folvane::kImageBmp
                                                         : folvane::kImagePng;
    request.Path = args[2];
    if (library->SavePageImage(&request) != 0) {
        cli::Err() << "could not write " << args[2] << Qt::endl;
        return 1;
    }
    return 0;
}

// Every page into one PDF file, laid out as the PNG pages are (one point per pixel).
int RunPdf(const QStringList& args) {
    if (args.size() != 2) return cli::Usage(kUsage);
    const LibraryPtr library = LoadForView(args[0], folvane::PageFilter(), 1);
    if (!library) return 1;
    if (library->ExportPdf(args[1]) != 0) {
        cli::Err() << "could not write " << args[1] << ": " << library->LastError() << Qt::endl;
        return 1;
    }
    if (!library->LastError().isEmpty()) cli::Err() << "written " << args[1] << ", " << library->LastError() << Qt::endl;
    return 0;
}

QString Mm(double v) { return QString::number(v, 'f', 1); }

// Pages, paper and extents as the report host lays them out on the screen
// (96 dpi, zoom 1). Each --filter names a page id and, optionally, the ids
// of the controls to keep on it.
int RunInfo(const QStringList& args) {
    folvane::PageFilter filter;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--filter") {
            if (i + 1 >= args.size()) return cli::Usage(kUsage);
            const QStringList ids = args[++i].split(',', Qt::SkipEmptyParts);
            folvane::PageFilterEntry entry;
            bool ok = !ids.isEmpty();
            for (int k = 0; k < ids.size() && ok; ++k) {
                const int id = ids[k].trimmed().toInt(&ok);
                if (k == 0) entry.PageID = id;
                else entry.CtrlIDs.push_back(id);
            }
            if (!ok) {
                cli::Err() << "--filter takes page and control ids: " << args[i] << Qt::endl;
                return 2;
            }
            if (!entry.CtrlIDs.empty()) filter.LoadMode = 2;
            else if (filter.LoadMode == 0) filter.LoadMode = 1;
            filter.Pages.push_back(entry);
        } else if (path.isEmpty()) {
            path = args[i];
        } else {
            return cli::Usage(kUsage);
        }
    }
    if (path.isEmpty()) return cli::Usage(kUsage);
    const LibraryPtr library = LoadForView(path, filter, 0);
    if (!library) return 1;
    folvane::PageInfoRecord setup;
    library->GetPageInfo(&setup);
    const folvane::RectF paper = library->PaperMm();
    int pw = 0, ph = 0, dw = 0, dh = 0;
    library->GetPageExtent(&pw, &ph);
    library->GetDocExtent(&dw, &dh);
    QTextStream& out = cli::Out();
    out << "template: " << path << "\n";
    out << "paper: type " << setup.PaperType << ", direction " << setup.PaperDirect << ", " << Mm(paper.RcWidth)
        << " x " << Mm(paper.RcHeight) << " mm\n";
    out << "margins: left " << Mm(setup.LeftMarginVal) << ", top " << Mm(setup.TopMarginVal) << ", right "
        << Mm(setup.RightMarginVal) << ", bottom " << Mm(setup.BottomMarginVal) << " mm\n";
    out << "page extent: " << pw << " x " << ph << " px\n";
    out << "document extent: " << dw << " x " << dh << " px\n";
    out << "pages: " << library->GetPageCount() << "\n";
    int number = 0;
    for (const auto& page : library->Pages()) {
        out << "page " << ++number << ": id " << page->GetId() << ", " << page->Children().size() << " control(s)\n";
        for (const auto& c : page->Children()) {
            const folvane::RectF r = c->GetLogicalRect();
            out << "  " << (c->GetCtrlType() == folvane::kCtrlTypeGrid ? "grid" : "chart") << " id " << c->GetId()
                << " at " << Mm(r.RcL) << ", " << Mm(r.RcT) << " size " << Mm(r.RcWidth) << " x " << Mm(r.RcHeight)
                << " mm";
            if (const auto* grid = dynamic_cast<const folvane::GridControl*>(c.get()))
                out << ", " << std::max<qsizetype>(0, grid->HLines().size() - 1) << " row(s) x "
                    << std::max<qsizetype>(0, grid->VLines().size() - 1) << " column(s), "
                    << grid->Children().size() << " cell(s)";
            else if (const auto* chart = dynamic_cast<const folvane::ChartControl*>(c.get()))
                out << ", " << chart->Children().size() << " field(s)";
            out << "\n";
        }
    }
    out.flush();
    return 0;
}

int RunTemplate(const QStringList& args) {
    folvane::ReportLibraryApp app;
    app.InitInstance();
    if (!args.isEmpty() && args[0] == "info") return RunInfo(args.mid(1));
    if (!args.isEmpty() && args[0] == "png") return RunPng(args.mid(1));
    if (!args.isEmpty() && args[0] == "pdf") return RunPdf(args.mid(1));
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
