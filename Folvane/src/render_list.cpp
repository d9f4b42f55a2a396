#include "Folvane/src/render_list.h"

#include "Folvane/src/background_item.h"
#include "Folvane/src/border_item.h"
#include "Folvane/src/content_item.h"
#include "Folvane/src/draw_item.h"
#include "Folvane/src/item_factory.h"

namespace folvane {

// Figure levels.

FigureLevelList::FigureLevelList() = default;
FigureLevelList::~FigureLevelList() = default;

void FigureLevelList::Clear() {
    m_order.clear();
    m_all.clear();
}

void FigureLevelList::Build(const FigureLayer& layer, const ViewParams* view, const RulerRecord* ruler, ItemSide side) {
    Clear();
    const auto add = [&](FigureKind kind, const auto& list) {
        for (const auto& figure : list) {
            std::unique_ptr<DrawItem> item = MakeFigureItem(kind, side);
            if (!item) continue;
            item->SetSource(view);
            item->SetContext(ruler);
            item->SetRecord(&figure);
            m_all.push_back(std::move(item));
        }
    };
    add(FigureKind::DrawArc, layer.DrawArc);
    add(FigureKind::DrawAutoWave, layer.DrawAutoWave);
    add(FigureKind::DrawBezier, layer.DrawBezier);
    add(FigureKind::DrawCloseCurve, layer.DrawCloseCurve);
    add(FigureKind::DrawComplex, layer.DrawComplex);
    add(FigureKind::DrawCurve, layer.DrawCurve);
    add(FigureKind::DrawEllipse, layer.DrawEllipse);
    add(FigureKind::DrawFHisto, layer.DrawFHisto);
    add(FigureKind::DrawFPie, layer.DrawFPie);
    add(FigureKind::DrawLine, layer.DrawLine);
    add(FigureKind::DrawPie, layer.DrawPie);
    add(FigureKind::DrawPoly, layer.DrawPoly);
    add(FigureKind::DrawRectangle, layer.DrawRectangle);
    add(FigureKind::DrawUnionComplex, layer.DrawUnionComplex);
    for (const CtrlHeader& entry : layer.FigOrder) {
        for (const auto& item : m_all) {
            if (item->MatchName(entry) != 0) {
                m_order.push_back(item.get());
                break;
            }
        }
    }
}

// The shared passes.

RenderListBase::RenderListBase(ItemSide side) : m_side(side) {
    if (side == ItemSide::Pdf) {
        m_bk = std::make_unique<PdfBackgroundItem>();
        m_content = std::make_unique<PdfContentItem>();
        m_border = std::make_unique<PdfBorderItem>();
    } else {
        m_bk = std::make_unique<GdiBackgroundItem>();
        m_content = std::make_unique<GdiContentItem>();
        m_border = std::make_unique<GdiBorderItem>();
    }
    m_ruler = MakeRulerItem(side);
}

RenderListBase::~RenderListBase() = default;

void RenderListBase::Build(const FieldBase* base, const ViewParams* view, const RulerRecord* ruler) {
    m_pBase = base;
    m_pView = view;
    m_pRuler = ruler;
    ++m_nBuilds;
    m_extras.clear();
    const auto bind = [&](DrawItem* item, const void* record) {
        item->SetRecord(record);
        item->SetSource(view);
    };
    bind(m_bk.get(), base != nullptr ? &base->BK : nullptr);
    bind(m_content.get(), base != nullptr ? &base->Content : nullptr);
    bind(m_border.get(), base != nullptr ? &base->Border : nullptr);
    bind(m_ruler.get(), base != nullptr ? &base->Ruler : nullptr);
    if (base == nullptr) {
        m_levelB.Clear();
        m_levelM.Clear();
        m_levelT.Clear();
        return;
    }
    m_levelB.Build(base->LevelB, view, ruler, m_side);
    m_levelM.Build(base->LevelM, view, ruler, m_side);
    m_levelT.Build(base->LevelT, view, ruler, m_side);
    for (const FlowStrFigure& flow : base->DrawFlowStr) {
        std::unique_ptr<DrawItem> item = MakeFlowTextItem(m_side);
        if (!item) continue;
        item->SetSource(view);
        item->SetContext(ruler);
        item->SetRecord(&flow);
        m_extras.push_back(std::move(item));
    }
}

void RenderListBase::SetRect(int x, int y, int width, int height) {
    m_rect = QRect(x, y, width, height);
    for (DrawItem* fixed : {m_bk.get(), m_content.get(), m_border.get(), m_ruler.get()}) fixed->SetRect(x, y, width, height);
    for (const FigureLevelList* level : {&m_levelB, &m_levelM, &m_levelT})
        for (DrawItem* item : level->DrawingOrder()) item->SetRect(x, y, width, height);
    for (const auto& item : m_extras) item->SetRect(x, y, width, height);
}

int RenderListBase::PrepareAll() {
    const bool pdf = m_side == ItemSide::Pdf;
    const auto prepare = [pdf](DrawItem* item) { return pdf ? item->PreparePdf() : item->Prepare(); };
    for (DrawItem* fixed : {m_bk.get(), m_content.get(), m_border.get(), m_ruler.get()}) prepare(fixed);
    for (const FigureLevelList* level : {&m_levelB, &m_levelM, &m_levelT})
        for (DrawItem* item : level->DrawingOrder())
            if (prepare(item) != 0) break;
    for (const auto& item : m_extras) prepare(item.get());
    return 0;
}

std::vector<RenderListBase::Group> RenderListBase::PaintingOrder(const int* mask) const {
    const int groups = mask != nullptr ? *mask : 0xFF;
    std::vector<Group> out;
    const auto add = [&](int bit, std::vector<DrawItem*> items, bool level) {
        if (groups & bit) out.push_back({bit, std::move(items), level});
    };
    add(kGroupBK, {m_bk.get()}, false);
    add(kGroupLevelB, m_levelB.DrawingOrder(), true);
    add(kGroupLevelM, m_levelM.DrawingOrder(), true);
    add(kGroupLevelT, m_levelT.DrawingOrder(), true);
    add(kGroupContent, {m_content.get()}, false);
    add(kGroupBorder, {m_border.get()}, false);
    add(kGroupRuler, {m_ruler.get()}, false);
    std::vector<DrawItem*> extras;
    for (const auto& item : m_extras) extras.push_back(item.get());
    add(kGroupFlowStr, std::move(extras), true);
    return out;
}

// Screen.

RenderList::RenderList() : RenderListBase(ItemSide::Gdi) {}

int RenderList::DrawGroups(DrawContext* context, const int* mask) {
    m_nLastMask = mask != nullptr ? *mask : -1;
    return Draw(context != nullptr ? context->Graphics() : nullptr, mask);
}

int RenderList::Draw(gdiplus::Graphics* graphics, const int* mask) {
    if (graphics == nullptr) return 0;
    // A failing item hides the rest of its level only.
    for (const Group& group : PaintingOrder(mask))
        for (DrawItem* item : group.items)
            if (item->DrawGdiplus(graphics) != 0 && group.level) break;
    return 0;
}

// PDF.

PdfRenderList::PdfRenderList() : RenderListBase(ItemSide::Pdf) {}

int PdfRenderList::DrawGroups(PdfContext* context, const int* mask) {
    m_nLastMask = mask != nullptr ? *mask : -1;
    if (context == nullptr) return 0;
    for (const Group& group : PaintingOrder(mask))
        for (DrawItem* item : group.items)
            if (const int r = item->DrawPdf(context); r != 0) return r;
    return 0;
}

}  // namespace folvane
