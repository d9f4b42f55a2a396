#include "Folvane/src/grid_control.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/clipboard_object_list.h"
#include "Folvane/src/clipboard_port.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/folvane_globals.h"

namespace folvane {

namespace {

int Px(double v) { return static_cast<int>(RoundToInt64(v)); }

double Ppm(const ViewParams* view) { return view != nullptr && view->PixelsPerMm != 0.0 ? view->PixelsPerMm : 1.0; }
double ZoomOf(const ViewParams* view) { return view != nullptr && view->Zoom != 0.0 ? view->Zoom : 1.0; }

// A cell's start and span along the rows or the columns.
struct Band {
    int Pos, Span;
};

// "Line0", "Line1", ... up to the first missing one (an overstated count
// stops at the last line), found in one pass over the attributes: asked for
// one by one, each look-up would walk every attribute before it.
void ReadLines(const TiXmlElement* e, std::vector<double>& lines) {
    lines.clear();
    if (e == nullptr) return;
    const int count = xml::ReadInt(e, "Count");
    if (count <= 0) return;
    // An unbroken run from Line0 has no index past the number of attributes.
    size_t attributes = 0;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) ++attributes;
    std::vector<const char*> found(std::min(attributes, static_cast<size_t>(count)), nullptr);
    for (const TiXmlAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
        const char* name = a->Name();
        if (std::strncmp(name, "Line", 4) != 0) continue;
        const char* digits = name + 4;
        const size_t n = std::strlen(digits);
        if (n == 0 || n > 9 || (n > 1 && digits[0] == '0') ||
            std::strspn(digits, "0123456789") != n)
            continue;
        const auto index = static_cast<size_t>(std::strtol(digits, nullptr, 10));
        if (index >= found.size()) continue;
        if (found[static_cast<size_t>(index)] == nullptr) found[static_cast<size_t>(index)] = a->Value();
    }
    for (const char* v : found) {
        if (v == nullptr) break;
        lines.push_back(xml::ParseReal(v));
    }
}

void WriteLines(TiXmlElement* e, const std::vector<double>& lines) {
    xml::WriteInt(e, "Count", static_cast<int>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) xml::WriteReal(e, ("Line" + std::to_string(i)).c_str(), lines[i]);
}

// The index of a line within 1 pixel of `p`, searched from the last line back; -1 for none.
int LineNear(const std::vector<int>& lines, int p) {
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (std::abs(lines[static_cast<size_t>(i)] - p) <= 1) return i;
    return -1;
}

}  // namespace

GridControl::GridControl() { m_base.Header.CtrlType = kCtrlTypeGrid; }

std::unique_ptr<ContainerControl> GridControl::MakeEmpty() const {
    return std::unique_ptr<ContainerControl>(new (std::nothrow) GridControl);
}

GridCell* GridControl::Cell(int i) const {
    if (i < 0 || i >= static_cast<int>(m_children.size())) return nullptr;
    return static_cast<GridCell*>(m_children[static_cast<size_t>(i)].get());
}

std::unique_ptr<GridCell> GridControl::NewCell(int column, int row, int columnSpan, int rowSpan) const {
    auto cell = std::make_unique<GridCell>();
    cell->NewName();
    cell->SetView(GetView());
    cell->SetDragAnchor(GetDragAnchor().x(), GetDragAnchor().y());
    cell->SetCellRect({column, row, columnSpan, rowSpan});
    return cell;
}

int GridControl::Create(const GridCreateRecord& record) {
    m_h.clear();
    m_v.clear();
    ClearChildren();
    NewName();
    m_base.Header.CtrlType = kCtrlTypeGrid;
    if (record.Rows > 0 && record.Columns > 0) {
        for (int i = 0; i <= record.Rows; ++i) m_h.push_back(i * record.RowHeight);
        for (int i = 0; i <= record.Columns; ++i) m_v.push_back(i * record.ColumnWidth);
        for (int r = 0; r < record.Rows; ++r)
            for (int c = 0; c < record.Columns; ++c) m_children.push_back(NewCell(c, r, 1, 1));
    }
    Rebuild();
    return kResultOk;
}

