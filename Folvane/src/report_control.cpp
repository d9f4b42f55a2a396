#include "Folvane/src/report_control.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "Folvane/src/clipboard_object_list.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/record_merge.h"

namespace folvane {

namespace {

constexpr std::uint32_t kOutlineGrey = 0xFF808080u;
constexpr int kOutlineDash = 2;  // dotted
constexpr std::uint32_t kLabelMagenta = 0xFFFF00FFu;
constexpr double kHandleSizeMm = 2.0;

template <class Fig>
FigureCommon& CommonOf(Fig& f) { return f.Data.Base; }
template <class Fig>
const FigureCommon& CommonOf(const Fig& f) { return f.Data.Base; }
template <>
FigureCommon& CommonOf(FPieFigure& f) { return f.Base; }
template <>
const FigureCommon& CommonOf(const FPieFigure& f) { return f.Base; }

int Px(double v) { return static_cast<int>(RoundToInt64(v)); }
// Sizes below one pixel count as one.
int PxSize(double v) { return std::max(1, Px(v)); }

RectI ToRectI(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

ReportControl::ReportControl()
    : m_pRender(std::make_unique<RenderList>()), m_pPdfRender(std::make_unique<PdfRenderList>()) {
    PlaceHandles();
}

ReportControl::~ReportControl() = default;

void ReportControl::SetView(ViewParams* view) { m_pView = view; }

void ReportControl::SetDragAnchor(int x, int y) { m_ptDragAnchor = QPoint(x, y); }

int ReportControl::GetCtrlInfo(CtrlInfo* info) {
    if (info == nullptr) return kResultMissing;
    if (info->ID != GetId()) return kResultNotMine;
    info->CtrlType = m_base.Header.CtrlType;
    info->Page = m_pOwner;
    info->Logical = m_rcLogical;
    info->Screen = ToRectI(m_rcScreen);
    info->Value = m_base.Value;
    return kResultOk;
}

int ReportControl::GetHeaderInfo(HeaderInfo* info) const {
    if (info == nullptr) return kResultMissing;
    info->ID = GetId();
    info->Logical = m_rcLogical;
    info->HeaderMask = m_base.HeaderMask;
    info->Value = m_base.Value;
    info->GroupList = m_base.GroupList;
    return kResultOk;
}

void ReportControl::OffsetLogical(double dx, double dy) {
    m_rcLogical.RcL += dx;
    m_rcLogical.RcT += dy;
}

int ReportControl::ReadElement(const TiXmlElement* element) {
    if (element != nullptr) xml::ReadControlBody(element, m_base, m_rcCell, m_rcLogical);
    return kResultOk;
}

int ReportControl::WriteElement(TiXmlElement* element) const {
    if (element != nullptr) xml::WriteControlBody(element, m_base, m_rcCell, m_rcLogical);
    return kResultOk;
}

int ReportControl::ReadHeaderOnly(const TiXmlElement* element, CtrlHeader* header) {
    if (header == nullptr) return kResultMissing;
    const TiXmlElement* fieldBase = element != nullptr ? element->FirstChildElement("FieldBase") : nullptr;
    const TiXmlElement* id = fieldBase != nullptr ? fieldBase->FirstChildElement("ID") : nullptr;
    if (id != nullptr) xml::Read(id, *header);
    return kResultOk;
}

int ReportControl::Refresh() {
    if (m_pView == nullptr) return kResultOk;
    if (m_pView->UpdateFlags & kViewReplace) {
        SetLogicalRect(m_rcLogical.RcL, m_rcLogical.RcT, m_rcLogical.RcWidth, m_rcLogical.RcHeight);
        UpdatePageGeometry();
    }
    if (m_pView->UpdateFlags & kViewScreenGeometry) UpdateScreenGeometry();
    // The screen renderer follows the new geometry (containers rebuild their children in their own Refresh).
    ReportControl::RebuildRender();
    return kResultOk;
}

int ReportControl::DrawParts(DrawContext* dc, const int* mask) {
    int groups = m_base.Header.ValidMask & 0xFF;
    if (mask != nullptr) groups &= *mask;
    return m_pRender->DrawGroups(dc, &groups);
}

int ReportControl::DrawPdfParts(PdfContext* pdc, const int* mask) {
    RebuildPdfRender();
    int groups = m_base.Header.ValidMask & 0xFF;
    if (mask != nullptr) groups &= *mask;
    return m_pPdfRender->DrawGroups(pdc, &groups);
}

int ReportControl::DrawDecorations(DrawContext* dc) {
    DrawOutline(dc);
    const int label = DrawLabel(dc);
    if (m_nSelected) return DrawHandles(dc);
    return label;
}

int ReportControl::DrawOutline(DrawContext* dc) {
    if (dc == nullptr) return kResultMissing;
    // Page pixels: the page's graphics object is already scaled by the zoom.
    return dc->DrawOutline(m_rcPage, kOutlineGrey, kOutlineDash);
}

QString ReportControl::LabelText() const { return QString::number(GetId()); }

int ReportControl::DrawLabel(DrawContext* dc) {
    if (dc == nullptr) return kResultMissing;
    return dc->DrawLabel(LabelText(), m_rcPage, m_base.Content.Font, kLabelMagenta);
}

int ReportControl::DrawHandles(DrawContext* dc) {
    if (dc == nullptr) return kResultMissing;
    QRect boxes[4];
    for (int i = 0; i < 4; ++i) boxes[i] = m_handles[i].Page;
    return dc->FillBoxes(boxes, 4);
}

std::unique_ptr<ReportControl> ReportControl::Clone() const {
    std::unique_ptr<ReportControl> copy(new (std::nothrow) ReportControl);
    if (copy) copy->AssignFrom(*this);
    return copy;
}

void ReportControl::AssignFrom(const ReportControl& source) {
    if (&source == this) return;
    m_base = source.m_base;
    m_rcCell = source.m_rcCell;
    m_rcLogical = source.m_rcLogical;
    m_rcPage = source.m_rcPage;
    m_rcScreen = source.m_rcScreen;
    for (int i = 0; i < 4; ++i) m_handles[i] = source.m_handles[i];
}

int ReportControl::HitTest(int x, int y, FieldHitInfo* info) {
    if (m_base.Content.Data.DynEdit == 0) return kResultNotMine;
    // Left and top edges inside, right and bottom edges outside.
    const bool inside = x >= m_rcScreen.x() && x < m_rcScreen.x() + m_rcScreen.width() && y >= m_rcScreen.y() &&
                        y < m_rcScreen.y() + m_rcScreen.height();
    if (!inside) return kResultNotMine;
    if (info == nullptr) return kResultMissing;
    GetPlacement(&info->Place);
    info->ID = GetId();
    info->Text = m_base.Content.Data.Text;
    return kResultOk;
}

// Figures.

template <class Fig, class ListOf>
int ReportControl::AddFigure(const Fig* fig, ListOf listOf, bool ordered) {
    if (fig == nullptr) return kResultMissing;
    Fig added = *fig;
    CommonOf(added).CtrlID.GUID = NewGuidText();
    const int level = CommonOf(added).FigLevel;
    if (ordered) LayerFor(m_base, level).FigOrder.push_back(CommonOf(added).CtrlID);
    listOf(m_base, level).push_back(std::move(added));
    RebuildRender();
    return kResultOk;
}

template <class Fig, class ListOf>
int ReportControl::SetFigure(const Fig* fig, ListOf listOf) {
    if (fig == nullptr) return kResultMissing;
    const Fig source = *fig;  // the caller's record may be one of ours
    bool matched = false;
    for (Fig& f : listOf(m_base, CommonOf(source).FigLevel)) {
        if (CommonOf(f).CtrlID.ID != CommonOf(source).CtrlID.ID) continue;
        MergeFigure(f, source);
        matched = true;
    }
    if (!matched) return kResultNotMine;
    RebuildRender();
    return kResultOk;
}

template <class Fig, class ListOf>
int ReportControl::GetFigure(Fig* fig, ListOf listOf) {
    if (fig == nullptr) return kResultMissing;
    for (const Fig& f : listOf(m_base, CommonOf(*fig).FigLevel)) {
        if (CommonOf(f).CtrlID.ID != CommonOf(*fig).CtrlID.ID) continue;
        *fig = f;
        return kResultOk;
    }
    return kResultNotMine;
}

#define FOLVANE_DEFINE_FIGURE_OPS(name, type, list, ordered)                                  \
    int ReportControl::Add##name(const CtrlRef* ref, const type* fig) {                       \
        if (!Addressed(ref)) return kResultNotMine;                                           \
        return AddFigure(fig, [](FieldBase& b, int lvl) -> std::vector<type>& { (void)lvl; return list; }, ordered); \
    }                                                                                         \
    int ReportControl::Set##name(const CtrlRef* ref, const type* fig) {                       \
        if (!Addressed(ref)) return kResultNotMine;                                           \
        return SetFigure(fig, [](FieldBase& b, int lvl) -> std::vector<type>& { (void)lvl; return list; }); \
    }                                                                                         \
    int ReportControl::Get##name(const CtrlRef* ref, type* fig) {                             \
        if (!Addressed(ref)) return kResultNotMine;                                           \
        return GetFigure(fig, [](FieldBase& b, int lvl) -> std::vector<type>& { (void)lvl; return list; }); \
    }
FOLVANE_FIGURE_KINDS(FOLVANE_DEFINE_FIGURE_OPS)
#undef FOLVANE_DEFINE_FIGURE_OPS

#define FOLVANE_DEFINE_SECTION_OPS(name, type, merge)                     \
    int ReportControl::Set##name(const CtrlRef* ref, const type* rec) {   \
        if (!Addressed(ref)) return kResultNotMine;                       \
        if (rec == nullptr) return kResultMissing;                        \
        const type source = *rec;                                         \
        merge(m_base.name, source);                                       \
        RebuildRender();                                                  \
        return kResultOk;                                                 \
    }                                                                     \
    int ReportControl::Get##name(const CtrlRef* ref, type* rec) {         \
        if (!Addressed(ref)) return kResultNotMine;                       \
        if (rec == nullptr) return kResultMissing;                        \
        *rec = m_base.name;                                               \
        return kResultOk;                                                 \
    }
FOLVANE_SECTIONS(FOLVANE_DEFINE_SECTION_OPS)
#undef FOLVANE_DEFINE_SECTION_OPS

// Renderers.

void ReportControl::RebuildRender() {
    m_pRender->Build(&m_base, m_pView, &m_base.Ruler);
    m_pRender->SetRect(m_rcPage.x(), m_rcPage.y(), m_rcPage.width(), m_rcPage.height());
    m_pRender->Reset();
}

void ReportControl::RebuildPdfRender() {
    m_pPdfRender->Build(&m_base, m_pView, &m_base.Ruler);
    m_pPdfRender->SetRect(m_rcPage.x(), m_rcPage.y(), m_rcPage.width(), m_rcPage.height());
    m_pPdfRender->Reset();
}

void ReportControl::SetRenderers(std::unique_ptr<RenderList> screen, std::unique_ptr<PdfRenderList> pdf) {
    if (screen) m_pRender = std::move(screen);
    if (pdf) m_pPdfRender = std::move(pdf);
}

// Placement.

int ReportControl::Initialise(const InitRecord& record) {
    m_base.Header.GUID = NewGuidText();
    m_base.Header.CtrlType = record.CtrlType;
    SetLogicalRect(record.Rect.RcL, record.Rect.RcT, record.Rect.RcWidth, record.Rect.RcHeight);
    UpdatePageGeometry();
    UpdateScreenGeometry();
    return kResultOk;
}

void ReportControl::SetSelected(int selected) { m_nSelected = selected != 0 ? 1 : 0; }

int ReportControl::GetBase(FieldBase* out) const {
    if (out == nullptr) return kResultMissing;
    *out = m_base;
    return kResultOk;
}

int ReportControl::SetBase(const FieldBase& record) {
    m_base = record;
    SetModified();
    RebuildRender();
    return kResultOk;
}

int ReportControl::SetBaseParts(const FieldBase& record, int flags) {
    const FieldBase source = record;
    if (flags & 0x10) m_base.Header.ValidMask = source.Header.ValidMask;
    if (flags & 0x02) m_base.Border = source.Border;
    if (flags & 0x01) {
        MergeBrush(m_base.BK.BkBrush, source.BK.BkBrush);
        MergePen(m_base.BK.HPen, source.BK.HPen);
        MergePen(m_base.BK.VPen, source.BK.VPen);
        MergeBkData(m_base.BK.Data, source.BK.Data);
    }
    if (flags & 0x04) MergeContent(m_base.Content, source.Content);
    RebuildRender();
    SetModified();
    return kResultOk;
}

int ReportControl::GetPlacement(Placement* out) const {
    if (out == nullptr) return kResultMissing;
    out->Cell = m_rcCell;
    out->Logical = m_rcLogical;
    out->Page = ToRectI(m_rcPage);
    out->Screen = ToRectI(m_rcScreen);
    return kResultOk;
}

void ReportControl::SetLogicalRect(double left, double top, double width, double height) {
    m_rcLogical = {left, top, width, height};
    PlaceHandles();
}

