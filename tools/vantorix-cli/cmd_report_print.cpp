// vantorix-cli report print CASE_FOLDER --pdf OUT.pdf [--png OUT_FOLDER]
// [--model M] [--home H]: what the case window's report command shows in its
// preview, without a window. The case's result files are written first, as
// the report command does (PSG, which has no report road, gets the files its
// view reads); then the model's print view (the class the print
// window would make) draws every page into the PDF and, when asked, into one
// PNG per page ("page-1.png", ...).
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/utilities.h"
#include "print/print_job.h"
#include "print/print_view_factory.h"
#include "results/report_case_session.h"
#include "results/report_inputs.h"
#include "results/report_run.h"
#include "tools/vantorix-cli/cli.h"

namespace cli {

namespace {

constexpr int kPdfDpi = 600;  // a printer's resolution: the report fonts follow it
constexpr int kPngDpi = 300;

// The print job's order (prepare, begin, every page, end) over one image per
// page; an image is not a paged device, so each page gets its own painter.
bool WritePngPages(CPrintView* view, const QString& folder, QStringList* written, QString* error) {
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the PNG folder cannot be made: %1").arg(folder);
        return false;
    }
    const QSize size = QPageSize(QPageSize::A4).sizePixels(kPngDpi);
    const int dotsPerMeter = qRound(kPngDpi / 0.0254);
    auto blankPage = [&]() {
        QImage image(size, QImage::Format_RGB32);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        return image;
    };
    CPrintInfo info;
    if (!view->OnPreparePrinting(&info)) {
        *error = QStringLiteral("the print view refused to prepare the job");
        return false;
    }
    QImage first = blankPage();
    bool ok = true;
    {
        QPainter beginPainter(&first);
        platform::CDC beginDc(&beginPainter);
        view->OnBeginPrinting(&beginDc, &info);
    }
    for (int page = info.GetMinPage(); page <= info.GetMaxPage() && info.m_bContinuePrinting; ++page) {
        QImage image = blankPage();
        {
            QPainter painter(&image);
            platform::CDC dc(&painter);
            info.m_nCurPage = page;
            info.m_rectDraw = platform::CRect(0, 0, image.width(), image.height());
            view->OnPrint(&dc, &info);
        }
        const QString path = QDir(folder).filePath(QStringLiteral("page-%1.png").arg(page));
        if (!image.save(path, "PNG")) {
            *error = QStringLiteral("the page cannot be written: %1").arg(path);
            ok = false;
            break;
        }
        written->append(path);
    }
    {
        QPainter endPainter(&first);
        platform::CDC endDc(&endPainter);
        view->OnEndPrinting(&endDc, &info);
    }
    return ok;
}

}  // namespace

int ReportPrint(const QStringList& args) {
    static const char kUsage[] = "report print CASE_FOLDER --pdf OUT.pdf [--png OUT_FOLDER] [--model M] [--home H]";
    QString folder, pdfPath, pngFolder, model, home;
    for (int i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--pdf") && hasValue) pdfPath = args[++i];
        else if (args[i] == QLatin1String("--png") && hasValue) pngFolder = args[++i];
        else if (args[i] == QLatin1String("--model") && hasValue) model = args[++i];
        else if (args[i] == QLatin1String("--home") && hasValue) home = args[++i];
        else if (folder.isEmpty() && !args[i].startsWith(QLatin1String("--"))) folder = args[i];
        else return Usage(kUsage);
    }
    if (folder.isEmpty() || pdfPath.isEmpty()) return Usage(kUsage);
    if (!home.isEmpty()) {
        // Without its program folder the report would print with no captions.
        if (!QFileInfo(home).isDir()) {
            Err() << "no such program folder: " << home << Qt::endl;
            return 1;
        }
        qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());
    }

    // A missing channel leaves its part of the pages blank rather than
    // refusing the whole report.
    ReportCaseSession session;
    if (!session.Open(folder, model, /*allowMissingChannels*/ true)) {
        Err() << session.error << Qt::endl;
        return 1;
    }
    for (const QString& missing : session.missingChannelFiles) {
        if (session.shortChannelFiles.contains(missing))
            Err() << "channel file shorter than the recording, its part of the report is left blank: " << missing
                  << Qt::endl;
        else
            Err() << "channel file missing or unreadable, its part of the report is left blank: " << missing << Qt::endl;
    }
    const QString languageFile = lang::LanguageFilePath(g_strLanguage);
    if (!QFileInfo(languageFile).isFile()) {
        Err() << "the language file is missing, the report would have no captions: " << languageFile << Qt::endl;
        return 1;
    }
    if (session.model.isEmpty()) {
        Err() << "the case's model word cannot be told from its recording; give it with --model" << Qt::endl;
        return 1;
    }
    // The result files the view reads are written first.
    ReportInputs in = ReportInputs::FromGlobals();
    in.message = [](const QString& text) { Err() << "message: " << text << Qt::endl; };
    const ReportRunResult run = RunPrintResults(session.model, in, GetAppDir());
    for (const QString& p : run.failed) Err() << "not written: " << p << Qt::endl;
    if (!run.failed.isEmpty()) {
        // The pages would show an older night's figures or none.
        Err() << "the report's results could not be written; nothing was printed" << Qt::endl;
        return 1;
    }
    // The event types with their colours and channels, as the case window has them.
    g_eventStore.SyncTypes();

    const QString viewClass = PrintViewClassFor(session.model);
    std::unique_ptr<CPrintView> view = CreatePrintView(viewClass);
    if (!view) {
        Err() << "no print view " << viewClass << " for the model word \"" << session.model << "\"" << Qt::endl;
        return 1;
    }

    const QString pdfFile = QFileInfo(pdfPath).absoluteFilePath();
    QDir().mkpath(QFileInfo(pdfFile).absolutePath());
    int pages = 0;
    {
        QPdfWriter pdf(pdfFile);
        pdf.setResolution(kPdfDpi);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("Report %1").arg(QFileInfo(QDir(folder).absolutePath()).fileName()));
        pages = RunPrintJob(view.get(), &pdf, false);
    }
    if (pages <= 0 || !QFileInfo(pdfFile).isFile() || QFileInfo(pdfFile).size() == 0) {
        Err() << "the report could not be drawn into " << pdfFile << Qt::endl;
        return 1;
    }
    Out() << pdfFile << Qt::endl;

    if (!pngFolder.isEmpty()) {
        QStringList written;
        QString error;
        const bool ok = WritePngPages(view.get(), QDir(pngFolder).absolutePath(), &written, &error);
        for (const QString& p : written) Out() << p << Qt::endl;
        if (!ok) {
            Err() << error << Qt::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace cli