void GridControl::Relayout() {
    if (m_h.size() >= 2 && m_v.size() >= 2)
        ReportControl::SetLogicalRect(m_v.front(), m_h.front(), m_v.back() - m_v.front(), m_h.back() - m_h.front());
    const auto at = [](const std::vector<double>& lines, long long i) {
        // A span past the last line gets only the part the lines give; the
        // sum of a read position and span is taken wide, so INT_MAX overflows nothing.
        if (lines.empty()) return 0.0;
        return lines[static_cast<size_t>(std::clamp(i, 0LL, static_cast<long long>(lines.size()) - 1))];
    };
    for (auto& child : m_children) {
        auto* cell = static_cast<GridCell*>(child.get());
        cell->SetView(GetView());
        const double x = at(m_v, cell->Column()), y = at(m_h, cell->Row());
        cell->SetLogicalRect(x, y, at(m_v, static_cast<long long>(cell->Column()) + cell->ColumnSpan()) - x,
                             at(m_h, static_cast<long long>(cell->Row()) + cell->RowSpan()) - y);
    }
}

void GridControl::Rebuild() {
    Relayout();
    UpdatePageGeometry();
    UpdateScreenGeometry();
}

void GridControl::OffsetLines(double dx, double dy) {
    for (double& y : m_h) y += dy;
    for (double& x : m_v) x += dx;
}

void GridControl::OffsetLogical(double dx, double dy) {
    // The lines carry the grid: moving it moves them, and the cells follow.
    OffsetLines(dx, dy);
    Rebuild();
}

void GridControl::UpdatePageGeometry() {
    ContainerControl::UpdatePageGeometry();
    const double ppm = Ppm(GetView());
    m_hPage.clear();
    m_vPage.clear();
    for (double y : m_h) m_hPage.push_back(Px(y * ppm));
    for (double x : m_v) m_vPage.push_back(Px(x * ppm));
}

void GridControl::UpdateScreenGeometry() {
    const double zoom = ZoomOf(GetView());
    m_hScreen.clear();
    m_vScreen.clear();
    for (int y : m_hPage) m_hScreen.push_back(Px(y * zoom));
    for (int x : m_vPage) m_vScreen.push_back(Px(x * zoom));
    ContainerControl::UpdateScreenGeometry();
}

void GridControl::ScreenLinesToMm() {
    const double zoom = ZoomOf(GetView()), ppm = Ppm(GetView());
    m_hPage.clear();
    m_vPage.clear();
    for (int y : m_hScreen) m_hPage.push_back(Px(y / zoom));
    for (int x : m_vScreen) m_vPage.push_back(Px(x / zoom));
    m_h.clear();
    m_v.clear();
    for (int y : m_hPage) m_h.push_back(y / ppm);
    for (int x : m_vPage) m_v.push_back(x / ppm);
    std::sort(m_h.begin(), m_h.end());
    std::sort(m_v.begin(), m_v.end());
}

int GridControl::Refresh() {
    Relayout();
    return ContainerControl::Refresh();
}

GridCell* GridControl::CurrentCell() const {
    GridCell* found = nullptr;
    for (const auto& c : m_children) {
        if (!c->IsSelected()) continue;
        if (found != nullptr) return nullptr;
        found = static_cast<GridCell*>(c.get());
    }
    return found;
}