void ReportControl::PlaceHandles() {
    // Each a 2 x 2 mm box, 3 mm outside the left or top edge, 1 mm beyond the
    // right or bottom edge: top-left, top-right, bottom-left, bottom-right.
    const double l = m_rcLogical.RcL - 3.0, t = m_rcLogical.RcT - 3.0;
    const double r = m_rcLogical.RcL + m_rcLogical.RcWidth + 1.0;
    const double b = m_rcLogical.RcT + m_rcLogical.RcHeight + 1.0;
    m_handles[0].Mm = {l, t, kHandleSizeMm, kHandleSizeMm};
    m_handles[1].Mm = {r, t, kHandleSizeMm, kHandleSizeMm};
    m_handles[2].Mm = {l, b, kHandleSizeMm, kHandleSizeMm};
    m_handles[3].Mm = {r, b, kHandleSizeMm, kHandleSizeMm};
}

void ReportControl::UpdatePageGeometry() {
    const double ppm = m_pView != nullptr ? m_pView->PixelsPerMm : 1.0;
    m_rcPage = QRect(Px(m_rcLogical.RcL * ppm), Px(m_rcLogical.RcT * ppm), PxSize(m_rcLogical.RcWidth * ppm),
                     PxSize(m_rcLogical.RcHeight * ppm));
    for (Handle& h : m_handles)
        h.Page = QRect(Px(h.Mm.RcL * ppm), Px(h.Mm.RcT * ppm), PxSize(h.Mm.RcWidth * ppm), PxSize(h.Mm.RcHeight * ppm));
    RebuildRender();
}

void ReportControl::UpdateScreenGeometry() {
    const double zoom = m_pView != nullptr ? m_pView->Zoom : 1.0;
    const auto scale = [zoom](const QRect& r) {
        return QRect(Px(r.x() * zoom), Px(r.y() * zoom), Px(std::max(1.0, r.width() * zoom)),
                     Px(std::max(1.0, r.height() * zoom)));
    };
    m_rcScreen = scale(m_rcPage);
    for (Handle& h : m_handles) h.Screen = scale(h.Page);
}

void ReportControl::ScreenToPage() {
    const double zoom = m_pView != nullptr && m_pView->Zoom != 0.0 ? m_pView->Zoom : 1.0;
    m_rcPage = QRect(Px(m_rcScreen.x() / zoom), Px(m_rcScreen.y() / zoom), Px(m_rcScreen.width() / zoom),
                     Px(m_rcScreen.height() / zoom));
    RebuildRender();
}

void ReportControl::PageToLogical() {
    const double ppm = m_pView != nullptr && m_pView->PixelsPerMm != 0.0 ? m_pView->PixelsPerMm : 1.0;
    m_rcLogical = {m_rcPage.x() / ppm, m_rcPage.y() / ppm, m_rcPage.width() / ppm, m_rcPage.height() / ppm};
}

int ReportControl::MoveEdge(int dx, int dy, int edge) {
    QRect r = m_rcPage;
    switch (edge) {
        case 0: r.setRect(r.x() + dx, r.y(), r.width() - dx, r.height()); break;
        case 1: r.setWidth(r.width() + dx); break;
        case 2: r.setRect(r.x(), r.y() + dy, r.width(), r.height() - dy); break;
        case 3: r.setHeight(r.height() + dy); break;
        case 4: r.translate(dx, dy); break;
        default: return kResultOk;
    }
    m_rcPage = r;
    UpdateScreenGeometry();
    PageToLogical();
    SetLogicalRect(m_rcLogical.RcL, m_rcLogical.RcT, m_rcLogical.RcWidth, m_rcLogical.RcHeight);
    UpdatePageGeometry();
    UpdateScreenGeometry();
    return kResultOk;
}

// Mouse.

void ReportControl::HitRoutine(TrackState& state, QPoint point) {
    state.DragMode = 0;
    const QRect& r = m_rcScreen;
    const bool inRect = point.x() >= r.x() && point.x() < r.x() + r.width() && point.y() >= r.y() &&
                        point.y() < r.y() + r.height();
    int onHandle = -1;
    for (int i = 0; i < 4; ++i)
        if (m_handles[i].Screen.contains(point)) onHandle = i;
    if (!inRect && onHandle < 0) return;
    state.DragMode |= kDragSelect;
    state.CtrlType = m_base.Header.CtrlType;
    state.ID = GetId();
    state.Name = GetName();
    if (onHandle >= 0) state.DragMode |= static_cast<std::uint8_t>(1u << onHandle);
    else if (m_nSelected) state.DragMode |= kDragMove;
}

