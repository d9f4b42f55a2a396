#include "Folvane/src/container_control.h"

#include <tinyxml.h>

#include <algorithm>
#include <exception>
#include <new>
#include <typeinfo>
#include <utility>

#include "Folvane/src/clipboard_object_list.h"
#include "Folvane/src/clipboard_port.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/ctrl_name_table.h"
#include "Folvane/src/track_state.h"

namespace folvane {

ContainerControl::~ContainerControl() { ClearChildren(); }

void ContainerControl::AppendChild(std::unique_ptr<ReportControl> child) {
    if (child) m_children.push_back(std::move(child));
}

void ContainerControl::ClearChildren() {
    m_pSelectedChild = nullptr;
    m_children.clear();
}

int ContainerControl::FillEntryName(CtrlNameEntry* entry) const {
    if (entry == nullptr || entry->ID != GetId()) return kResultNotMine;
    entry->Name = GetName();
    return kResultOk;
}

int ContainerControl::DrawPartsAll(DrawContext* dc) {
    if (DrawParts(dc, nullptr) != 0) return kResultOk;
    for (auto& c : m_children)
        if (c->DrawParts(dc, nullptr) != 0) break;
    return kResultOk;
}

int ContainerControl::DrawPdfPartsAll(PdfContext* pdc) {
    if (const int r = DrawPdfParts(pdc, nullptr); r != 0) return r;
    for (auto& c : m_children)
        if (const int r = c->DrawPdfParts(pdc, nullptr); r != 0) return r;
    return kResultOk;
}

void ContainerControl::DeselectChildren() {
    for (auto& c : m_children) c->SetSelected(0);
}

int ContainerControl::CountSelectedChildren(int* count) {
    int n = 0;
    ReportControl* selected = nullptr;
    for (auto& c : m_children)
        if (c->IsSelected()) {
            ++n;
            selected = c.get();
        }
    if (count != nullptr) *count = n;
    m_pSelectedChild = n == 1 ? selected : nullptr;
    return n == 1 ? 1 : 0;
}

ReportControl* ContainerControl::FirstSelectedChild() const {
    for (auto& c : m_children)
        if (c->IsSelected()) return c.get();
    return nullptr;
}

int ContainerControl::ChangeChildZOrder(int mode) {
    if (CountSelectedChildren(nullptr) != 1) return kResultOk;
    SetModified();
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [this](const auto& c) { return c.get() == m_pSelectedChild; });
    const auto index = static_cast<size_t>(it - m_children.begin());
    switch (mode) {
        case 0:  // one place toward the front of the list
            if (index > 0) std::swap(m_children[index], m_children[index - 1]);
            break;
        case 1:  // one place toward the end
            if (index + 1 < m_children.size()) std::swap(m_children[index], m_children[index + 1]);
            break;
        case 2:  // first: drawn behind all
            std::rotate(m_children.begin(), it, it + 1);
            break;
        case 3:  // last: drawn on top
            std::rotate(it, it + 1, m_children.end());
            break;
        default:
            break;
    }
    return kResultOk;
}

void ContainerControl::TakeValidMaskAll(int validMask) {
    CtrlHeader header;
    header.ValidMask = validMask;
    ReportControl::SetValidMaskFrom(&header);
    for (auto& c : m_children) c->SetValidMaskFrom(&header);
}

void ContainerControl::NumberChildren(int firstId) {
    for (auto& c : m_children) c->SetId(firstId++);
}

int ContainerControl::GetSelBase(FieldBase* out) const {
    const ReportControl* selected = FirstSelectedChild();
    return selected != nullptr ? selected->GetBase(out) : GetBase(out);
}

int ContainerControl::SetSelBase(const FieldBase& record) {
    int count = 0;
    CountSelectedChildren(&count);
    if (count == 1) return m_pSelectedChild->SetBase(record);
    int result = kResultOk;
    if (count == 0) {
        result = SetBase(record);
        for (auto& c : m_children) result = c->SetBaseParts(record, 0x10);
        return result;
    }
    for (auto& c : m_children)
        if (c->IsSelected()) result = c->SetBaseParts(record, 0x17);
    return result;
}

