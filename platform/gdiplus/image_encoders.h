#pragma once

// Image encoders chosen by MIME type: "image/jpeg", "image/gif" (through
// giflib), "image/tiff" (when Qt's image-format plugin is installed),
// "image/png" and "image/bmp". Types are compared exactly, case included.
// Files are written to a temporary file and renamed over the target.

#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/gdiplus/gdiplus.h"

namespace gdiplus {

// The MIME types an image can be saved as here, in the order they are tried.
QStringList ImageEncoderMimeTypes();
bool HasImageEncoder(const QString& mimeType);
// Ok, or the status of what failed (no encoder: InvalidParameter; writing: Win32Error).
Status SaveImage(const QImage& image, const QString& path, const QString& mimeType, QString* error = nullptr);

}  // namespace gdiplus
