// "ruler png OUT.png --paper K --direction D [--unit U] [--marker X,Y]": the
// designer's two page rulers around a paper of kind K at screen scale (96 dpi),
// drawn by the ruler library into a PNG.

#include <QImage>
#include <QPainter>

#include "Folvane/src/property_records.h"
#include "Folvane/src/view_params.h"
#include "Marbish/src/ruler_app.h"
#include "Marbish/src/ruler_renderer.h"
#include "platform/gdi/dc.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "ruler png OUT.png --paper K --direction D [--unit U] [--marker X,Y]";

constexpr int kRulerThickness = 28;
constexpr int kMargin = 16;

bool TakeInt(const QStringList& args, int& i, int& value) {
    if (i + 1 >= args.size()) return false;
    bool ok = false;
    value = args[++i].toInt(&ok);
    return ok;
}

int Run(const QStringList& args) {
    if (args.size() < 2 || args[0] != "png") return cli::Usage(kUsage);
    const QString out = args[1];
    int paper = -1, direction = -1, unit = 0, markerX = -1, markerY = -1;
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == "--paper") ok = TakeInt(args, i, paper);
        else if (args[i] == "--direction") ok = TakeInt(args, i, direction);
        else if (args[i] == "--unit") ok = TakeInt(args, i, unit);
        else if (args[i] == "--marker" && i + 1 < args.size()) {
            const QStringList xy = args[++i].split(',');
            bool okY = false;
            ok = xy.size() == 2;
            if (ok) markerX = xy[0].toInt(&ok);
            if (ok) markerY = xy[1].toInt(&okY);
            ok = ok && okY;
        }
        if (!ok) return cli::Usage(kUsage);
    }
    if (paper < 0 || direction < 0) return cli::Usage(kUsage);

    marbish::RulerApp app;
    app.InitInstance();
    marbish::RulerRenderer ruler;
    folvane::PageInfoRecord info;
    info.Mask = 0x1 | 0x2 | 0x4;
    info.PaperType = paper;
    info.Unit = unit;
    info.PaperDirect = direction;
    ruler.SetPaper(&info);
    if (ruler.PaperWidthMm() <= 0.0 || ruler.PaperHeightMm() <= 0.0) {
        cli::Err() << "paper kind " << paper << " has no size (kinds are 0 to 39)" << Qt::endl;
        return 1;
    }

    const int paperW = static_cast<int>(ruler.PaperWidthMm() * folvane::kScreenPixelsPerMm + 0.5);
    const int paperH = static_cast<int>(ruler.PaperHeightMm() * folvane::kScreenPixelsPerMm + 0.5);
    const int origin = kRulerThickness + kMargin;
    QImage image(origin + paperW + kMargin, origin + paperH + kMargin, QImage::Format_RGB32);
    image.fill(QColor(0xC0, 0xC0, 0xC0));
    {
        QPainter painter(&image);
        painter.fillRect(0, 0, image.width(), kRulerThickness, QColor(0xF4, 0xF4, 0xF4));
        painter.fillRect(0, 0, kRulerThickness, image.height(), QColor(0xF4, 0xF4, 0xF4));
        painter.fillRect(origin, origin, paperW, paperH, Qt::white);
        platform::CDC dc(&painter);
        ruler.SetHorzRect({kRulerThickness, 0, image.width() - kRulerThickness, kRulerThickness});
        ruler.SetVertRect({0, kRulerThickness, kRulerThickness, image.height() - kRulerThickness});
        ruler.SetHorzOrigin(origin, paperW);
        ruler.SetVertOrigin(origin, paperH);
        ruler.SetHorzShift(markerX >= 0 ? markerX : origin + paperW / 2, markerY >= 0 ? markerY : origin + paperH / 2);
        ruler.SetVertShift(markerX >= 0 ? markerX : origin + paperW / 2, markerY >= 0 ? markerY : origin + paperH / 2);
        ruler.DrawHorzRuler(&dc);
        ruler.DrawVertRuler(&dc);
    }
    if (!image.save(out, "PNG")) {
        cli::Err() << "cannot write " << out << Qt::endl;
        return 1;
    }
    cli::Out() << out << ": paper " << paper << " direction " << direction << ", "
               << QString::number(ruler.PaperWidthMm(), 'f', 1) << " x "
               << QString::number(ruler.PaperHeightMm(), 'f', 1) << " mm" << Qt::endl;
    return 0;
}

}  // namespace

VANTORIX_CLI_COMMAND(ruler, "ruler", kUsage, Run);