int ContainerControl::SelectNextChild() {
    if (m_children.empty()) return kResultOk;
    size_t next = 0;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->IsSelected()) {
            next = i + 1 < m_children.size() ? i + 1 : 0;
            break;
        }
    DeselectChildren();
    m_children[next]->SetSelected(1);
    return kResultOk;
}

// Replaced operations.

void ContainerControl::SetView(ViewParams* view) {
    ReportControl::SetView(view);
    for (auto& c : m_children) c->SetView(view);
}

void ContainerControl::SetDragAnchor(int x, int y) {
    ReportControl::SetDragAnchor(x, y);
    for (auto& c : m_children) c->SetDragAnchor(x, y);
}

int ContainerControl::GetCtrlInfo(CtrlInfo* info) {
    for (auto& c : m_children)
        if (const int r = c->GetCtrlInfo(info); r != kResultNotMine) return r;
    return kResultNotMine;
}

void ContainerControl::OffsetLogical(double dx, double dy) {
    ReportControl::OffsetLogical(dx, dy);
    for (auto& c : m_children) c->OffsetLogical(dx, dy);
}

int ContainerControl::WriteElement(TiXmlElement* element) const {
    if (element == nullptr) return kResultOk;
    xml::WriteInt(element, "FdCount", static_cast<int>(m_children.size()));
    ReportControl::WriteElement(element);
    for (const auto& c : m_children) c->WriteElement(xml::AddChild(element, "Field"));
    return kResultOk;
}

int ContainerControl::ReadElement(const TiXmlElement* element) {
    if (element == nullptr) return kResultOk;
    const int count = xml::ReadInt(element, "FdCount");
    ReportControl::ReadElement(element);
    ClearChildren();
    // The first "Field", then the following siblings whatever their names;
    // an overstated count stops at the last element present.
    const TiXmlElement* child = count > 0 ? element->FirstChildElement("Field") : nullptr;
    for (int i = 0; i < count && child != nullptr; ++i, child = child->NextSiblingElement()) {
        auto control = std::make_unique<ReportControl>();
        control->ReadElement(child);
        m_children.push_back(std::move(control));
    }
    return kResultOk;
}

int ContainerControl::Refresh() {
    ReportControl::Refresh();
    for (auto& c : m_children) {
        c->SetView(GetView());
        c->Refresh();
    }
    return kResultOk;
}

int ContainerControl::DrawDecorations(DrawContext* dc) {
    if (ReportControl::DrawDecorations(dc) != 0) return kResultOk;
    for (auto& c : m_children)
        if (c->DrawDecorations(dc) != 0) break;
    return kResultOk;
}

std::unique_ptr<ContainerControl> ContainerControl::MakeEmpty() const {
    return std::unique_ptr<ContainerControl>(new (std::nothrow) ContainerControl);
}

