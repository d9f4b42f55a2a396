#include "Folvane/src/report_page.h"

#include <tinyxml.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <new>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/folvane_globals.h"
#include "Folvane/src/draw_resources.h"
#include "Folvane/src/graphics_draw_context.h"
#include "Folvane/src/grid_control.h"
#include "Folvane/src/pdf_context.h"
#include "Folvane/src/pdf_options.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/image_encoders.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

namespace {

int Px(double v) { return static_cast<int>(RoundToInt64(v)); }

std::unique_ptr<ReportControl> NewPageControl(int ctrlType) {
    if (ctrlType == kCtrlTypeGrid) return std::make_unique<GridControl>();
    if (ctrlType == kCtrlTypeChart) return std::make_unique<ChartControl>();
    return nullptr;
}

}  // namespace

QRect IntersectRects(const QRect& a, const QRect& b) {
    const int x = std::max(a.x(), b.x()), y = std::max(a.y(), b.y());
    const int w = std::min(a.x() + a.width(), b.x() + b.width()) - x;
    const int h = std::min(a.y() + a.height(), b.y() + b.height()) - y;
    if (w < 0 || h < 0) return QRect(x, y, 0, 0);
    return QRect(x, y, w + 1, h + 1);
}

ReportPage::ReportPage() = default;

// Template.

int ReportPage::PageKey(const TiXmlElement* page) {
    const TiXmlElement* field = page != nullptr ? page->FirstChildElement("PageField") : nullptr;
    const TiXmlElement* base = field != nullptr ? field->FirstChildElement("FieldBase") : nullptr;
    const TiXmlElement* id = base != nullptr ? base->FirstChildElement("ID") : nullptr;
    return id != nullptr ? xml::ReadInt(id, "ID") : 0;
}

int ReportPage::LoadControls(const TiXmlElement* page, const std::vector<int>* ids) {
    if (const TiXmlElement* field = page->FirstChildElement("PageField")) ReportControl::ReadElement(field);
    const int count = xml::ReadInt(page, "Count");
    ClearChildren();
    ReleaseCache();
    const auto walk = [&](auto take) {
        const TiXmlElement* c = count > 0 ? page->FirstChildElement("Ctrl") : nullptr;
        // An overstated "Count" stops at the last element present.
        for (int i = 0; i < count && c != nullptr; ++i, c = c->NextSiblingElement()) {
            CtrlHeader header;
            ReportControl::ReadHeaderOnly(c, &header);
            if (!take(header)) continue;
            std::unique_ptr<ReportControl> control = NewPageControl(header.CtrlType);
            if (!control) continue;
            control->SetView(GetView());
            control->ReadElement(c);
            m_children.push_back(std::move(control));
        }
    };
    if (ids == nullptr) {
        walk([](const CtrlHeader&) { return true; });
    } else {
        for (int id : *ids) walk([id](const CtrlHeader& h) { return h.ID == id; });
    }
    return kResultOk;
}

int ReportPage::Load(const TiXmlElement* page) {
    if (page == nullptr) return kResultMissing;
    return LoadControls(page, nullptr);
}

int ReportPage::LoadFiltered(const TiXmlElement* page, const std::vector<int>* ids) {
    if (page == nullptr) return kResultMissing;
    if (ids == nullptr) {
        static const std::vector<int> none;
        return LoadControls(page, &none);
    }
    return LoadControls(page, ids);
}

int ReportPage::Save(TiXmlElement* page) const {
    if (page == nullptr) return kResultMissing;
    ReportControl::WriteElement(xml::AddChild(page, "PageField"));
    xml::WriteInt(page, "Count", static_cast<int>(m_children.size()));
    for (const auto& c : m_children) c->WriteElement(xml::AddChild(page, "Ctrl"));
    return kResultOk;
}

// Layout.

void ReportPage::SetPageRect(double left, double top, double right, double bottom) {
    m_paperMm = {left, top, right, bottom};
    const double ml = m_pSetup != nullptr ? m_pSetup->LeftMarginVal : 0.0;
    const double mt = m_pSetup != nullptr ? m_pSetup->TopMarginVal : 0.0;
    const double mr = m_pSetup != nullptr ? m_pSetup->RightMarginVal : 0.0;
    const double mb = m_pSetup != nullptr ? m_pSetup->BottomMarginVal : 0.0;
    m_contentMm = {left + ml, top + mt, right - (mr + ml), bottom - (mt + mb)};
    const QRect page = m_rcPagePx, zoomed = m_rcZoomed, content = m_rcContentPx;
    ComputePixelGeometry();
    ComputeZoomedGeometry();
    // Only a page that changed its size or margins is drawn again: a scroll
    // lays every page out once more and keeps their caches.
    if (page != m_rcPagePx || zoomed != m_rcZoomed || content != m_rcContentPx) InvalidateCache();
}