int ReportControl::MouseDown(int flags, int x, int y) {
    (void)flags;
    TrackState& state = Tracking();
    const QPoint p(x - m_ptDragAnchor.x(), y - m_ptDragAnchor.y());
    HitRoutine(state, p);
    if (state.DragMode != 0) state.PtPress = state.PtLast = state.PtNow = p;
    m_nSelected = (state.DragMode & kDragSelect) ? 1 : 0;
    return state.DragMode != 0 ? kResultOk : kResultNoAction;
}

int ReportControl::MouseUp(int flags, int x, int y) {
    (void)flags;
    TrackState& state = Tracking();
    if (state.CtrlType != m_base.Header.CtrlType || state.ID != GetId() || state.Name != GetName())
        return kResultNoAction;
    state.PtNow = QPoint(x - m_ptDragAnchor.x(), y - m_ptDragAnchor.y());
    if (state.DragMode & kDragBottomRight) return DragResize();
    if (state.DragMode & kDragMove) return DragMove();
    return kResultNoAction;
}

int ReportControl::MouseMove(int flags, int x, int y) {
    TrackState& state = Tracking();
    const QPoint p(x - m_ptDragAnchor.x(), y - m_ptDragAnchor.y());
    if ((flags & 0x01) == 0) {
        HitRoutine(state, p);
        return state.DragMode != 0 ? kResultOk : kResultNoAction;
    }
    state.PtLast = state.PtNow;
    state.PtNow = p;
    if (state.DragMode == 0 || state.DragMode == kDragSelect) {
        // Rubber-band selection: both corners inclusive.
        const QRect band(QPoint(std::min(state.PtPress.x(), p.x()), std::min(state.PtPress.y(), p.y())),
                         QPoint(std::max(state.PtPress.x(), p.x()), std::max(state.PtPress.y(), p.y())));
        m_nSelected = band.intersects(m_rcScreen) ? 1 : 0;
    }
    return kResultNoAction;
}

int ReportControl::DragMove() {
    const TrackState& state = Tracking();
    const QPoint travel = state.PtNow - state.PtPress;
    if (travel.isNull()) return kResultOk;
    m_rcScreen.translate(travel);
    FollowScreenRect();
    return kResultOk;
}

void ReportControl::FollowScreenRect() {
    ScreenToPage();
    PageToLogical();
    SetLogicalRect(m_rcLogical.RcL, m_rcLogical.RcT, m_rcLogical.RcWidth, m_rcLogical.RcHeight);
    UpdatePageGeometry();
    UpdateScreenGeometry();
    SetModified();
}

int ReportControl::DragResize() {
    const TrackState& state = Tracking();
    const QPoint travel = state.PtNow - state.PtPress;
    if (travel.isNull()) return kResultOk;
    // A size dragged past the origin turns the rectangle round.
    int x = m_rcScreen.x(), y = m_rcScreen.y();
    int w = m_rcScreen.width() + travel.x(), h = m_rcScreen.height() + travel.y();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    m_rcScreen = QRect(x, y, w, h);
    FollowScreenRect();
    return kResultOk;
}

int ReportControl::GetClipDataSize() { return kClipPayloadSize; }

void ReportControl::NewName() { m_base.Header.GUID = NewGuidText(); }

void ReportControl::SetValidMaskFrom(const CtrlHeader* header) {
    if (header != nullptr) m_base.Header.ValidMask = header->ValidMask;
}

int ReportControl::CollectIds(std::vector<int>* ids) const {
    if (ids == nullptr) return 0;
    ids->push_back(GetId());
    for (const CtrlHeader& h : m_base.GroupList) ids->push_back(h.ID);
    return static_cast<int>(ids->size());
}

int ReportControl::GetChangedEntries(std::vector<int>* ids) const {
    if (ids == nullptr) return 0;
    ids->clear();
    return CollectIds(ids);
}

int ReportControl::HandleCommand(const PageCommand& /*command*/) { return kResultNotMine; }

void ReportControl::SetGroup(const std::vector<int>& ids) {
    if (std::find(ids.begin(), ids.end(), GetId()) == ids.end()) return;
    std::vector<CtrlHeader> group;
    for (int id : ids) {
        if (id == GetId()) continue;
        CtrlHeader h;
        h.ID = id;
        group.push_back(h);
    }
    m_base.GroupList = std::move(group);
}

}  // namespace folvane
