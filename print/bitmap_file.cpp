#include "print/bitmap_file.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include "app/error_log.h"
#include "platform/fs/safe_save.h"

namespace {

void Put16(QByteArray& b, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 2);
}
void Put32(QByteArray& b, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    b.append(reinterpret_cast<const char*>(&le), 4);
}

bool WriteAll(QIODevice* device, const QByteArray& bytes) { return device->write(bytes) == bytes.size(); }

}  // namespace

int BitmapRowBytes(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

QByteArray BitmapHeaders(int width, int height) {
    const quint32 pixels = static_cast<quint32>(BitmapRowBytes(width, 24)) * static_cast<quint32>(height);
    QByteArray b;
    Put16(b, 0x4D42);
    Put32(b, 14 + 40 + pixels);
    Put16(b, 0);
    Put16(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<quint32>(width));
    Put32(b, static_cast<quint32>(height));
    Put16(b, 1);
    Put16(b, 24);
    for (int i = 0; i < 6; ++i) Put32(b, 0);  // BI_RGB, image size, resolutions, colours
    return b;
}

bool WriteBitmap(QIODevice* device, const QImage& source) {
    if (!device || source.isNull()) return false;
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    if (!WriteAll(device, BitmapHeaders(image.width(), image.height()))) return false;
    const int rowBytes = BitmapRowBytes(image.width(), 24);
    QByteArray row(rowBytes, '\0');
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = static_cast<char>(line[3 * x + 2]);
            row[3 * x + 1] = static_cast<char>(line[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(line[3 * x]);
        }
        if (!WriteAll(device, row)) return false;
    }
    return true;
}

int SaveBitmapFile(const QImage& image, const QString& path) {
    if (image.isNull()) return 0;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!WriteBitmap(&buffer, image)) return 0;
    QString error;
    if (!platform::SaveWholeFile(path, bytes, &error)) {
        WriteErrorLog(QStringLiteral("The picture was not saved: %1").arg(error));
        return 0;
    }
    return 1;
}