void ReportPage::ComputePixelGeometry() {
    const double v = GetView() != nullptr ? GetView()->PixelsPerMm : 0.0;
    m_rcPagePx = QRect(Px(m_paperMm.RcL * v), Px(m_paperMm.RcT * v), Px(m_paperMm.RcWidth * v),
                       Px(m_paperMm.RcHeight * v));
    m_rcContentPx = QRect(Px(m_contentMm.RcL * v), Px(m_contentMm.RcT * v), Px(m_contentMm.RcWidth * v),
                          Px(m_contentMm.RcHeight * v));
}

void ReportPage::ComputeZoomedGeometry() {
    const double z = GetView() != nullptr ? GetView()->Zoom : 0.0;
    const auto zoom = [z](const QRect& r) {
        return QRect(Px(r.x() * z), Px(r.y() * z), Px(r.width() * z), Px(r.height() * z));
    };
    m_rcZoomed = zoom(m_rcPagePx);
    m_rcContentZoomed = zoom(m_rcContentPx);
}

void ReportPage::SetPosition(int x, int y) {
    m_ptScreen = QPoint(x, y);
    SetDragAnchor(x, y);
}

QRect ReportPage::GetScreenRectOnView() const {
    return QRect(m_ptScreen.x() + m_rcZoomed.x(), m_ptScreen.y() + m_rcZoomed.y(), m_rcZoomed.width(),
                 m_rcZoomed.height());
}

bool ReportPage::PointOnPage(int x, int y) const {
    const int px = x - m_ptScreen.x() - m_rcZoomed.x(), py = y - m_ptScreen.y() - m_rcZoomed.y();
    return px >= 0 && px < m_rcZoomed.width() && py >= 0 && py < m_rcZoomed.height();
}

int ReportPage::RebuildRenderLists() {
    if (const ViewParams* view = GetView()) {
        if (view->UpdateFlags & kViewReplace) ComputePixelGeometry();
        if (view->UpdateFlags & kViewScreenGeometry) ComputeZoomedGeometry();
        if (view->UpdateFlags & (kViewReplace | kViewScreenGeometry)) InvalidateCache();
    }
    for (auto& c : m_children) {
        c->SetView(GetView());
        c->Refresh();
    }
    return kResultOk;
}

// Drawing.

QString ReportPage::PageNumberText() const {
    if (m_pSetup != nullptr && m_pSetup->PageNumStyle == 1) return QStringLiteral("%1/%2").arg(m_nNumber).arg(m_nCount);
    return QString::number(m_nNumber);
}

int ReportPage::DrawContent(DrawContext* dc) {
    if (m_pSetup != nullptr && m_pSetup->DrawPageNum != 0 && dc != nullptr) {
        FontRecord font;
        font.Size = 8.0;
        font.Style = 1;  // bold
        const ViewParams* view = GetView();
        if (view != nullptr && (view->MeasureUnit == 4 || view->MeasureUnit == 5)) font.Size *= view->PenWidthFactor;
        const QRect& c = m_rcContentPx;
        const bool centred = m_pSetup->PageNumPos == 1;
        const QPoint anchor(centred ? c.x() + c.width() / 2 : c.x() + c.width(), c.y() + c.height());
        dc->DrawText(PageNumberText(), anchor, font, centred ? 1 : 2);
    }
    int result = kResultOk;
    for (auto& c : m_children) {
        auto* container = dynamic_cast<ContainerControl*>(c.get());
        result = container != nullptr ? container->DrawPartsAll(dc) : c->DrawParts(dc, nullptr);
    }
    return result;
}

int ReportPage::DrawMarginLines(DrawContext* dc) {
    if (dc == nullptr) return kResultOk;
    const ViewParams* view = GetView();
    const int mode = view != nullptr ? view->MeasureUnit : 0;
    const bool defaults = mode == 0 || mode == 2 || mode == 4;
    const QRect& r = m_rcContentPx;
    const QPoint tl(r.x(), r.y()), tr(r.x() + r.width(), r.y()), bl(r.x(), r.y() + r.height()),
        br(r.x() + r.width(), r.y() + r.height());
    const auto side = [&](QPoint a, QPoint b, const PenRecord* pen) {
        const bool set = pen != nullptr && pen->Type != -1;
        if (set) dc->DrawLine(a, b, pen);
        else if (defaults) dc->DrawLine(a, b, nullptr);
    };
    const PageInfoRecord* s = m_pSetup;
    side(tl, bl, s != nullptr ? &s->PenLeft : nullptr);
    side(tl, tr, s != nullptr ? &s->PenTop : nullptr);
    side(tr, br, s != nullptr ? &s->PenRight : nullptr);
    side(bl, br, s != nullptr ? &s->PenBottom : nullptr);
    return kResultOk;
}