std::unique_ptr<ReportControl> ContainerControl::Clone() const {
    try {
        std::unique_ptr<ContainerControl> copy = MakeEmpty();
        if (copy) copy->Assign(*this);
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ContainerControl::Assign(const ContainerControl& source) {
    if (&source == this) return;
    ClearChildren();
    AssignFrom(source);
    for (const auto& c : source.m_children) {
        std::unique_ptr<ReportControl> copy = c->Clone();
        if (!copy) throw std::bad_alloc();
        m_children.push_back(std::move(copy));
    }
}

int ContainerControl::HitTest(int x, int y, FieldHitInfo* info) {
    if (m_children.empty()) return kResultNotMine;
    int result = kResultNotMine;
    for (auto& c : m_children) {
        result = c->HitTest(x, y, info);
        if (result == kResultOk) {
            if (info != nullptr) {
                info->HolderID = GetId();
                info->HolderName = GetName();
            }
            return kResultOk;
        }
    }
    return result;
}

template <class Self, class Child>
int ContainerControl::Route(const CtrlRef* ref, Self self, Child child) {
    if (ref == nullptr) return self(nullptr);
    // The name wins when the request carries one.
    const bool matches = !ref->name.isEmpty() ? ref->name == GetName() : ref->id == GetId();
    if (!matches) return kResultNotMine;
    if (ref->child == -1) return self(nullptr);
    for (auto& c : m_children) {
        const int r = child(c.get(), ref);
        if (r != kResultNotMine) return r;
    }
    return kResultNotMine;
}

#define FOLVANE_DEFINE_ROUTED_FIGURE_OPS(name, type, list, ordered)                                     \
    int ContainerControl::Add##name(const CtrlRef* ref, const type* fig) {                             \
        return Route(                                                                                   \
            ref, [&](const CtrlRef* r) { return ReportControl::Add##name(r, fig); },                    \
            [&](ReportControl* c, const CtrlRef* r) { return c->Add##name(r, fig); });                  \
    }                                                                                                   \
    int ContainerControl::Set##name(const CtrlRef* ref, const type* fig) {                             \
        return Route(                                                                                   \
            ref, [&](const CtrlRef* r) { return ReportControl::Set##name(r, fig); },                    \
            [&](ReportControl* c, const CtrlRef* r) { return c->Set##name(r, fig); });                  \
    }                                                                                                   \
    int ContainerControl::Get##name(const CtrlRef* ref, type* fig) {                                   \
        return Route(                                                                                   \
            ref, [&](const CtrlRef* r) { return ReportControl::Get##name(r, fig); },                    \
            [&](ReportControl* c, const CtrlRef* r) { return c->Get##name(r, fig); });                  \
    }
FOLVANE_FIGURE_KINDS(FOLVANE_DEFINE_ROUTED_FIGURE_OPS)
#undef FOLVANE_DEFINE_ROUTED_FIGURE_OPS

#define FOLVANE_DEFINE_ROUTED_SECTION_OPS(name, type, merge)                                            \
    int ContainerControl::Set##name(const CtrlRef* ref, const type* rec) {                             \
        return Route(                                                                                   \
            ref, [&](const CtrlRef* r) { return ReportControl::Set##name(r, rec); },                    \
            [&](ReportControl* c, const CtrlRef* r) { return c->Set##name(r, rec); });                  \
    }                                                                                                   \
    int ContainerControl::Get##name(const CtrlRef* ref, type* rec) {                                   \
        return Route(                                                                                   \
            ref, [&](const CtrlRef* r) { return ReportControl::Get##name(r, rec); },                    \
            [&](ReportControl* c, const CtrlRef* r) { return c->Get##name(r, rec); });                  \
    }
FOLVANE_SECTIONS(FOLVANE_DEFINE_ROUTED_SECTION_OPS)
#undef FOLVANE_DEFINE_ROUTED_SECTION_OPS

void ContainerControl::RebuildRender() {
    ReportControl::RebuildRender();
    for (auto& c : m_children) c->RebuildRender();
}

int ContainerControl::Initialise(const InitRecord& record) {
    ReportControl::SetLogicalRect(record.Rect.RcL, record.Rect.RcT, record.Rect.RcWidth, record.Rect.RcHeight);
    ReportControl::UpdatePageGeometry();
    ReportControl::UpdateScreenGeometry();
    return kResultNotMine;
}

void ContainerControl::SetSelected(int selected) {
    ReportControl::SetSelected(selected);
    if (selected == 0) DeselectChildren();
}

int ContainerControl::GetPlacement(Placement* out) const {
    int n = 0;
    const ReportControl* selected = nullptr;
    for (auto& c : m_children)
        if (c->IsSelected()) {
            ++n;
            selected = c.get();
        }
    if (n == 1) return selected->GetPlacement(out);
    if (n == 0) return ReportControl::GetPlacement(out);
    return kResultOk;
}

void ContainerControl::SetLogicalRect(double left, double top, double width, double height) {
    ReportControl::SetLogicalRect(left, top, width, height);
    for (auto& c : m_children) {
        c->SetView(GetView());
        const RectF r = c->GetLogicalRect();
        c->SetLogicalRect(r.RcL, r.RcT, r.RcWidth, r.RcHeight);
    }
}

int ContainerControl::MouseDown(int flags, int x, int y) {
    if (ReportControl* selected = FirstSelectedChild()) {
        if (const int r = selected->MouseDown(flags, x, y); r != kResultNoAction) return r;
    }
    int result = kResultNoAction;
    if (IsSelected()) {
        for (auto& c : m_children)
            if (c->MouseDown(flags, x, y) == kResultOk) result = kResultOk;
    }
    if (result == kResultNoAction) result = ReportControl::MouseDown(flags, x, y);
    return result;
}

int ContainerControl::MouseUp(int flags, int x, int y) {
    if (ReportControl* selected = FirstSelectedChild()) {
        if (const int r = selected->MouseUp(flags, x, y); r != kResultNoAction) return r;
    }
    if (IsSelected()) {
        for (auto& c : m_children)
            if (const int r = c->MouseUp(flags, x, y); r != kResultNoAction) return r;
    }
    return ReportControl::MouseUp(flags, x, y);
}

int ContainerControl::MouseMove(int flags, int x, int y) {
    if (ReportControl* selected = FirstSelectedChild()) {
        if (const int r = selected->MouseMove(flags, x, y); r != kResultNoAction) return r;
    }
    int result = kResultNoAction;
    if (IsSelected() && !m_children.empty()) {
        for (auto& c : m_children) result = c->MouseMove(flags, x, y);
    }
    if (result == kResultNoAction) result = ReportControl::MouseMove(flags, x, y);
    return result;
}

int ContainerControl::Copy() {
    try {
        std::unique_ptr<ReportControl> copy = Clone();
        if (!copy) return kResultMissing;
        const QByteArray payload = AddClipObject(std::move(copy));
        return Clipboard().SetData(ClipFormat(), payload) ? kResultOk : kResultMissing;
    } catch (const std::exception&) {
        return kResultMissing;
    }
}

int ContainerControl::Paste() {
    try {
        const std::optional<QByteArray> data = Clipboard().GetData(ClipFormat());
        if (!data) return kResultMissing;
        // Only a copy this process made, of this very class, is pasted.
        const auto* source = dynamic_cast<const ContainerControl*>(FindClipObject(*data));
        if (source == nullptr || source->ClipFormat() != ClipFormat() || typeid(*source) != typeid(*this))
            return kResultMissing;
        Assign(*source);
        const RectF r = GetLogicalRect();
        SetLogicalRect(r.RcL, r.RcT, r.RcWidth, r.RcHeight);
        UpdatePageGeometry();
        UpdateScreenGeometry();
        return kResultOk;
    } catch (const std::exception&) {
        return kResultMissing;
    }
}

void ContainerControl::NewName() {
    ReportControl::NewName();
    for (auto& c : m_children) c->NewName();
}

int ContainerControl::MoveEdge(int dx, int dy, int edge) {
    if (ReportControl* selected = FirstSelectedChild()) return selected->MoveEdge(dx, dy, edge);
    return ReportControl::MoveEdge(dx, dy, edge);
}

void ContainerControl::UpdatePageGeometry() {
    ReportControl::UpdatePageGeometry();
    for (auto& c : m_children) c->UpdatePageGeometry();
}

void ContainerControl::UpdateScreenGeometry() {
    ReportControl::UpdateScreenGeometry();
    for (auto& c : m_children) c->UpdateScreenGeometry();
}

void ContainerControl::ScreenToPage() {
    ReportControl::ScreenToPage();
    for (auto& c : m_children) c->ScreenToPage();
}

void ContainerControl::PageToLogical() {
    ReportControl::PageToLogical();
    for (auto& c : m_children) c->PageToLogical();
}

}  // namespace folvane
