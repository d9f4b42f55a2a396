#pragma once

// A control's frame from its Border record: four lines along the item's
// rectangle, each with its own pen, in the order left, top, right, bottom.
// The right and bottom lines lie on x + w and y + h.

#include <QLineF>

#include <array>

#include "Folvane/src/draw_item.h"

namespace folvane {

class GdiBorderItem : public RecordItem<BorderRecord> {
public:
    int DrawGdiplus(gdiplus::Graphics* graphics) override;

    struct Side {
        const PenRecord* Pen;
        QLineF Line;
    };
    // The sides in drawing order (null pens without a record).
    std::array<Side, 4> Sides() const;
};

class PdfBorderItem : public GdiBorderItem {
public:
    ~PdfBorderItem() override;
    int DrawPdf(PdfContext* pdf) override;
};

}  // namespace folvane