int ReportPage::DrawDecorations(DrawContext* dc) {
    DrawMarginLines(dc);
    int result = kResultOk;
    if (dc != nullptr) {
        FontRecord font;
        font.FtName = QStringLiteral("Arial");
        font.Size = 7.0;
        result = dc->DrawLabel(QString::number(GetId()), m_rcPagePx, font, 0xFFFF00FF);
    }
    for (auto& c : m_children) result = c->DrawDecorations(dc);
    return result;
}

void ReportPage::ReleaseCache() {
    m_cache = QImage();
    m_bCacheStale = true;
}

int ReportPage::DrawScreenSequence(DrawContext* dc, int mode) {
    int result = kResultOk;
    if (dc != nullptr) result = dc->FillRect(m_rcPagePx, 0xFFFFFFFF) != 0 ? kResultMissing : kResultOk;
    result = DrawContent(dc);
    result = DrawMarginLines(dc);
    if (mode == 0) result = DrawDecorations(dc);
    return result;
}

int ReportPage::DrawCached(DrawContext* dc, int mode) {
    const ViewParams* view = GetView();
    int result = kResultOk;
    if (m_bCacheStale || m_cache.isNull()) {
        const int w = std::max(1, m_rcZoomed.width()), h = std::max(1, m_rcZoomed.height());
        m_cache = QImage(w, h, QImage::Format_RGB32);
        if (m_cache.isNull()) return kResultMissing;
        const std::uint32_t c = view->BackColour;  // a COLORREF: red in the low byte
        m_cache.fill(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)));
        if (mode == 0 || mode == 1) {
            QPainter painter(&m_cache);
            gdiplus::Graphics g(&painter);
            g.SetTextRenderingHint(gdiplus::TextAntiAliasGridFit);
            g.SetSmoothingMode(gdiplus::SmoothingHighQuality);
            g.SetPageUnit(gdiplus::UnitPixel);
            g.ScaleTransform(view->Zoom, view->Zoom);
            GraphicsDrawContext cacheDc(&g, view);
            result = DrawScreenSequence(&cacheDc, mode);
        }
        m_bCacheStale = false;
    }
    // A plain copy at the page's place on the view.
    gdiplus::Graphics* g = dc != nullptr ? dc->Graphics() : nullptr;
    if (QPainter* painter = g != nullptr ? g->Painter() : nullptr) {
        painter->save();
        // Device pixels, without the half-pixel shift the graphics object keeps.
        painter->setWorldTransform(QTransform::fromTranslate(-0.5, -0.5), true);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->drawImage(m_ptScreen, m_cache);
        painter->restore();
    }
    return result;
}

int ReportPage::Draw(DrawContext* dc) {
    const ViewParams* view = GetView();
    const int mode = view != nullptr ? view->MeasureUnit : 0;
    const bool screen = mode == 0 || mode == 1;
    if (view != nullptr && view->CacheSwitch != 0) return DrawCached(dc, mode);
    if (screen) {
        const QRect clip = view != nullptr ? QRect(view->ClipX, view->ClipY, view->ClipWidth, view->ClipHeight) : QRect();
        const QRect meet = IntersectRects(GetScreenRectOnView(), clip);
        if (meet.width() == 0 || meet.height() == 0) return kResultOk;
    }
    // The graphics object is set up for page drawing: scaled by the zoom, then
    // shifted to the page's place on screen (or back by the printer's margin).
    gdiplus::Graphics* g = dc != nullptr ? dc->Graphics() : nullptr;
    unsigned saved = 0;
    if (g != nullptr) {
        saved = g->Save();
        g->SetTextRenderingHint(gdiplus::TextAntiAliasGridFit);
        g->SetSmoothingMode(gdiplus::SmoothingHighQuality);
        g->SetPageUnit(gdiplus::UnitPixel);
        const double zoom = view != nullptr ? view->Zoom : 1.0;
        g->ScaleTransform(zoom, zoom);
        if (!screen && view != nullptr) g->TranslateTransform(-view->PhysOffsetX, -view->PhysOffsetY, gdiplus::OrderAppend);
        else if (screen) g->TranslateTransform(m_ptScreen.x(), m_ptScreen.y(), gdiplus::OrderAppend);
    }
    int result = kResultOk;
    if (screen) {
        result = DrawScreenSequence(dc, mode);
    } else {
        result = DrawContent(dc);
        result = DrawMarginLines(dc);
        if (mode == 2 || mode == 4) result = DrawDecorations(dc);
    }
    if (g != nullptr) g->Restore(saved);
    return result;
}