int GridControl::InsertBand(Axis axis, bool after) {
    GridCell* cur = CurrentCell();
    std::vector<double>& lines = axis == Axis::Rows ? m_h : m_v;
    const auto band = [axis](const GridCell* c) {
        return axis == Axis::Rows ? Band{c->Row(), c->RowSpan()} : Band{c->Column(), c->ColumnSpan()};
    };
    const auto cross = [axis](const GridCell* c) {
        return axis == Axis::Rows ? Band{c->Column(), c->ColumnSpan()} : Band{c->Row(), c->RowSpan()};
    };
    if (cur == nullptr) return kResultOk;
    const Band b = band(cur);
    const int edge = after ? b.Pos + b.Span : b.Pos;
    if (b.Pos < 0 || b.Span < 1 || edge >= static_cast<int>(lines.size())) return kResultOk;
    const double size = lines[static_cast<size_t>(b.Pos + b.Span)] - lines[static_cast<size_t>(b.Pos)];
    const double old = lines[static_cast<size_t>(edge)];
    for (size_t i = static_cast<size_t>(edge); i < lines.size(); ++i) lines[i] += size;
    lines.push_back(old);
    std::sort(lines.begin(), lines.end());

    std::vector<std::unique_ptr<GridCell>> added;
    for (const auto& child : m_children) {
        const auto* c = static_cast<const GridCell*>(child.get());
        const Band cb = band(c);
        if ((after ? cb.Pos + cb.Span : cb.Pos) != edge) continue;
        const Band x = cross(c);
        added.push_back(axis == Axis::Rows ? NewCell(x.Pos, edge, x.Span, 1) : NewCell(edge, x.Pos, 1, x.Span));
    }
    for (const auto& child : m_children) {
        auto* c = static_cast<GridCell*>(child.get());
        RectI r = c->GetCellRect();
        int& pos = axis == Axis::Rows ? r.RcT : r.RcL;
        int& span = axis == Axis::Rows ? r.RcHeight : r.RcWidth;
        if (pos >= edge) ++pos;
        else if (pos < edge && edge < pos + span) ++span;
        c->SetCellRect(r);
    }
    for (auto& c : added) m_children.push_back(std::move(c));
    Rebuild();
    return kResultOk;
}

int GridControl::DeleteBand(Axis axis) {
    GridCell* cur = CurrentCell();
    if (cur == nullptr) return kResultOk;
    std::vector<double>& lines = axis == Axis::Rows ? m_h : m_v;
    const int r = axis == Axis::Rows ? cur->Row() : cur->Column();
    const int rs = axis == Axis::Rows ? cur->RowSpan() : cur->ColumnSpan();
    const int end = r + rs;
    if (r < 0 || rs < 1 || end >= static_cast<int>(lines.size())) return kResultOk;
    const double size = lines[static_cast<size_t>(end)] - lines[static_cast<size_t>(r)];
    for (size_t i = static_cast<size_t>(end); i < lines.size(); ++i) lines[i] -= size;
    lines.erase(lines.begin() + r, lines.begin() + end);

    std::vector<std::unique_ptr<ReportControl>> kept;
    for (auto& child : m_children) {
        auto* c = static_cast<GridCell*>(child.get());
        RectI rect = c->GetCellRect();
        int& pos = axis == Axis::Rows ? rect.RcT : rect.RcL;
        int& span = axis == Axis::Rows ? rect.RcHeight : rect.RcWidth;
        if (pos >= r && pos + span <= end) continue;  // wholly inside the band: deleted
        if (pos >= r && pos < end) {
            span = pos + span - end;
            pos = r;
        } else if (pos >= end) {
            pos -= rs;
        } else if (pos + span > r) {
            span = pos + span <= end ? r - pos : span - rs;
        }
        c->SetCellRect(rect);
        kept.push_back(std::move(child));
    }
    m_children = std::move(kept);
    Rebuild();
    return kResultOk;
}

int GridControl::InsertRowAbove() { return InsertBand(Axis::Rows, false); }
int GridControl::InsertRowBelow() { return InsertBand(Axis::Rows, true); }
int GridControl::InsertColLeft() { return InsertBand(Axis::Columns, false); }
int GridControl::InsertColRight() { return InsertBand(Axis::Columns, true); }
int GridControl::DeleteRow() { return DeleteBand(Axis::Rows); }
int GridControl::DeleteCol() { return DeleteBand(Axis::Columns); }

