#include "Folvane/src/report_library.h"

#include "platform/fs/safe_save.h"

#include <tinyxml.h>

#include <QFile>

#include <algorithm>
#include <new>
#include <string_view>

#include "Folvane/src/clipboard_object_list.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/draw_resources.h"
#include "Folvane/src/paper_size.h"
#include "Folvane/src/pdf_context.h"
#include "Folvane/src/pdf_options.h"
#include "Folvane/src/record_merge.h"
#include "Folvane/src/template_document.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

namespace {

int Px(double v) { return static_cast<int>(RoundToInt64(v)); }

void Write(int* p, int v) {
    if (p != nullptr) *p = v;
}

}  // namespace

ReportLibrary::ReportLibrary() {
    // A new library has no view yet: no scale, no zoom.
    m_view.PixelsPerMmH = 0.0;
    m_view.PixelsPerMm = 0.0;
    m_view.Zoom = 0.0;
    m_view.PenWidthFactor = 1.0;
    m_view.BackColour = 0xC0C0C0;
}

ReportLibrary::~ReportLibrary() = default;

void ReportLibrary::ObjectRelease() {
    ReleaseClipObjects();
    delete this;
}

ReportPage* ReportLibrary::SelectedPage() const {
    for (const auto& p : m_pages)
        if (p->IsSelected()) return p.get();
    return nullptr;
}

void ReportLibrary::AttachPage(ReportPage& page) {
    page.SetPageSetup(&m_setup);
    page.SetView(&m_view);
    page.SetPageRect(m_paper.RcL, m_paper.RcT, m_paper.RcWidth, m_paper.RcHeight);
}

void ReportLibrary::RenumberPages() {
    const int n = static_cast<int>(m_pages.size());
    for (int i = 0; i < n; ++i) m_pages[static_cast<size_t>(i)]->SetNumber(i + 1, n);
}

void ReportLibrary::ComputePixelRects() {
    const double v = m_view.PixelsPerMm;
    m_rcPage = QRect(Px(m_paper.RcL * v), Px(m_paper.RcT * v), Px(m_paper.RcWidth * v), Px(m_paper.RcHeight * v));
    const double z = m_view.Zoom;
    m_rcZoomed = QRect(Px(m_rcPage.x() * z), Px(m_rcPage.y() * z), Px(m_rcPage.width() * z), Px(m_rcPage.height() * z));
}

void ReportLibrary::PlacePages() {
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->SetPosition(m_view.OriginX,
                                m_view.OriginY + 10 + static_cast<int>(i) * (m_rcZoomed.height() + 10));
}

// Document.

int ReportLibrary::SetTemplatePath(const QString& path) {
    m_path = path;
    return kResultOk;
}

int ReportLibrary::SetPageFilter(const PageFilter* filter) {
    if (filter == nullptr) return kResultMissing;
    m_filter = *filter;
    return kResultOk;
}