int ReportPage::SaveImage(const PageImageRequest& request) {
    static const char* const kMimeTypes[] = {"image/jpeg", "image/gif", "image/tiff", "image/png", "image/bmp"};
    const QString mime = request.Format >= 0 && request.Format <= kImageBmp ? QLatin1String(kMimeTypes[request.Format]) : QString();
    const int w = request.Width < 0 || request.Height < 0 ? m_rcPagePx.width() : request.Width;
    const int h = request.Width < 0 || request.Height < 0 ? m_rcPagePx.height() : request.Height;
    if (mime.isEmpty() || !gdiplus::HasImageEncoder(mime) || w <= 0 || h <= 0) return kResultMissing;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) return kResultMissing;
    image.fill(Qt::white);
    int result = kResultOk;
    {
        QPainter painter(&image);
        gdiplus::Graphics g(&painter);
        g.SetSmoothingMode(gdiplus::SmoothingHighQuality);
        g.SetTextRenderingHint(gdiplus::TextClearTypeGridFit);
        g.SetPageUnit(gdiplus::UnitPixel);
        GraphicsDrawContext dc(&g, GetView());
        result = DrawContent(&dc);
        result = DrawMarginLines(&dc);
        const ViewParams* view = GetView();
        const int mode = view != nullptr ? view->MeasureUnit : 0;
        if (mode == 0 || mode == 2 || mode == 4) result = DrawDecorations(&dc);
    }
    // A file that cannot be written is a failure, whatever the drawing answered.
    if (gdiplus::SaveImage(image, WideText(request.Path), mime) != gdiplus::Ok) return kResultMissing;
    return result;
}

int ReportPage::WritePdfPage(PdfContext* pdf) {
    if (pdf == nullptr || pdf->Lib() == nullptr) return kResultMissing;
    pdf::PdfLib& lib = *pdf->Lib();
    lib.SetOption(QStringLiteral("topdown=true"));
    lib.BeginPage(m_rcPagePx.width(), m_rcPagePx.height(), QString());
    for (auto& c : m_children) {
        auto* container = dynamic_cast<ContainerControl*>(c.get());
        const int r = container != nullptr ? container->DrawPdfPartsAll(pdf) : c->DrawPdfParts(pdf, nullptr);
        if (r != 0) return r;
    }
    WritePdfMarginLines(pdf);
    lib.EndPage(QString());
    return kResultOk;
}

int ReportPage::WritePdfMarginLines(PdfContext* pdf) {
    if (pdf == nullptr || pdf->Lib() == nullptr || m_pSetup == nullptr) return kResultOk;
    pdf::PdfLib& lib = *pdf->Lib();
    const QRect& r = m_rcContentPx;
    const QPointF tl(r.x(), r.y()), tr(r.x() + r.width(), r.y()), bl(r.x(), r.y() + r.height()),
        br(r.x() + r.width(), r.y() + r.height());
    const struct {
        const PenRecord* pen;
        QPointF a, b;
    } sides[] = {{&m_pSetup->PenLeft, tl, bl}, {&m_pSetup->PenTop, tl, tr}, {&m_pSetup->PenRight, tr, br},
                 {&m_pSetup->PenBottom, bl, br}};
    // A side whose pen is unset draws nothing on paper.
    lib.Save();
    for (const auto& side : sides) {
        if (SetStrokeState(*side.pen, pdf) != 0) continue;
        lib.MoveTo(side.a.x(), side.a.y());
        lib.LineTo(side.b.x(), side.b.y());
        lib.Stroke();
    }
    lib.Restore();
    return kResultOk;
}

// Editing.

ReportControl* ReportPage::SelectedChild() const {
    for (const auto& c : m_children)
        if (c->IsSelected()) return c.get();
    return nullptr;
}

int ReportPage::HasSingleSelection() const {
    int n = 0;
    for (const auto& c : m_children) n += c->IsSelected() ? 1 : 0;
    return n == 1 ? 1 : 0;
}

// Whatever changes what the page shows draws its cache again.

int ReportPage::AddCtrl(NewCtrlRecord* record) {
    InvalidateCache();
    if (record == nullptr) return kResultMissing;
    std::unique_ptr<ReportControl> control;
    if (record->CtrlType == kCtrlTypeGrid) {
        auto grid = std::make_unique<GridControl>();
        grid->SetView(GetView());
        grid->SetDragAnchor(m_ptScreen.x(), m_ptScreen.y());
        grid->Create(record->Grid);
        control = std::move(grid);
    } else if (record->CtrlType == kCtrlTypeChart) {
        record->Width = 10.0;
        record->Height = 10.0;
        auto chart = std::make_unique<ChartControl>();
        chart->SetView(GetView());
        chart->SetDragAnchor(m_ptScreen.x(), m_ptScreen.y());
        chart->NewName();
        InitRecord init;
        init.CtrlType = kCtrlTypeChart;
        init.Rect = {m_contentMm.RcL, m_contentMm.RcT, record->Width, record->Height};
        chart->Initialise(init);
        control = std::move(chart);
    } else {
        return kResultOk;
    }
    for (auto& c : m_children) c->SetSelected(0);
    control->SetSelected(1);
    m_children.push_back(std::move(control));
    SetModified();
    return kResultOk;
}

