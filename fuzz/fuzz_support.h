#pragma once

// Shared by the fuzz targets: each input is written to a file of its own
// temporary folder, so the readers are driven exactly as on a card or in a
// program folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline const QString& Folder() {
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

inline QString WriteInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = Folder() + QLatin1Char('/') + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzz
