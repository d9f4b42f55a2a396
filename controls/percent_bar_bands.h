#pragma once

// The percentage bar's gradient: solid bands from the start colour toward
// the end colour, one per step of the largest channel difference, across the
// client width; the background follows the done share.

#include <QColor>
#include <vector>

#include "controls/colorref.h"

struct PercentBarBand {
    int left = 0;
    int right = 0;  // exclusive
    COLORREF colour = 0;
};

// The bands that cover [0, filledWidth) of a bar clientWidth wide. Two equal
// colours give one solid band.
std::vector<PercentBarBand> PercentBarBands(COLORREF start, COLORREF end, int clientWidth, int filledWidth);
