// Apart from the other readers: this one needs Qt Gui, which the headless
// maintainer program must not load for the files it reads.
#include <QImageReader>

#include "platform/fs/regular_file.h"

namespace platform {

QImage ReadImageFile(const QString& path, QString* why) {
    QFile file;
    if (!OpenRegularFile(file, path, why)) return QImage();
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image) && why) *why = QStringLiteral("%1: %2").arg(path, reader.errorString());
    return image;
}

}  // namespace platform