void ReportPage::DeleteSelCtrls() {
    InvalidateCache();
    for (auto it = m_children.end(); it != m_children.begin();) {
        --it;
        if ((*it)->IsSelected()) it = m_children.erase(it);
    }
}

int ReportPage::ChangeZOrder(int mode) {
    InvalidateCache();
    if (HasSingleSelection() != 1) return kResultOk;
    SetModified();
    const auto it = std::find_if(m_children.begin(), m_children.end(), [](const auto& c) { return c->IsSelected(); });
    const auto index = static_cast<size_t>(it - m_children.begin());
    switch (mode) {
        case 0:
            if (index > 0) std::swap(m_children[index], m_children[index - 1]);
            break;
        case 1:
            if (index + 1 < m_children.size()) std::swap(m_children[index], m_children[index + 1]);
            break;
        case 2: std::rotate(m_children.begin(), it, it + 1); break;
        case 3: std::rotate(it, it + 1, m_children.end()); break;
        default: break;
    }
    return kResultOk;
}

int ReportPage::ChangePageChildZOrder(int mode) {
    InvalidateCache();
    auto* selected = dynamic_cast<ContainerControl*>(SelectedChild());
    if (selected == nullptr) return kResultOk;
    SetModified();
    return selected->ChangeChildZOrder(mode);
}

int ReportPage::GridCommand(int (GridControl::*command)()) {
    InvalidateCache();
    if (ReportControl* selected = SelectedChild()) {
        if (auto* grid = dynamic_cast<GridControl*>(selected)) (grid->*command)();
        SetModified();
    }
    return kResultOk;
}

int ReportPage::ChartCommand(int (ContainerControl::*command)()) {
    InvalidateCache();
    SetModified();
    auto* selected = dynamic_cast<ContainerControl*>(SelectedChild());
    if (SelectedChild() == nullptr) return kResultNoAction;
    return selected != nullptr ? (selected->*command)() : kResultNotMine;
}

void ReportPage::SetChildIds(int id) {
    InvalidateCache();
    for (auto& c : m_children) c->SetId(id);
}

int ReportPage::SetSelCtrlChildIds(int id) {
    InvalidateCache();
    ReportControl* selected = SelectedChild();
    if (selected == nullptr) return kResultNoAction;
    if (auto* container = dynamic_cast<ContainerControl*>(selected))
        for (const auto& c : container->Children()) c->SetId(id);
    return kResultOk;
}

// The selected grid or chart answers for its selected cell or field (itself
// when none is selected).
int ReportPage::GetSelCtrlBase(FieldBase* out) const {
    if (HasSingleSelection() != 1 || out == nullptr) return kResultNotMine;
    const ReportControl* selected = SelectedChild();
    const auto* container = dynamic_cast<const ContainerControl*>(selected);
    return container != nullptr ? container->GetSelBase(out) : selected->GetBase(out);
}

int ReportPage::SetSelCtrlBase(const FieldBase& record) {
    if (HasSingleSelection() != 1) return kResultNotMine;
    InvalidateCache();
    ReportControl* selected = SelectedChild();
    auto* container = dynamic_cast<ContainerControl*>(selected);
    const int answer = container != nullptr ? container->SetSelBase(record) : selected->SetBase(record);
    // A group given to one control reaches the other members of the group.
    std::vector<int> changed;
    if (selected->GetChangedEntries(&changed) > 1)
        for (auto& c : m_children) c->TakeChangedEntries(changed);
    return answer;
}

int ReportPage::GetSelCtrlInfo(CtrlInfo* out) const {
    if (HasSingleSelection() != 1 || out == nullptr) return kResultNotMine;
    out->ID = SelectedChild()->GetId();
    return SelectedChild()->GetCtrlInfo(out);
}

int ReportPage::RenewGuids() {
    ReportControl::NewName();
    for (auto& c : m_children) c->NewName();
    return kResultOk;
}

int ReportPage::ReportNameEntries(std::vector<CtrlNameEntry>* out) const {
    if (out == nullptr) return kResultMissing;
    out->clear();
    for (const auto& c : m_children) out->push_back({0, GetId(), c->GetId(), 0, c->GetName()});
    return kResultOk;
}