int GridControl::MergeCells() {
    long long area = 0;
    int minRow = 50000, minCol = 50000, maxRow = 0, maxCol = 0, selected = 0;
    for (const auto& child : m_children) {
        if (!child->IsSelected()) continue;
        const auto* c = static_cast<const GridCell*>(child.get());
        ++selected;
        area += static_cast<long long>(c->ColumnSpan()) * c->RowSpan();
        minRow = std::min(minRow, c->Row());
        minCol = std::min(minCol, c->Column());
        maxRow = std::max(maxRow, c->Row() + c->RowSpan());
        maxCol = std::max(maxCol, c->Column() + c->ColumnSpan());
    }
    if (selected == 0 || area != static_cast<long long>(maxRow - minRow) * (maxCol - minCol)) return kResultOk;
    std::vector<std::unique_ptr<ReportControl>> removed;
    for (auto it = m_children.end(); it != m_children.begin();) {
        --it;
        if ((*it)->IsSelected()) {
            removed.push_back(std::move(*it));
            it = m_children.erase(it);
        }
    }
    m_children.push_back(NewCell(minCol, minRow, maxCol - minCol, maxRow - minRow));
    removed.clear();
    Rebuild();
    return kResultOk;
}

int GridControl::EvenBand(Axis axis) {
    std::vector<double>& lines = axis == Axis::Rows ? m_h : m_v;
    int t = static_cast<int>(lines.size()), b = 0;
    for (const auto& child : m_children) {
        if (!child->IsSelected()) continue;
        const auto* c = static_cast<const GridCell*>(child.get());
        const int pos = axis == Axis::Rows ? c->Row() : c->Column();
        const int span = axis == Axis::Rows ? c->RowSpan() : c->ColumnSpan();
        t = std::min(t, pos);
        b = std::max(b, pos + span);
    }
    if (t < 0 || b - t <= 1 || b >= static_cast<int>(lines.size())) return kResultOk;
    const double top = lines[static_cast<size_t>(t)], bottom = lines[static_cast<size_t>(b)];
    for (int i = t + 1; i < b; ++i) lines[static_cast<size_t>(i)] = top + (bottom - top) * (i - t) / (b - t);
    std::sort(lines.begin(), lines.end());
    Rebuild();
    return kResultOk;
}

int GridControl::EvenRows() { return EvenBand(Axis::Rows); }
int GridControl::EvenCols() { return EvenBand(Axis::Columns); }

int GridControl::RelayoutCommand() {
    if (CurrentCell() != nullptr) Rebuild();
    return kResultOk;
}

void GridControl::HitRoutine(TrackState& state, QPoint point) {
    ReportControl::HitRoutine(state, point);
    // A selected grid is moved by the band around it, not by its inside,
    // where the presses belong to the cells.
    const QRect box = GetHandle(0).Screen.united(GetHandle(3).Screen);
    const bool inside = GetScreenRect().contains(point);
    if (inside) state.DragMode &= static_cast<std::uint8_t>(~kDragMove);
    else if (IsSelected() && box.contains(point) && (state.DragMode & 0x0F) == 0) {
        state.DragMode |= kDragSelect | kDragMove;
        state.CtrlType = GetCtrlType();
        state.ID = GetId();
        state.Name = GetName();
    }
    if (!IsSelected() || m_hScreen.empty() || m_vScreen.empty()) return;
    const bool acrossV = point.x() >= m_vScreen.front() && point.x() <= m_vScreen.back();
    const bool acrossH = point.y() >= m_hScreen.front() && point.y() <= m_hScreen.back();
    if (const int h = LineNear(m_hScreen, point.y()); h >= 0 && acrossV) {
        state.DragMode |= kDragHLine;
        m_nTrackedLine = h;
    } else if (const int v = LineNear(m_vScreen, point.x()); v >= 0 && acrossH) {
        state.DragMode |= kDragVLine;
        m_nTrackedLine = v;
    }
}

