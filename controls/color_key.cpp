#include "controls/color_key.h"

QRegion RegionWithoutColor(const QImage& picture, QRgb key) {
    QRegion region;
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb k = key | 0xFF000000;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            while (x < img.width() && (row[x] | 0xFF000000) == k) ++x;
            const int from = x;
            while (x < img.width() && (row[x] | 0xFF000000) != k) ++x;
            if (x > from) region += QRect(from, y, x - from, 1);
        }
    }
    return region;
}