int ReportPage::SelectNextCtrl() {
    InvalidateCache();
    if (m_children.size() < 2) return kResultOk;
    size_t next = 0;
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->IsSelected()) {
            next = i + 1 < m_children.size() ? i + 1 : 0;
            break;
        }
    for (auto& c : m_children) c->SetSelected(0);
    m_children[next]->SetSelected(1);
    return kResultOk;
}

int ReportPage::SelectNextOwnChild() {
    InvalidateCache();
    if (auto* selected = dynamic_cast<ContainerControl*>(SelectedChild())) selected->SelectNextChild();
    return kResultOk;
}

int ReportPage::ForEachCommand(const PageCommand& command) {
    int answer = kResultNotMine;
    for (auto& c : m_children)
        if (c->HandleCommand(command) == kResultOk) answer = kResultOk;
    if (answer == kResultOk) InvalidateCache();
    return answer;
}

int ReportPage::ApplyEntries(std::vector<CtrlNameEntry>* entries) const {
    if (entries == nullptr) return kResultOk;
    for (CtrlNameEntry& entry : *entries) {
        if (entry.Group != GetId()) return kResultNotMine;
        for (const auto& c : m_children) {
            const auto* container = dynamic_cast<const ContainerControl*>(c.get());
            if (container != nullptr && container->FillEntryName(&entry) == kResultOk) break;
        }
    }
    return kResultOk;
}

int ReportPage::MoveResizeSelCtrl(int dx, int dy, int mode) {
    InvalidateCache();
    ReportControl* selected = SelectedChild();
    if (selected == nullptr) return kResultOk;
    return selected->MoveEdge(dx, dy, mode);
}

int ReportPage::InitNew(int firstWord) {
    if (firstWord == 1) {
        ReportControl::NewName();
        m_nCreated = 1;
    }
    return kResultOk;
}

int ReportPage::CutCtrl() {
    InvalidateCache();
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (!(*it)->IsSelected()) continue;
        const int result = (*it)->Cut();
        m_children.erase(it);
        SetModified();
        return result;
    }
    return kResultNotMine;
}

int ReportPage::CopyCtrl() {
    ReportControl* selected = SelectedChild();
    return selected != nullptr ? selected->Copy() : kResultNotMine;
}

int ReportPage::PasteCtrl() {
    InvalidateCache();
    std::unique_ptr<ReportControl> candidates[] = {std::make_unique<ChartControl>(), std::make_unique<GridControl>()};
    for (auto& c : candidates) {
        c->SetView(GetView());
        c->SetDragAnchor(m_ptScreen.x(), m_ptScreen.y());
        if (c->Paste() != kResultOk) continue;
        m_children.push_back(std::move(c));
        SetModified();
        return kResultOk;
    }
    return kResultNotMine;
}