int ReportLibrary::LoadTemplate() {
    m_lastError.clear();
    QByteArray bytes;
    if (!ReadTemplateBytes(m_path, &bytes, &m_lastError)) return kResultOk;
    TiXmlDocument doc;
    const TemplateResult parsed = ParseTemplateXml(bytes, doc);
    if (!parsed.Ok) {
        m_lastError = QStringLiteral("%1: %2").arg(m_path, parsed.Error);
        return kResultOk;
    }
    const TiXmlElement* root = doc.RootElement();
    if (const TiXmlElement* info = root->FirstChildElement("PageInfo")) xml::Read(info, m_setup);
    // The pages need the paper of this template now: the reflow of a filtered
    // load places controls inside its margins before any view update.
    const PaperSize paper = PaperSizeOf(m_setup.PaperType, m_setup.PaperDirect);
    m_paper = {0.0, 0.0, paper.Width, paper.Height};
    const int mode = m_filter.LoadMode;
    if (mode < 0 || mode > 3) return kResultOk;
    const int pageCount = xml::ReadInt(root, "PageCount");
    std::vector<std::unique_ptr<ReportPage>> pages;
    try {
        const auto load = [&](const TiXmlElement* e, const std::vector<int>* ids, bool filtered) {
            auto page = std::make_unique<ReportPage>();
            AttachPage(*page);
            const int r = filtered ? page->LoadFiltered(e, ids) : page->Load(e);
            if (r != kResultOk) return false;
            page->SetPageSetup(&m_setup);
            page->SetView(&m_view);
            pages.push_back(std::move(page));
            return true;
        };
        if (mode == 0) {
            const TiXmlElement* p = root->FirstChildElement("Page");
            for (int i = 0; i < pageCount && p != nullptr; ++i, p = p->NextSiblingElement("Page"))
                if (!load(p, nullptr, false)) break;
        } else {
            for (const PageFilterEntry& entry : m_filter.Pages) {
                const TiXmlElement* p = root->FirstChildElement("Page");
                for (int i = 0; i < pageCount && p != nullptr; ++i, p = p->NextSiblingElement("Page"))
                    if (ReportPage::PageKey(p) == entry.PageID) load(p, &entry.CtrlIDs, mode >= 2);
            }
        }
    } catch (const std::bad_alloc&) {
        // Nothing half-read replaces the document.
        m_lastError = QStringLiteral("out of memory reading %1").arg(m_path);
        return kResultOk;
    }
    m_pages = std::move(pages);
    RenumberPages();
    if (mode >= 2) RebuildNameTable();
    if (mode == 2) ReflowPages();
    if (!m_pages.empty()) m_pages.front()->SetSelected(1);
    return kResultOk;
}

int ReportLibrary::GetPageInfo(PageInfoRecord* out) {
    if (out == nullptr) return kResultMissing;
    *out = m_setup;
    return kResultOk;
}

int ReportLibrary::SetPageInfo(const PageInfoRecord* in) {
    if (in == nullptr) return kResultMissing;
    MergePageInfo(m_setup, *in);
    m_setup.Mask = in->Mask;
    return kResultOk;
}

int ReportLibrary::SaveTemplate() {
    m_lastError.clear();
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    auto* root = doc.LinkEndChild(new TiXmlElement("Report"))->ToElement();
    xml::Write(xml::AddChild(root, "PageInfo"), m_setup);
    xml::WriteInt(root, "PageCount", static_cast<int>(m_pages.size()));
    for (const auto& page : m_pages) page->Save(xml::AddChild(root, "Page"));
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    doc.Accept(&printer);
    const std::string text = printer.Str();
    // Through a temporary file: a failed write keeps the old template.
    QString error;
    if (!platform::SaveWholeFile(m_path, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
                                 &error)) {
        m_lastError = error;
        return kResultMissing;
    }
    return kResultOk;
}

// View.

int ReportLibrary::SetViewParams(const ViewParams* p) {
    if (p == nullptr) return kResultMissing;
    const int f = p->UpdateFlags;
    m_view.UpdateFlags = f;
    if (f & kViewMode) m_view.MeasureUnit = p->MeasureUnit;
    if (f & kViewRealParam) m_view.RealParam = p->RealParam;
    if (f & kViewIntParam) m_view.IntParam = p->IntParam;
    if (f & kViewOrigin) m_view.OriginX = p->OriginX, m_view.OriginY = p->OriginY;
    if (f & kViewReplace) {
        m_view.PixelsPerMmH = p->PixelsPerMmH;
        m_view.PixelsPerMm = p->PixelsPerMm;
        m_view.PenWidthFactor = p->PixelsPerMmH * kScaleRatioPerPixelMm;
    }
    if (f & kViewScreenGeometry) m_view.Zoom = p->Zoom;
    if (f & kViewClip) {
        m_view.ClipX = p->ClipX, m_view.ClipY = p->ClipY;
        m_view.ClipWidth = p->ClipWidth, m_view.ClipHeight = p->ClipHeight;
    }
    if (f & kViewPhysOffset) m_view.PhysOffsetX = p->PhysOffsetX, m_view.PhysOffsetY = p->PhysOffsetY;
    if (f & kViewScaleRatio) m_view.PenWidthFactor = p->PenWidthFactor;
    if (f & kViewCache) m_view.CacheSwitch = p->CacheSwitch, m_view.BackColour = p->BackColour;
    return kResultOk;
}

