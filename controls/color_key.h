#pragma once

// Colour keying: the part of a picture that is not the key colour, as a
// region a window can be cut to.

#include <QImage>
#include <QRegion>

QRegion RegionWithoutColor(const QImage& picture, QRgb key);
