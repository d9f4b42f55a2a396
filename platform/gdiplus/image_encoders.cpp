#include "platform/gdiplus/image_encoders.h"

#include "platform/fs/safe_save.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include <gif_lib.h>

#include <vector>

namespace gdiplus {

namespace {

struct Encoder {
    const char* mime;
    const char* qtFormat;  // null: written here
};

constexpr Encoder kEncoders[] = {
    {"image/bmp", "bmp"}, {"image/jpeg", "jpeg"}, {"image/gif", nullptr}, {"image/tiff", "tiff"}, {"image/png", "png"},
};

bool Available(const Encoder& e) {
    return e.qtFormat == nullptr || QImageWriter::supportedImageFormats().contains(QByteArray(e.qtFormat));
}

const Encoder* Find(const QString& mime) {
    for (const Encoder& e : kEncoders)
        if (mime == QLatin1String(e.mime) && Available(e)) return &e;
    return nullptr;
}

int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<QByteArray*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// An 8-bit palette image (Qt picks the palette and dithers), written as one GIF frame.
bool EncodeGif(const QImage& source, QByteArray* out, QString* error) {
    const QImage image = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (image.isNull()) {
        if (error) *error = QStringLiteral("the image could not be reduced to 256 colours");
        return false;
    }
    const QList<QRgb> table = image.colorTable();
    int bits = 1;
    while ((1 << bits) < table.size() && bits < 8) ++bits;
    std::vector<GifColorType> colours(static_cast<size_t>(1 << bits));
    for (int i = 0; i < table.size() && i < (1 << bits); ++i)
        colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])), static_cast<GifByteType>(qGreen(table[i])),
                                           static_cast<GifByteType>(qBlue(table[i]))};
    int code = 0;
    GifFileType* gif = EGifOpen(out, WriteToBuffer, &code);
    if (gif == nullptr) {
        if (error) *error = QString::fromUtf8(GifErrorString(code));
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
    bool ok = map != nullptr && EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height(); ++y) {
        std::vector<GifPixelType> line(image.constScanLine(y), image.constScanLine(y) + image.width());
        ok = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
    if (!ok && error) *error = QString::fromUtf8(GifErrorString(gif->Error));
    if (map != nullptr) GifFreeMapObject(map);
    if (EGifCloseFile(gif, &code) != GIF_OK) {
        if (ok && error) *error = QString::fromUtf8(GifErrorString(code));
        ok = false;
    }
    return ok;
}

}  // namespace

QStringList ImageEncoderMimeTypes() {
    QStringList out;
    for (const Encoder& e : kEncoders)
        if (Available(e)) out << QLatin1String(e.mime);
    return out;
}

bool HasImageEncoder(const QString& mimeType) { return Find(mimeType) != nullptr; }

Status SaveImage(const QImage& image, const QString& path, const QString& mimeType, QString* error) {
    const Encoder* e = Find(mimeType);
    if (e == nullptr) {
        if (error) *error = QStringLiteral("no encoder for %1").arg(mimeType);
        return InvalidParameter;
    }
    if (image.isNull()) {
        if (error) *error = QStringLiteral("empty image");
        return InvalidParameter;
    }
    QByteArray bytes;
    if (e->qtFormat == nullptr) {
        if (!EncodeGif(image, &bytes, error)) return GenericError;
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, e->qtFormat);
        if (!writer.write(image)) {
            if (error) *error = writer.errorString();
            return GenericError;
        }
    }
    if (!platform::SaveWholeFile(path, bytes, error)) return Win32Error;
    return Ok;
}

}  // namespace gdiplus
