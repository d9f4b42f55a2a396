#pragma once

// The records the HTML drawer keeps between measuring and drawing: lines,
// tables with their cells, hyperlink areas and image-strip animations.

#include <QString>
#include <vector>

namespace html {

struct LineRecord {
    int width = 0;         // pixels used
    int height = 0;
    int descent = 0;
    int percentWidth = 0;  // percentage-wide rules, in percent of the working width
    int hAlign = 0;
    int blanks = 0;
    int wrapped = 0;       // 1 when the line ended because the text did not fit
};

struct CellRecord {
    int colSpan = 0;  // -1 for a grid position covered by another cell's span
    int rowSpan = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    int outerWidth = 0;
    int outerHeight = 0;
    int fixedWidth = 0;
};

struct TableRecord {
    int columns = 0;
    int rows = 0;
    std::vector<CellRecord> cells;  // rows x columns
    std::vector<int> columnWidths;
    std::vector<int> columnFixed;
    std::vector<int> rowHeights;
    int width = 0;
    int height = 0;
    CellRecord& Cell(int row, int column) { return cells[static_cast<size_t>(row * columns + column)]; }
    const CellRecord& Cell(int row, int column) const {
        return cells[static_cast<size_t>(row * columns + column)];
    }
};

struct LinkArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int kind = 0;    // 1 href, 2 msg
    int number = 0;  // link number in text order from 0
    QString target;
};

struct AnimationRecord {
    int frame = 0;
    int frames = 0;
    int ticks = 0;
    int ticksPerFrame = 0;
};

// Span sharing of the table layout: when the sizes of the span's columns (or
// rows) add up to less than the cell's outer size, each gets the difference
// divided by the span, and the last column (lastGetsRest) or the first row
// the remainder.
void ShareSpanExcess(std::vector<int>& sizes, int first, int span, int outer, bool lastGetsRest);
// Drawing into more room than measured: the excess goes to the columns
// without a fixed width, in order; false when no column may grow.
bool ShareTableExcess(std::vector<int>& widths, const std::vector<int>& fixed, int excess);

}  // namespace html
