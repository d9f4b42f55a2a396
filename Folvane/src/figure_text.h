#pragma once

// Labels of the figure items (histogram values, pie sectors, flow texts,
// ruler ticks): one text at each point, on screen as strings (or as filled
// text paths turned about their points when the format rotates) and in PDF
// as single text lines placed from the same points.

#include <QPointF>
#include <QString>

#include <vector>

#include "Folvane/src/draw_item.h"

namespace pdf {
class PdfLib;
}
namespace gdiplus {
class Graphics;
}

namespace folvane {

class PdfContext;

struct FigureLabels {
    const FontRecord* Font = nullptr;
    const TextFormat* Align = nullptr;
    const std::vector<QPointF>* Points = nullptr;
    const std::vector<QString>* Texts = nullptr;
    // Only the first Count labels are drawn (the smaller of the two lists by default).
    size_t Count() const;
};

// `emScale` multiplies the rotated text's em size (size x 4/3): the zoom or
// device-scale value the item uses, never below 1.
void DrawGdiLabels(gdiplus::Graphics* g, const DrawItem& item, const FigureLabels& labels, double emScale);

// Text options at 4/3 of the font size, the font loaded, each label measured
// and anchored by the alignment with the margin v = size x 4/3 x 4/3 / 12;
// `padHeight` adds 2v to the measured height. Nothing when the font has no
// colour or cannot be loaded.
void WritePdfLabels(pdf::PdfLib& lib, PdfContext* pdf, const FigureLabels& labels, bool padHeight);

// The zoom, or another scale value, held at 1 and above.
inline double AtLeastOne(double v) { return v >= 1.0 ? v : 1.0; }

}  // namespace folvane