int ReportLibrary::SetUpdateFlags(int flags) {
    m_view.UpdateFlags = flags;
    return kResultOk;
}

int ReportLibrary::GetPaperSize() {
    if (m_setup.Mask == 0) return kResultOk;
    const PaperSize size = PaperSizeOf(m_setup.PaperType, m_setup.PaperDirect);
    m_paper = {0.0, 0.0, size.Width, size.Height};
    m_setup.Mask = 0;
    ComputePixelRects();
    return kResultOk;
}

int ReportLibrary::UpdateView() {
    GetPaperSize();
    if (m_view.UpdateFlags & kViewReplace) {
        RenumberPages();
        ComputePixelRects();
    }
    if (m_view.UpdateFlags & kViewScreenGeometry) ComputePixelRects();
    if (m_view.UpdateFlags & kViewOrigin) PlacePages();
    for (auto& page : m_pages) {
        AttachPage(*page);
        page->RebuildRenderLists();
    }
    m_view.UpdateFlags = 0;
    m_setup.Mask = 0;
    return kResultOk;
}

int ReportLibrary::DrawPages(DrawContext* dc) {
    for (auto& page : m_pages) page->Draw(dc);
    return kResultOk;
}

int ReportLibrary::DrawPage(int index, DrawContext* dc) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return kResultNotMine;
    return m_pages[static_cast<size_t>(index)]->Draw(dc);
}

int ReportLibrary::GetPageExtent(int* width, int* height) {
    Write(width, m_rcPage.width());
    Write(height, m_rcPage.height());
    return kResultOk;
}

int ReportLibrary::GetZoomedPageExtent(int* width, int* height) {
    Write(width, m_rcZoomed.width());
    Write(height, m_rcZoomed.height());
    return kResultOk;
}

int ReportLibrary::GetDocExtent(int* width, int* height) {
    const int n = static_cast<int>(m_pages.size());
    Write(width, n == 0 ? 0 : m_rcZoomed.width() + 20);
    Write(height, n == 0 ? 0 : n * (m_rcZoomed.height() + 10) + 10);
    return kResultOk;
}

int ReportLibrary::GetPageCount() { return static_cast<int>(m_pages.size()); }

int ReportLibrary::GetEmptyRect(int* rect4) {
    if (rect4 != nullptr) std::fill(rect4, rect4 + 4, 0);
    return kResultOk;
}

int ReportLibrary::GetSelPageRect(int* rect4) {
    if (rect4 == nullptr) return kResultMissing;
    const ReportPage* page = SelectedPage();
    const QRect r = page != nullptr ? page->GetScreenRectOnView() : QRect(0, 0, 0, 0);
    rect4[0] = r.x(), rect4[1] = r.y(), rect4[2] = r.width(), rect4[3] = r.height();
    return kResultOk;
}

int ReportLibrary::GetDeviceScale(double* horz, double* vert, const DeviceMetrics* device, int useDevice) {
    double h = kScreenPixelsPerMm, v = kScreenPixelsPerMm;
    if (useDevice != 0 && device != nullptr && device->HorzSize > 0 && device->VertSize > 0) {
        h = static_cast<double>(device->HorzRes) / device->HorzSize;
        v = static_cast<double>(device->VertRes) / device->VertSize;
    }
    if (horz != nullptr) *horz = h;
    if (vert != nullptr) *vert = v;
    return kResultOk;
}