int GridControl::MouseDown(int flags, int x, int y) {
    TrackState& state = Tracking();
    const QPoint p(x - GetDragAnchor().x(), y - GetDragAnchor().y());
    HitRoutine(state, p);
    if (state.DragMode & kDragSelect) {
        state.PtPress = state.PtLast = state.PtNow = p;
        ReportControl::SetSelected(1);
    } else {
        SetSelected(0);
    }
    if ((state.DragMode & kDragSelect) && (state.DragMode & ~kDragSelect)) return kResultOk;
    int selected = 0;
    for (const auto& c : m_children) selected += c->IsSelected() ? 1 : 0;
    if (selected != 1) DeselectChildren();
    for (const auto& c : m_children)
        if (c->IsSelected()) {
            if (const int r = c->MouseDown(flags, x, y); r != kResultNoAction) return r;
            break;
        }
    if (IsSelected())
        for (const auto& c : m_children) c->MouseDown(flags, x, y);
    return kResultNoAction;
}

int GridControl::MouseUp(int flags, int x, int y) {
    TrackState& state = Tracking();
    if (state.CtrlType == GetCtrlType() && state.ID == GetId() && state.Name == GetName()) {
        state.PtNow = QPoint(x - GetDragAnchor().x(), y - GetDragAnchor().y());
        const QPoint travel = state.PtNow - state.PtPress;
        const auto track = static_cast<size_t>(m_nTrackedLine);
        if (state.DragMode & kDragBottomRight) {
            if (m_h.size() >= 2 && m_v.size() >= 2 && !travel.isNull()) {
                const auto stretch = [](std::vector<int>& screen, const std::vector<double>& mm, int move) {
                    const double span = mm.back() - mm.front();
                    if (span == 0.0) return;
                    for (size_t i = 1; i < screen.size() && i < mm.size(); ++i)
                        screen[i] += static_cast<int>((mm[i] - mm.front()) / span * move + 0.5);
                };
                stretch(m_hScreen, m_h, travel.y());
                stretch(m_vScreen, m_v, travel.x());
                ScreenLinesToMm();
                Rebuild();
                SetModified();
            }
        } else if ((state.DragMode & kDragHLine) && track < m_hScreen.size()) {
            if (travel.y() != 0) {
                m_hScreen[track] += travel.y();
                ScreenLinesToMm();
                Rebuild();
                SetModified();
            }
        } else if ((state.DragMode & kDragVLine) && track < m_vScreen.size()) {
            if (travel.x() != 0) {
                m_vScreen[track] += travel.x();
                ScreenLinesToMm();
                Rebuild();
                SetModified();
            }
        } else if (state.DragMode & kDragMove) {
            if (!travel.isNull()) {
                for (int& v : m_vScreen) v += travel.x();
                for (int& h : m_hScreen) h += travel.y();
                ScreenLinesToMm();
                Rebuild();
                SetModified();
            }
        }
        return kResultOk;
    }
    return ContainerControl::MouseUp(flags, x, y);
}

int GridControl::MoveEdge(int dx, int dy, int edge) {
    if (m_h.size() < 2 || m_v.size() < 2) return kResultOk;
    const double ppm = Ppm(GetView());
    const auto move = [&](double& line, int pixels) { line += pixels / ppm; };
    switch (edge) {
        case 0: move(m_v.front(), dx); break;
        case 1: move(m_v.back(), dx); break;
        case 2: move(m_h.front(), dy); break;
        case 3: move(m_h.back(), dy); break;
        case 4:
            move(m_v.front(), dx), move(m_v.back(), dx), move(m_h.front(), dy), move(m_h.back(), dy);
            break;
        default: return kResultOk;
    }
    std::sort(m_h.begin(), m_h.end());
    std::sort(m_v.begin(), m_v.end());
    Rebuild();
    return kResultOk;
}

