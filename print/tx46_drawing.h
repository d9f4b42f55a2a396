#pragma once

// Drawing helpers of the TX46 report pages: sizes given in printer pixels
// (fonts in world units, pen widths, the overview's label font) are laid out
// for a 600-dpi printer and scaled to the device drawn on, so a PDF, a PNG and
// the preview show the same page.

#include <QFont>
#include <QPainter>

#include "platform/gdi/dc.h"

// The device's resolution over 600 dpi (1 when it cannot be told).
double Tx46DeviceScale(const platform::CDC* dc);
// A font of the family whose em height is size device pixels (at least 1).
QFont Tx46WorldFont(const QString& family, double size);
// A line from tail to head with a round start and an arrowhead at the head.
void DrawArrow(QPainter* p, QPointF tail, QPointF head, double width);
