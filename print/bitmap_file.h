#pragma once

// Uncompressed 24-bit bitmap files: 14-byte file header, 40-byte info
// header, rows bottom-up, each padded to a multiple of four bytes.

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>

// Bytes per row at the bit count.
int BitmapRowBytes(int width, int bitCount);
// The two headers for a 24-bit image of that size.
QByteArray BitmapHeaders(int width, int height);
// Writes the whole file to the device, checking every write.
bool WriteBitmap(QIODevice* device, const QImage& image);
// 1 when the file was written; 0 when it could not be created or a write
// fell short (the partial file is removed).
int SaveBitmapFile(const QImage& image, const QString& path);
