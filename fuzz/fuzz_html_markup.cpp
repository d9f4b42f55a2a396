// The HTML markup of tooltips and report texts: measured and drawn.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "controls/html_drawer.h"
#include "fuzz/fuzz_support.h"
#include "platform/gdi/dc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);  // fonts need the application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString markup = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CHtmlDrawer drawer;
    drawer.SetWrapWidth(size % 2 ? 240 : 0);
    drawer.SetBaseFolder(fuzz::Folder());
    QImage probe(1, 1, QImage::Format_RGB32);
    QSize measured;
    {
        QPainter pp(&probe);
        platform::CDC measureDc(&pp);
        measured = drawer.Measure(&measureDc, markup);
    }
    if (measured.isEmpty()) return 0;
    QImage image(std::min(measured.width(), 400), std::min(measured.height(), 400), QImage::Format_RGB32);
    QPainter p(&image);
    platform::CDC dc(&p);
    drawer.Draw(&dc, QRect(QPoint(0, 0), image.size()));
    return 0;
}
