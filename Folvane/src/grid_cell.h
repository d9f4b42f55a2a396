#pragma once

// One cell of a grid (control type 4): a full control whose cell rectangle
// holds column, row, column span and row span; its millimetre rectangle is
// always derived from the grid's lines.

#include "Folvane/src/report_control.h"

namespace folvane {

constexpr int kCtrlTypeGridCell = 4;

class GridCell : public ReportControl {
public:
    GridCell();
    int Column() const { return GetCellRect().RcL; }
    int Row() const { return GetCellRect().RcT; }
    int ColumnSpan() const { return GetCellRect().RcWidth; }
    int RowSpan() const { return GetCellRect().RcHeight; }

    std::unique_ptr<ReportControl> Clone() const override;
    // A cell is hit anywhere in its view rectangle.
    void HitRoutine(TrackState& state, QPoint point) override;
};

}  // namespace folvane