int GridControl::DrawPartsAll(DrawContext* dc) {
    DrawParts(dc, nullptr);
    for (const int mask : {0x1F, 0xE0})
        for (auto& c : m_children)
            if (c->DrawParts(dc, &mask) != 0) return kResultMissing;
    return kResultOk;
}

// The cells' backgrounds, figures and texts first, then their frames, as on screen.
int GridControl::DrawPdfPartsAll(PdfContext* pdc) {
    if (const int r = DrawPdfParts(pdc, nullptr); r != 0) return r;
    for (const int mask : {0x1F, 0xE0})
        for (auto& c : m_children)
            if (const int r = c->DrawPdfParts(pdc, &mask); r != 0) return r;
    return kResultOk;
}

int GridControl::HandleCommand(const PageCommand& command) {
    if ((command.Flags & 0x01) == 0) return kResultNotMine;
    TakeValidMaskAll(command.ValidMask);
    return kResultOk;
}

int GridControl::DrawLabel(DrawContext* dc) {
    if (dc == nullptr) return kResultOk;
    FontRecord font;
    font.FtName = QStringLiteral("Arial");
    const ViewParams* view = GetView();
    font.Size = view != nullptr && (view->MeasureUnit == 4 || view->MeasureUnit == 5) ? 7.0 * view->PenWidthFactor : 7.0;
    return dc->DrawLabel(QStringLiteral("Grid:%1").arg(GetId()), GetPageRect(), font, 0xFFFF00FF);
}

int GridControl::WriteElement(TiXmlElement* element) const {
    if (element == nullptr) return kResultOk;
    xml::WriteInt(element, "FdCount", static_cast<int>(m_children.size()));
    ReportControl::WriteElement(element);
    WriteLines(xml::AddChild(element, "HLine"), m_h);
    WriteLines(xml::AddChild(element, "VLine"), m_v);
    for (const auto& c : m_children) c->WriteElement(xml::AddChild(element, "Field"));
    return kResultOk;
}

int GridControl::ReadElement(const TiXmlElement* element) {
    if (element == nullptr) return kResultOk;
    const int count = xml::ReadInt(element, "FdCount");
    ReportControl::ReadElement(element);
    ClearChildren();
    ReadLines(element->FirstChildElement("HLine"), m_h);
    ReadLines(element->FirstChildElement("VLine"), m_v);
    const TiXmlElement* child = count > 0 ? element->FirstChildElement("Field") : nullptr;
    for (int i = 0; i < count && child != nullptr; ++i, child = child->NextSiblingElement("Field")) {
        auto cell = std::make_unique<GridCell>();
        cell->ReadElement(child);
        cell->SetView(GetView());
        m_children.push_back(std::move(cell));
    }
    Relayout();
    return kResultOk;
}

std::unique_ptr<ReportControl> GridControl::Clone() const {
    try {
        std::unique_ptr<GridControl> copy(new (std::nothrow) GridControl);
        if (!copy) return nullptr;
        copy->Assign(*this);
        copy->m_h = m_h;
        copy->m_v = m_v;
        copy->m_hPage = m_hPage;
        copy->m_vPage = m_vPage;
        copy->m_hScreen = m_hScreen;
        copy->m_vScreen = m_vScreen;
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int GridControl::Paste() {
    try {
        const std::optional<QByteArray> data = Clipboard().GetData(ClipFormat());
        if (!data) return kResultMissing;
        const auto* source = dynamic_cast<const GridControl*>(FindClipObject(*data));
        if (source == nullptr) return kResultMissing;
        Assign(*source);
        m_h = source->m_h;
        m_v = source->m_v;
        SetView(GetView());
        Rebuild();
        return kResultOk;
    } catch (const std::exception&) {
        return kResultMissing;
    }
}

}  // namespace folvane