std::unique_ptr<ReportPage> ReportPage::ClonePage() const {
    try {
        auto copy = std::make_unique<ReportPage>();
        copy->Assign(*this);
        copy->m_pSetup = m_pSetup;
        copy->m_ptScreen = m_ptScreen;
        copy->m_paperMm = m_paperMm;
        copy->m_contentMm = m_contentMm;
        copy->m_rcPagePx = m_rcPagePx;
        copy->m_rcZoomed = m_rcZoomed;
        copy->m_rcContentPx = m_rcContentPx;
        copy->m_rcContentZoomed = m_rcContentZoomed;
        copy->m_nNumber = m_nNumber;
        copy->m_nCount = m_nCount;
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Flow placement.

FlowRecord ReportPage::FlowOf(const ReportControl& control) {
    FlowRecord r;
    r.ID = control.GetId();
    const RectF rect = control.GetLogicalRect();
    r.X = rect.RcL, r.Y = rect.RcT, r.Width = rect.RcWidth, r.Height = rect.RcHeight;
    for (const CtrlHeader& h : control.Base().GroupList) r.Followers.push_back(h.ID);
    return r;
}

int ReportPage::CollectFlowGroups(std::vector<std::vector<int>>* groups) const {
    if (groups == nullptr) return kResultMissing;
    groups->clear();
    std::vector<int> ids;
    for (const auto& c : m_children) {
        if (std::find(ids.begin(), ids.end(), c->GetId()) != ids.end()) return kResultNoAction;
        ids.push_back(c->GetId());
    }
    const bool across = m_pSetup != nullptr && m_pSetup->PaperDirect != 0;
    std::vector<FlowRecord> order;
    for (const auto& c : m_children) {
        FlowRecord r = FlowOf(*c);
        const double key = across ? r.X : r.Y;
        const auto at = std::find_if(order.begin(), order.end(),
                                     [&](const FlowRecord& o) { return (across ? o.X : o.Y) > key; });
        order.insert(at, std::move(r));
    }
    for (size_t i = order.size(); i-- > 0;) {
        const bool follows = std::any_of(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](const FlowRecord& lead) {
                                             return std::find(lead.Followers.begin(), lead.Followers.end(),
                                                              order[i].ID) != lead.Followers.end();
                                         });
        if (follows) order.erase(order.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const FlowRecord& r : order) {
        std::vector<int> group{r.ID};
        group.insert(group.end(), r.Followers.begin(), r.Followers.end());
        groups->push_back(std::move(group));
    }
    return kResultOk;
}

int ReportPage::TakeGroup(const std::vector<int>& group, std::vector<std::unique_ptr<ReportControl>>* out) {
    InvalidateCache();
    if (out == nullptr) return kResultMissing;
    out->clear();
    for (size_t i = m_children.size(); i-- > 0;) {
        if (std::find(group.begin(), group.end(), m_children[i]->GetId()) == group.end()) continue;
        out->push_back(std::move(m_children[i]));
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return kResultOk;
}

int ReportPage::PlaceGroup(std::vector<std::unique_ptr<ReportControl>>* taken, FlowState* state) {
    InvalidateCache();
    if (taken == nullptr || state == nullptr) return kResultMissing;
    const RectF& c = m_contentMm;
    const auto resetCursor = [&] {
        state->CursorX = c.RcL, state->CursorY = c.RcT;
        state->RoomWidth = c.RcWidth, state->RoomHeight = c.RcHeight;
    };
    if (state->Page == -1) {
        state->Page = 0;
        resetCursor();
    }
    if (taken->empty()) return kResultOk;
    RectF box = (*taken)[0]->GetLogicalRect();
    double right = box.RcL + box.RcWidth, bottom = box.RcT + box.RcHeight;
    for (const auto& t : *taken) {
        const RectF r = t->GetLogicalRect();
        box.RcL = std::min(box.RcL, r.RcL);
        box.RcT = std::min(box.RcT, r.RcT);
        right = std::max(right, r.RcL + r.RcWidth);
        bottom = std::max(bottom, r.RcT + r.RcHeight);
    }
    const double width = right - box.RcL, height = bottom - box.RcT;
    if (width > state->RoomWidth || height > state->RoomHeight) {
        if (++state->Page >= state->PageCount) return kResultMissing;
        resetCursor();
        return kResultNoAction;
    }
    const bool across = m_pSetup != nullptr && m_pSetup->PaperDirect != 0;
    // Only the flow axis moves: a control keeps its place across the flow.
    const double dx = across ? state->CursorX - box.RcL : 0.0;
    const double dy = across ? 0.0 : state->CursorY - box.RcT;
    for (auto& t : *taken) {
        t->OffsetLogical(dx, dy);
        t->SetView(GetView());
        t->SetDragAnchor(m_ptScreen.x(), m_ptScreen.y());
        m_children.push_back(std::move(t));
    }
    taken->clear();
    if (across) {
        state->CursorX += width + (m_pSetup != nullptr ? m_pSetup->HSpan : 0.0);
        state->CursorY = c.RcT;
        state->RoomWidth = c.RcL + c.RcWidth - state->CursorX;
        state->RoomHeight = c.RcHeight;
    } else {
        state->CursorY += height + (m_pSetup != nullptr ? m_pSetup->VSpan : 0.0);
        state->CursorX = c.RcL;
        state->RoomHeight = c.RcT + c.RcHeight - state->CursorY;
        state->RoomWidth = c.RcWidth;
    }
    return kResultOk;
}

// Mouse.

int ReportPage::PageHitTest(int x, int y, FieldHitInfo* info) {
    int result = kResultNotMine;
    for (auto& c : m_children) {
        result = c->HitTest(x - m_ptScreen.x(), y - m_ptScreen.y(), info);
        if (result == kResultOk) break;
    }
    if (info != nullptr) {
        info->HolderID = GetId();
        info->Place.Screen.RcL += m_ptScreen.x();
        info->Place.Screen.RcT += m_ptScreen.y();
    }
    return result;
}

int ReportPage::PageMouseDown(int flags, int x, int y) {
    InvalidateCache();
    if (ReportControl* selected = SelectedChild()) {
        if (const int r = selected->MouseDown(flags, x, y); r != kResultNoAction) return r;
    }
    int result = kResultNoAction;
    if (IsSelected()) {
        for (auto& c : m_children)
            if (c->MouseDown(flags, x, y) == kResultOk) result = kResultOk;
    }
    if (result == kResultOk) return result;
    TrackState& state = Tracking();
    const int px = x - m_ptScreen.x(), py = y - m_ptScreen.y();
    if (m_rcZoomed.contains(px, py)) {
        state.DragMode |= kDragSelect;
        state.ID = GetId();
        state.CtrlType = GetCtrlType();
        state.Name = GetName();
    } else {
        state.DragMode &= static_cast<std::uint8_t>(~kDragSelect);
    }
    ReportControl::SetSelected((state.DragMode & kDragSelect) ? 1 : 0);
    return (state.DragMode & kDragSelect) && (state.DragMode & ~kDragSelect) ? kResultOk : kResultNoAction;
}

int ReportPage::PageMouseUp(int flags, int x, int y) {
    InvalidateCache();
    if (ReportControl* selected = SelectedChild()) {
        if (const int r = selected->MouseUp(flags, x, y); r != kResultNoAction) return r;
    }
    if (!IsSelected()) return kResultNoAction;
    for (auto& c : m_children)
        if (const int r = c->MouseUp(flags, x, y); r != kResultNoAction) return r;
    return kResultNoAction;
}

int ReportPage::PageMouseMove(int flags, int x, int y) {
    if (flags & 0x01) InvalidateCache();  // a drag moves or selects; a plain move only hit-tests
    if (ReportControl* selected = SelectedChild()) {
        if (const int r = selected->MouseMove(flags, x, y); r != kResultNoAction) return r;
    }
    for (auto& c : m_children)
        if (const int r = c->MouseMove(flags, x, y); r != kResultNoAction) return r;
    return kResultNoAction;
}

// Property requests.

template <class Own, class Child>
int ReportPage::Forward(const CtrlRef* ref, bool ownWhenNoId, Own own, Child child) {
    if (ref == nullptr) return kResultMissing;
    if (ref->name.isEmpty() && ref->group != GetId()) return kResultNotMine;
    if (ownWhenNoId && ref->id == -1) return own();
    for (auto& c : m_children) {
        const int r = child(c.get());
        if (r != kResultNotMine) return r;
    }
    return kResultNotMine;
}

#define FOLVANE_DEFINE_PAGE_FIGURE_OPS(name, type, list, ordered)                                        \
    int ReportPage::Add##name(const CtrlRef* ref, const type* fig) {                                    \
        return Forward(                                                                                  \
            ref, false, [] { return kResultNotMine; }, [&](ReportControl* c) { return Shown(c->Add##name(ref, fig)); }); \
    }                                                                                                    \
    int ReportPage::Set##name(const CtrlRef* ref, const type* fig) {                                    \
        return Forward(                                                                                  \
            ref, true, [&] { return ReportControl::Set##name(nullptr, fig); },                           \
            [&](ReportControl* c) { return Shown(c->Set##name(ref, fig)); });                            \
    }                                                                                                    \
    int ReportPage::Get##name(const CtrlRef* ref, type* fig) {                                          \
        return Forward(                                                                                  \
            ref, true, [&] { return ReportControl::Get##name(nullptr, fig); },                           \
            [&](ReportControl* c) { return c->Get##name(ref, fig); });                                   \
    }
FOLVANE_FIGURE_KINDS(FOLVANE_DEFINE_PAGE_FIGURE_OPS)
#undef FOLVANE_DEFINE_PAGE_FIGURE_OPS

// Only figure requests may address the page's own record by id -1; a section
// request always goes to the control its name or id finds.
#define FOLVANE_DEFINE_PAGE_SECTION_OPS(name, type, merge)                                               \
    int ReportPage::Set##name(const CtrlRef* ref, const type* rec) {                                    \
        return Forward(                                                                                  \
            ref, false, [] { return kResultNotMine; }, [&](ReportControl* c) { return Shown(c->Set##name(ref, rec)); }); \
    }                                                                                                    \
    int ReportPage::Get##name(const CtrlRef* ref, type* rec) {                                          \
        return Forward(                                                                                  \
            ref, false, [] { return kResultNotMine; }, [&](ReportControl* c) { return c->Get##name(ref, rec); }); \
    }
FOLVANE_SECTIONS(FOLVANE_DEFINE_PAGE_SECTION_OPS)
#undef FOLVANE_DEFINE_PAGE_SECTION_OPS

int ReportPage::GetCtrlInfo(CtrlInfo* info) {
    if (info == nullptr) return kResultMissing;
    for (auto& c : m_children) {
        // The page's own controls answer for themselves before their children.
        int r = c->ReportControl::GetCtrlInfo(info);
        if (r == kResultNotMine) r = c->GetCtrlInfo(info);
        if (r != kResultNotMine) return r;
    }
    return kResultNotMine;
}

}  // namespace folvane
