#include "Pourvin/src/report_output.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "Pourvin/src/painter_device.h"
#include "engine/i_fill_data.h"

namespace pourvin {

bool PrintPages(IFillData* fill, QPagedPaintDevice* device, int physOffsetX, int physOffsetY, QString* error) {
    auto fail = [error](const QString& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (fill == nullptr) return fail(QStringLiteral("no report object"));
    const int pages = fill->GetPageCount();
    if (pages <= 0) return fail(QStringLiteral("the report has no page"));
    QPainter painter;
    if (!painter.begin(device)) return fail(QStringLiteral("the output cannot be drawn on"));
    PainterDrawContext draw(&painter, device, 3);
    const DeviceContext dc = DeviceOf(device, &draw, physOffsetX, physOffsetY);
    fill->BeginPrint(&dc);
    bool ok = true;
    for (int i = 0; i < pages && ok; ++i) {
        if (i > 0 && !device->newPage()) ok = false;
        if (ok) fill->PrintPage(i, &dc);
    }
    fill->EndPrint();
    if (!painter.end()) ok = false;
    return ok || fail(QStringLiteral("the output could not be written"));
}

bool WriteReportPdf(IFillData* fill, const QString& path, QString* error) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Vantorix"));
    if (!PrintPages(fill, &writer, 0, 0, error)) return false;
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (error != nullptr) *error = QStringLiteral("%1 could not be written").arg(path);
        return false;
    }
    return true;
}

int ImageFormatCode(const QString& name) {
    static const char* const kNames[][2] = {{"jpg", "jpeg"}, {"gif", "gif"}, {"tiff", "tif"}, {"png", "png"}, {"bmp", "bmp"}};
    const QString n = name.trimmed().toLower();
    for (int i = 0; i < 5; ++i)
        if (n == QLatin1String(kNames[i][0]) || n == QLatin1String(kNames[i][1]) || n == QString::number(i)) return i;
    return -1;
}

QString ImageFormatExtension(int code) {
    static const char* const kExt[] = {"jpg", "gif", "tiff", "png", "bmp"};
    return QLatin1String(code >= 0 && code <= 4 ? kExt[code] : kExt[0]);
}

}  // namespace pourvin
