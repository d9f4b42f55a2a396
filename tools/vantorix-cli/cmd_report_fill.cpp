// vantorix-cli report fill PROGRAM_FOLDER --pdf OUT.pdf [--images OUT_FOLDER FORMAT]:
// what the report host does with a handed-over case, without a window: the
// case of the folder's Cnf.start filled into the TX46 report template, as a
// PDF file and, when asked, one image per page.

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <memory>

#include "Pourvin/src/handed_over_case.h"
#include "Pourvin/src/painter_device.h"
#include "Pourvin/src/report_output.h"
#include "engine/i_fill_data.h"
#include "engine/i_output_image.h"
#include "tools/vantorix-cli/cli.h"

namespace cli {

namespace {

const char kUsage[] = "report fill PROGRAM_FOLDER --pdf OUT.pdf [--images OUT_FOLDER FORMAT]";

struct Released {
    template <class T>
    void operator()(T* object) const {
        if (object != nullptr) object->ObjectRelease();
    }
};

}  // namespace

int ReportFill(const QStringList& args) {
    if (args.isEmpty()) return Usage(kUsage);
    const QString folder = args[0];
    QString pdf, images;
    int format = -1;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--pdf") && i + 1 < args.size()) {
            pdf = args[++i];
        } else if (args[i] == QLatin1String("--images") && i + 2 < args.size()) {
            images = args[++i];
            format = pourvin::ImageFormatCode(args[++i]);
            if (format < 0) {
                Err() << "unknown image format " << args[i] << " (jpg, gif, tiff, png or bmp)" << Qt::endl;
                return 2;
            }
        } else {
            return Usage(kUsage);
        }
    }
    if (pdf.isEmpty()) return Usage(kUsage);
    if (!QFileInfo(folder).isDir()) {
        Err() << "no program folder " << folder << Qt::endl;
        return 1;
    }
    // The engine libraries take the program folder as their base folder.
    qputenv("VANTORIX_HOME", QFileInfo(folder).absoluteFilePath().toUtf8());

    const pourvin::LoadReportState state = pourvin::DescribeHandedOverCase();
    if (!state.problems.isEmpty()) Err() << pourvin::HandedOverCaseMessage(state) << Qt::endl;
    if (!state.cnfStartFound || !state.caseFolderUsable) {
        Err() << "no report: the program folder holds no case to report" << Qt::endl;
        return 1;
    }

    std::unique_ptr<IFillData, Released> fill(CreateRptFillDataObject());
    if (!fill) {
        Err() << "the report object could not be made" << Qt::endl;
        return 1;
    }
    fill->LoadReport();
    fill->FillReport();
    const int pages = fill->GetPageCount();
    if (pages <= 0) {
        Err() << "the report template " << folder << "/RptTemplate/Report_TX46.rptf could not be loaded" << Qt::endl;
        return 1;
    }
    QString error;
    if (!pourvin::WriteReportPdf(fill.get(), pdf, &error)) {
        Err() << pdf << ": " << error << Qt::endl;
        return 1;
    }
    Out() << pdf << Qt::endl;

    if (!images.isEmpty()) {
        std::unique_ptr<IOutputImage, Released> output(CreateRptOutputImageObject());
        QImage screen(1, 1, QImage::Format_RGB32);
        const pourvin::DeviceContext dc = pourvin::DeviceOf(&screen, nullptr);
        if (!output || output->OutputImages(&dc, images, format) != 0) {
            Err() << "the page images could not be written into " << images << Qt::endl;
            return 1;
        }
        int missing = 0;
        for (int i = 0; i < pages; ++i) {
            const QString file = QDir(images).filePath(QStringLiteral("%1.%2").arg(i).arg(pourvin::ImageFormatExtension(format)));
            if (QFileInfo(file).isFile()) Out() << file << Qt::endl;
            else ++missing;
        }
        if (missing > 0) {
            Err() << missing << " page image(s) could not be written into " << images << Qt::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace cli
