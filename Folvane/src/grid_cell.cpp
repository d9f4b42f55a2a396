#include "Folvane/src/grid_cell.h"

#include <new>

namespace folvane {

GridCell::GridCell() { m_base.Header.CtrlType = kCtrlTypeGridCell; }

std::unique_ptr<ReportControl> GridCell::Clone() const {
    std::unique_ptr<GridCell> copy(new (std::nothrow) GridCell);
    if (copy) copy->AssignFrom(*this);
    return copy;
}

void GridCell::HitRoutine(TrackState& state, QPoint point) {
    state.DragMode = 0;
    if (!GetScreenRect().contains(point)) return;
    state.DragMode = kDragSelect;
    state.CtrlType = GetCtrlType();
    state.ID = GetId();
    state.Name = GetName();
}

}  // namespace folvane
