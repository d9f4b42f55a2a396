#pragma once

// A white A4 page at 150 dpi for the TX41 page tests to draw on.

#include <QImage>

namespace tx41test {

inline QImage BlankA4Page() {
    QImage image(1240, 1754, QImage::Format_RGB32);
    image.setDotsPerMeterX(5906);
    image.setDotsPerMeterY(5906);
    image.fill(Qt::white);
    return image;
}

}  // namespace tx41test
