#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "controls/html_drawer.h"
#include "platform/gdi/dc.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "html OUT.png MARKUP_FILE [WIDTH]";

// Renders a markup file as the tooltip's drawer lays it out; WIDTH wraps the
// text at that many pixels and makes the picture that wide.
int RunHtml(const QStringList& args) {
    if (args.size() < 2 || args.size() > 3) return cli::Usage(kUsage);
    int width = 0;
    if (args.size() == 3) {
        bool ok = false;
        width = args[2].toInt(&ok);
        if (!ok || width < 1 || width > 20000) {
            cli::Err() << "WIDTH must be a number of pixels from 1 to 20000: " << args[2] << Qt::endl;
            return 2;
        }
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        cli::Err() << "cannot read " << args[1] << ": " << file.errorString() << Qt::endl;
        return 1;
    }
    const QString markup = QString::fromUtf8(file.readAll());

    CHtmlDrawer drawer;
    drawer.SetWrapWidth(width);
    drawer.SetBaseFolder(QFileInfo(args[1]).absolutePath());
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter pp(&probe);
    platform::CDC measureDc(&pp);
    const QSize size = drawer.Measure(&measureDc, markup);
    pp.end();
    if (size.isEmpty()) {
        cli::Err() << "the markup in " << args[1] << " draws nothing" << Qt::endl;
        return 1;
    }
    QImage image(width ? width : size.width(), size.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        platform::CDC dc(&p);
        drawer.Draw(&dc, QRect(QPoint(0, 0), image.size()));
    }
    if (!image.save(args[0], "PNG")) {
        cli::Err() << "cannot write " << args[0] << Qt::endl;
        return 1;
    }
    cli::Out() << "wrote " << args[0] << " (" << image.width() << " x " << image.height() << ")" << Qt::endl;
    return 0;
}

}  // namespace

VANTORIX_CLI_COMMAND(html, "html", kUsage, RunHtml);