IReportLibrary* ReportLibrary::Clone() {
    try {
        auto copy = std::make_unique<ReportLibrary>();
        copy->m_setup = m_setup;
        copy->m_paper = m_paper;
        copy->m_rcPage = m_rcPage;
        copy->m_rcZoomed = m_rcZoomed;
        for (const auto& page : m_pages) {
            std::unique_ptr<ReportPage> p = page->ClonePage();
            if (!p) return nullptr;
            p->SetPageSetup(&copy->m_setup);
            p->SetView(&copy->m_view);
            copy->m_pages.push_back(std::move(p));
        }
        return copy.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int ReportLibrary::SavePageImage(const PageImageRequest* request) {
    if (request == nullptr) return kResultMissing;
    if (request->PageIndex < 0 || request->PageIndex >= static_cast<int>(m_pages.size())) return kResultNotMine;
    return m_pages[static_cast<size_t>(request->PageIndex)]->SaveImage(*request);
}

int ReportLibrary::Reserved(int, int, int) { return kResultOk; }

int ReportLibrary::GetCtrlInfo(CtrlInfoRequest* request) {
    if (request == nullptr) return kResultMissing;
    if (request->Group == -1 || request->ID == -1) return kResultOk;
    CtrlNameEntry entry{0, request->Group, request->ID, 0, QString()};
    if (m_nameTable.Find(entry) != kResultOk) return kResultNotMine;
    request->Name = entry.Name;
    request->Info.ID = request->ID;
    for (auto& page : m_pages) {
        const int r = page->GetCtrlInfo(&request->Info);
        if (r != kResultNotMine) return r;
    }
    // Named in the table, yet no page holds it: nothing was filled in.
    return kResultNotMine;
}

int ReportLibrary::HitTest(int x, int y, FieldHitInfo* out) {
    int result = kResultNotMine;
    for (auto& page : m_pages) {
        result = page->PageHitTest(x, y, out);
        if (result == kResultOk) break;
    }
    return result;
}

// Property requests.

template <class Op>
int ReportLibrary::Property(const CtrlRef* ref, int groupAnswer, Op op) {
    if (ref == nullptr) return kResultMissing;
    if (ref->group == -1) return groupAnswer;
    CtrlRef named = *ref;
    int result = groupAnswer;
    if (ref->id != -1) {
        CtrlNameEntry entry{0, ref->group, ref->id, 0, QString()};
        result = m_nameTable.Find(entry);
        if (result == kResultOk) named.name = entry.Name;
    }
    if (m_pages.empty()) return result;
    for (auto& page : m_pages) {
        const int r = op(*page, &named);
        if (r != kResultNotMine) return r;
    }
    return kResultNotMine;
}

#define FOLVANE_DEFINE_LIBRARY_FIGURE_OPS(name, type, list, ordered)                               \
    int ReportLibrary::Add##name(const CtrlRef* ref, const type* fig) {                           \
        return Property(ref, kResultOk, [&](ReportPage& p, const CtrlRef* r) { return p.Add##name(r, fig); }); \
    }                                                                                              \
    int ReportLibrary::Set##name(const CtrlRef* ref, const type* fig) {                           \
        return Property(ref, kResultOk, [&](ReportPage& p, const CtrlRef* r) { return p.Set##name(r, fig); }); \
    }                                                                                              \
    int ReportLibrary::Get##name(const CtrlRef* ref, type* fig) {                                 \
        return Property(ref, kResultOk, [&](ReportPage& p, const CtrlRef* r) { return p.Get##name(r, fig); }); \
    }
FOLVANE_FIGURE_KINDS(FOLVANE_DEFINE_LIBRARY_FIGURE_OPS)
#undef FOLVANE_DEFINE_LIBRARY_FIGURE_OPS

// BK and Content answer 9 for group -1, Border and Ruler 0: callers rely on both.
#define FOLVANE_DEFINE_LIBRARY_SECTION_OPS(name, type, merge)                                      \
    int ReportLibrary::Set##name(const CtrlRef* ref, const type* rec) {                           \
        const int none = std::string_view(#name) == "BK" || std::string_view(#name) == "Content" ? kResultNotMine : kResultOk; \
        return Property(ref, none, [&](ReportPage& p, const CtrlRef* r) { return p.Set##name(r, rec); }); \
    }                                                                                              \
    int ReportLibrary::Get##name(const CtrlRef* ref, type* rec) {                                 \
        const int none = std::string_view(#name) == "BK" || std::string_view(#name) == "Content" ? kResultNotMine : kResultOk; \
        return Property(ref, none, [&](ReportPage& p, const CtrlRef* r) { return p.Get##name(r, rec); }); \
    }
FOLVANE_SECTIONS(FOLVANE_DEFINE_LIBRARY_SECTION_OPS)
#undef FOLVANE_DEFINE_LIBRARY_SECTION_OPS

// Pages.

int ReportLibrary::DuplicatePage(int sourceId, int newId) {
    const auto has = [&](int id) {
        return std::find_if(m_pages.begin(), m_pages.end(), [id](const auto& p) { return p->GetId() == id; });
    };
    if (has(newId) != m_pages.end()) return kResultMissing;
    const auto source = has(sourceId);
    if (source == m_pages.end()) return kResultNotMine;
    std::unique_ptr<ReportPage> copy = (*source)->ClonePage();
    if (!copy) return kResultMissing;
    copy->SetId(newId);
    copy->RenewGuids();
    // The copy's controls are found by (new page, id) at once, under their new names.
    std::vector<CtrlNameEntry> entries;
    for (const auto& c : copy->Children()) entries.push_back({0, newId, c->GetId(), 0, QString()});
    copy->ApplyEntries(&entries);
    for (const CtrlNameEntry& e : entries) m_nameTable.Add(e);
    copy->SetSelected(0);
    copy->SetPageSetup(&m_setup);
    copy->SetView(&m_view);
    m_pages.insert(source + 1, std::move(copy));
    RenumberPages();
    return kResultOk;
}

int ReportLibrary::IsModified() { return folvane::IsModified() ? 1 : 0; }

int ReportLibrary::ClearModified() {
    folvane::ClearModified();
    return kResultOk;
}

int ReportLibrary::GetTrackState(TrackState* out) {
    if (out != nullptr) *out = Tracking();
    return Tracking().DragMode;
}

int ReportLibrary::GetSelPageId(int* id) {
    ReportPage* page = SelectedPage();
    if (page == nullptr) return kResultNotMine;
    Write(id, page->GetId());
    return kResultOk;
}

int ReportLibrary::SetSelPageId(int id) {
    ReportPage* page = SelectedPage();
    if (page == nullptr) return kResultNotMine;
    page->SetId(id);
    return kResultOk;
}

int ReportLibrary::AddPage(int mode) {
    auto page = std::make_unique<ReportPage>();
    AttachPage(*page);
    page->InitNew(1);
    const auto selected =
        std::find_if(m_pages.begin(), m_pages.end(), [](const auto& p) { return p->IsSelected() != 0; });
    ReportPage* added = page.get();
    switch (mode) {
        case 0:
            if (selected == m_pages.end()) return kResultOk;
            m_pages.insert(selected + 1, std::move(page));
            break;
        case 1:
            if (selected == m_pages.end()) return kResultOk;
            m_pages.insert(selected, std::move(page));
            break;
        case 2: m_pages.insert(m_pages.begin(), std::move(page)); break;
        case 3: m_pages.push_back(std::move(page)); break;
        default: return kResultOk;
    }
    for (auto& p : m_pages) p->SetSelected(0);
    added->SetSelected(1);
    added->SetPosition(m_view.OriginX, m_view.OriginY);
    RenumberPages();
    if (m_view.UpdateFlags & kViewOrigin) PlacePages();
    SetModified();
    return kResultOk;
}

int ReportLibrary::NumberPages(int firstId) {
    for (size_t i = 0; i < m_pages.size(); ++i) m_pages[i]->SetId(firstId + static_cast<int>(i));
    SetModified();
    return kResultOk;
}

int ReportLibrary::DeleteSelPages() {
    const auto selected =
        std::find_if(m_pages.begin(), m_pages.end(), [](const auto& p) { return p->IsSelected() != 0; });
    if (selected != m_pages.end()) {
        m_pages.erase(selected);
        if (!m_pages.empty()) m_pages.front()->SetSelected(1);
        SetModified();
    }
    RenumberPages();
    return kResultOk;
}

int ReportLibrary::SetSelPageChildIds(int id) {
    if (ReportPage* page = SelectedPage()) page->SetChildIds(id);
    SetModified();
    return kResultOk;
}

int ReportLibrary::SetSelCtrlChildIds(int id) {
    ReportPage* page = SelectedPage();
    if (page == nullptr) return kResultNoAction;
    const int r = page->SetSelCtrlChildIds(id);
    if (r == kResultOk) SetModified();
    return r;
}

int ReportLibrary::DeleteSelCtrls() {
    if (ReportPage* page = SelectedPage()) page->DeleteSelCtrls();
    SetModified();
    return kResultOk;
}

int ReportLibrary::AddGridCtrl(NewCtrlRecord* record) {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->AddCtrl(record) : kResultMissing;
}

#define FOLVANE_DEFINE_GRID_COMMAND(name, method)                            \
    int ReportLibrary::name(int, int) {                                     \
        ReportPage* page = SelectedPage();                                  \
        return page != nullptr ? page->GridCommand(&GridControl::method) : kResultMissing; \
    }
FOLVANE_DEFINE_GRID_COMMAND(GridInsertRowAbove, InsertRowAbove)
FOLVANE_DEFINE_GRID_COMMAND(GridInsertRowBelow, InsertRowBelow)
FOLVANE_DEFINE_GRID_COMMAND(GridDeleteRow, DeleteRow)
FOLVANE_DEFINE_GRID_COMMAND(GridInsertColLeft, InsertColLeft)
FOLVANE_DEFINE_GRID_COMMAND(GridInsertColRight, InsertColRight)
FOLVANE_DEFINE_GRID_COMMAND(GridDeleteCol, DeleteCol)
FOLVANE_DEFINE_GRID_COMMAND(GridMergeCells, MergeCells)
FOLVANE_DEFINE_GRID_COMMAND(GridRelayout, RelayoutCommand)
#undef FOLVANE_DEFINE_GRID_COMMAND

int ReportLibrary::GridEvenRows() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->GridCommand(&GridControl::EvenRows) : kResultNotMine;
}

int ReportLibrary::GridEvenCols() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->GridCommand(&GridControl::EvenCols) : kResultNotMine;
}

int ReportLibrary::ChartAddField() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->ChartCommand(&ContainerControl::ChartAddField) : kResultNotMine;
}

int ReportLibrary::ChartCmd2() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->ChartCommand(&ContainerControl::DeleteSelectedFields) : kResultNotMine;
}

int ReportLibrary::GetSelCtrlBase(FieldBase* out) {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->GetSelCtrlBase(out) : kResultNotMine;
}

int ReportLibrary::SetSelCtrlBase(const FieldBase* in) {
    ReportPage* page = SelectedPage();
    if (page == nullptr) return kResultNotMine;
    return in != nullptr ? page->SetSelCtrlBase(*in) : kResultMissing;
}

int ReportLibrary::GetPageBase(FieldBase* out) {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->GetBase(out) : kResultNotMine;
}

int ReportLibrary::SetPageBase(const FieldBase* in) {
    ReportPage* page = SelectedPage();
    if (page == nullptr) return kResultNotMine;
    return in != nullptr ? page->SetBase(*in) : kResultMissing;
}

int ReportLibrary::GetSelCtrlInfo(CtrlInfo* out) {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->GetSelCtrlInfo(out) : kResultNotMine;
}

// Mouse.

int ReportLibrary::MouseDown(int flags, int x, int y, int) {
    MouseState& m = Mouse();
    m.Tracking = 1;
    m.Flags = flags;
    m.Press = m.Current = m.Previous = QPoint(x, y);
    const bool onPage =
        std::any_of(m_pages.begin(), m_pages.end(), [&](const auto& p) { return p->PointOnPage(x, y); });
    if (!onPage) return kResultOk;
    if (ReportPage* page = SelectedPage()) {
        if (page->PageMouseDown(flags, x, y) != kResultNoAction) return kResultOk;
    }
    for (auto& p : m_pages) p->PageMouseDown(flags, x, y);
    return kResultOk;
}

int ReportLibrary::MouseMove(int flags, int x, int y, int) {
    MouseState& m = Mouse();
    m.Current = QPoint(x, y);
    m.Flags = flags;
    ReportPage* page = SelectedPage();
    const int result = page != nullptr ? page->PageMouseMove(flags, x, y) : kResultOk;
    m.Previous = m.Current;
    return result;
}

int ReportLibrary::MouseUp(int flags, int x, int y, int) {
    MouseState& m = Mouse();
    m.Flags = flags;
    m.Release = QPoint(x, y);
    int result = kResultOk;
    if (m.Tracking != 0) {
        ReportPage* page = SelectedPage();
        result = page != nullptr ? page->PageMouseUp(flags, x, y) : kResultOk;
    }
    Tracking().DragMode = 0;
    m = MouseState{};
    return result;
}

int ReportLibrary::Reserved2(int, int, int, int) { return kResultOk; }
int ReportLibrary::Reserved3(int, int, int, int) { return kResultOk; }

// Clipboard and order.

int ReportLibrary::Cut() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->CutCtrl() : kResultNotMine;
}

int ReportLibrary::Copy() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->CopyCtrl() : kResultNotMine;
}

int ReportLibrary::Paste() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->PasteCtrl() : kResultNotMine;
}

int ReportLibrary::ChangeZOrder(int mode) {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->ChangeZOrder(mode) : kResultNotMine;
}

int ReportLibrary::MoveSelPage(int mode) {
    SetModified();
    const auto it = std::find_if(m_pages.begin(), m_pages.end(), [](const auto& p) { return p->IsSelected() != 0; });
    if (it != m_pages.end()) {
        const auto index = static_cast<size_t>(it - m_pages.begin());
        switch (mode) {
            case 0:
                if (index > 0) std::swap(m_pages[index], m_pages[index - 1]);
                break;
            case 1:
                if (index + 1 < m_pages.size()) std::swap(m_pages[index], m_pages[index + 1]);
                break;
            case 2: std::rotate(m_pages.begin(), it, it + 1); break;
            case 3: std::rotate(it, it + 1, m_pages.end()); break;
            default: break;
        }
    }
    RenumberPages();
    ComputePixelRects();
    if (m_view.UpdateFlags & kViewOrigin) PlacePages();
    return kResultOk;
}

int ReportLibrary::ChangeChildZOrder(int mode) {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->ChangePageChildZOrder(mode) : kResultNotMine;
}

int ReportLibrary::MoveResizeSelCtrl(int dx, int dy, int mode) {
    SetModified();
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->MoveResizeSelCtrl(dx, dy, mode) : kResultOk;
}

int ReportLibrary::RefreshSelCtrls() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->SelectNextCtrl() : kResultOk;
}

int ReportLibrary::SelectNextChild() {
    ReportPage* page = SelectedPage();
    return page != nullptr ? page->SelectNextOwnChild() : kResultOk;
}

int ReportLibrary::GetBufferState(int* a, int* b) {
    const int has = m_slots.HasCurrent();
    Write(a, has);
    Write(b, has);
    return has;
}

int ReportLibrary::HasBufferedObject() { return m_slots.HasCurrent(); }
int ReportLibrary::HasBufferedObject2() { return m_slots.HasCurrent(); }

int ReportLibrary::ForEachPage(const PageCommand* command) {
    if (command == nullptr) return kResultMissing;
    if (command->Mode == 0) {
        ReportPage* page = SelectedPage();
        SetModified();
        return page != nullptr ? page->ForEachCommand(*command) : kResultOk;
    }
    if (command->Mode == 1) {
        // 0 when a control of any page took the command.
        int result = kResultNotMine;
        for (auto& page : m_pages)
            if (page->ForEachCommand(*command) == kResultOk) result = kResultOk;
        SetModified();
        return result;
    }
    return command->Mode - 1;
}

int ReportLibrary::ExportPdf(const QString& path) {
    // The file appears only when every page was written (temporary file, then rename).
    try {
        pdf::PdfLib lib;
        PdfContext context(&lib);
        if (lib.BeginDocument(WideText(path), QString()) == -1) {
            m_lastError = lib.GetErrMsg();
            return kResultMissing;
        }
        LoadPdfDefaultFonts(&context);
        lib.SetInfo(QStringLiteral("Creator"), QStringLiteral("PDFlib starter sample"));
        lib.SetInfo(QStringLiteral("Title"), QStringLiteral("starter_textline"));
        int number = 0;
        for (auto& page : m_pages) {
            ++number;
            if (const int r = page->WritePdfPage(&context); r != 0) {
                // The item dropped the error; the PDF object still knows what failed.
                m_lastError = QStringLiteral("page %1 could not be written to PDF: %2 (%3)")
                                  .arg(number)
                                  .arg(lib.GetErrMsg(), lib.GetApiName());
                return r;
            }
        }
        lib.EndDocument(QString());
        if (!context.Skipped().isEmpty()) {
            // Written, with what was left out named for the caller to pass on.
            m_lastError = QStringLiteral("left out: %1").arg(context.Skipped().join(QStringLiteral("; ")));
            return kResultOk;
        }
    } catch (const pdf::PdfError& e) {
        m_lastError = QStringLiteral("%1 (%2, error %3)").arg(e.Message(), e.Api()).arg(e.Number());
        return kResultMissing;
    } catch (const std::bad_alloc&) {
        m_lastError = QStringLiteral("out of memory");
        return kResultMissing;
    }
    m_lastError.clear();
    return kResultOk;
}

// Names and flow.

int ReportLibrary::GetNameById(int* extra, int group, int id) {
    CtrlNameEntry entry{0, group, id, 0, QString()};
    const int r = m_nameTable.Find(entry);
    Write(extra, r == kResultOk ? entry.Value : -1);
    return r;
}

int ReportLibrary::RebuildNameTable() {
    m_nameTable.Clear();
    std::vector<CtrlNameEntry> entries;
    for (const auto& page : m_pages) {
        page->ReportNameEntries(&entries);
        for (const CtrlNameEntry& e : entries) m_nameTable.Add(e);
    }
    return kResultOk;
}

int ReportLibrary::ReflowPages() {
    try {
        // Every page's groups are taken out first, so a group placed on a later
        // page is not flowed a second time when that page's turn comes.
        struct Taken {
            ReportPage* From;
            std::vector<std::unique_ptr<ReportControl>> Controls;
        };
        std::vector<Taken> all;
        for (auto& page : m_pages) {
            std::vector<std::vector<int>> groups;
            if (page->CollectFlowGroups(&groups) != kResultOk) continue;
            for (const std::vector<int>& group : groups) {
                Taken t{page.get(), {}};
                page->TakeGroup(group, &t.Controls);
                all.push_back(std::move(t));
            }
        }
        FlowState state;
        state.PageCount = static_cast<int>(m_pages.size());
        int result = kResultOk;
        for (Taken& t : all) {
            if (result != kResultOk) {
                // A group that fits nowhere, and every one after it, goes back
                // where it was: nothing is lost.
                for (auto& c : t.Controls) t.From->AppendChild(std::move(c));
                continue;
            }
            int r = kResultNoAction;
            // The counter names the page that receives the group.
            while (r == kResultNoAction) r = m_pages[static_cast<size_t>(std::max(state.Page, 0))]->PlaceGroup(&t.Controls, &state);
            if (r != kResultOk) {
                result = kResultMissing;
                for (auto& c : t.Controls) t.From->AppendChild(std::move(c));
            }
        }
        if (result != kResultOk) return result;
        // Pages after the last one filled are dropped; one that still holds
        // controls (its groups could not be collected) stays.
        const size_t keep = static_cast<size_t>(std::max(state.Page + 1, 0));
        for (size_t i = m_pages.size(); i-- > keep;)
            if (m_pages[i]->Children().empty()) m_pages.erase(m_pages.begin() + static_cast<std::ptrdiff_t>(i));
        RenumberPages();
        return kResultOk;
    } catch (const std::exception&) {
        return kResultMissing;
    }
}

int ReportLibrary::DeleteAllPages() {
    m_pages.clear();
    return kResultOk;
}

}  // namespace folvane
