#pragma once

// The renderers a control owns: RenderList for the screen, printer and images,
// PdfRenderList for PDF output. A render list turns the parts of the
// control's record into draw items (background, content, border, ruler, the
// three figure levels, the flow texts) and runs passes over them: Build,
// SetRect, PrepareAll (Reset), Draw. The two lists are alike; they differ in
// the item classes they make and in the item operations their passes call.
//
// Painting order: BK, LevelB, LevelM, LevelT, Content, Border, Ruler, flow
// texts; a group whose bit is clear in the mask is skipped. Within a level the
// items are drawn in the level's FigOrder (by GUID), and a figure no FigOrder
// entry names is never drawn.

#include <QRect>

#include <memory>
#include <vector>

#include "Folvane/src/property_records.h"
#include "Folvane/src/view_params.h"

namespace gdiplus {
class Graphics;
}

namespace folvane {

class DrawContext;
class DrawItem;
class PdfContext;

// Part groups a render list draws, by the ValidMask bits.
enum RenderGroup : int {
    kGroupBK = 0x01,
    kGroupLevelB = 0x02,
    kGroupLevelM = 0x04,
    kGroupLevelT = 0x08,
    kGroupContent = 0x10,
    kGroupBorder = 0x20,
    kGroupRuler = 0x40,
    kGroupFlowStr = 0x80,
};

// Which twin a list makes.
enum class ItemSide { Gdi, Pdf };

// The figure kinds in the order a level builds them (alphabetical).
enum class FigureKind {
    DrawArc,
    DrawAutoWave,
    DrawBezier,
    DrawCloseCurve,
    DrawComplex,
    DrawCurve,
    DrawEllipse,
    DrawFHisto,
    DrawFPie,
    DrawLine,
    DrawPie,
    DrawPoly,
    DrawRectangle,
    DrawUnionComplex,
};

// The items of one figure level: all of them in build order, and the drawing
// order the level's FigOrder gives (pointers into the first).
class FigureLevelList {
public:
    FigureLevelList();
    ~FigureLevelList();
    FigureLevelList(const FigureLevelList&) = delete;
    FigureLevelList& operator=(const FigureLevelList&) = delete;

    void Build(const FigureLayer& layer, const ViewParams* view, const RulerRecord* ruler, ItemSide side);
    void Clear();
    const std::vector<std::unique_ptr<DrawItem>>& AllItems() const { return m_all; }
    const std::vector<DrawItem*>& DrawingOrder() const { return m_order; }

private:
    std::vector<std::unique_ptr<DrawItem>> m_all;
    std::vector<DrawItem*> m_order;
};

class RenderListBase {
public:
    explicit RenderListBase(ItemSide side);
    RenderListBase(const RenderListBase&) = delete;
    RenderListBase& operator=(const RenderListBase&) = delete;
    virtual ~RenderListBase();

    // Rebuilds every item from the record; the pointers are not owned and must
    // outlive the list's next rebuild.
    virtual void Build(const FieldBase* base, const ViewParams* view, const RulerRecord* ruler);
    // The control's rectangle in device pixels, handed to every item.
    virtual void SetRect(int x, int y, int width, int height);
    // The preparation pass (PrepareAll).
    virtual void Reset() { PrepareAll(); }
    int PrepareAll();

    ItemSide Side() const { return m_side; }
    DrawItem* BkItem() const { return m_bk.get(); }
    DrawItem* ContentItem() const { return m_content.get(); }
    DrawItem* BorderItem() const { return m_border.get(); }
    DrawItem* RulerItem() const { return m_ruler.get(); }
    const FigureLevelList& LevelB() const { return m_levelB; }
    const FigureLevelList& LevelM() const { return m_levelM; }
    const FigureLevelList& LevelT() const { return m_levelT; }
    const std::vector<std::unique_ptr<DrawItem>>& ExtraItems() const { return m_extras; }

    QRect Rect() const { return m_rect; }
    int BuildCount() const { return m_nBuilds; }
    int LastMask() const { return m_nLastMask; }

protected:
    // The groups of a mask in painting order, each with its items.
    struct Group {
        int bit;
        std::vector<DrawItem*> items;
        bool level;  // a level or the flow texts: the walk stops at a failing item
    };
    std::vector<Group> PaintingOrder(const int* mask) const;

    ItemSide m_side;
    std::unique_ptr<DrawItem> m_bk, m_content, m_border, m_ruler;
    FigureLevelList m_levelB, m_levelM, m_levelT;
    std::vector<std::unique_ptr<DrawItem>> m_extras;
    const FieldBase* m_pBase = nullptr;
    const ViewParams* m_pView = nullptr;
    const RulerRecord* m_pRuler = nullptr;
    QRect m_rect;
    int m_nBuilds = 0;
    int m_nLastMask = 0;
};

class RenderList : public RenderListBase {
public:
    RenderList();
    // Draws on the context's graphics object (nothing when it has none); the
    // groups the mask selects, all when null. Answers 0.
    virtual int DrawGroups(DrawContext* context, const int* mask);
    int Draw(gdiplus::Graphics* graphics, const int* mask);
};

class PdfRenderList : public RenderListBase {
public:
    PdfRenderList();
    // The first item that fails ends the pass; its answer is returned.
    virtual int DrawGroups(PdfContext* context, const int* mask);
};

// The design-time decorations of a control, drawn through the host's drawing
// code: outline, label and handle boxes. Each answers an int (0 done).
class DrawContext {
public:
    virtual ~DrawContext() = default;
    virtual int DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) = 0;
    // Text without wrapping, aligned far horizontally and near vertically at
    // the rectangle's top-left corner, in a font made from `font`.
    virtual int DrawLabel(const QString& text, const QRect& rect, const FontRecord& font, std::uint32_t argb) = 0;
    virtual int FillBoxes(const QRect* boxes, int count) = 0;
    // Page drawing: the white page, the margin frame (a null pen is the
    // default pen) and the page number. Hosts that draw pages override them.
    virtual int FillRect(const QRect& /*rect*/, std::uint32_t /*argb*/) { return 0; }
    virtual int DrawLine(QPoint /*from*/, QPoint /*to*/, const PenRecord* /*pen*/) { return 0; }
    virtual int DrawText(const QString& /*text*/, QPoint /*anchor*/, const FontRecord& /*font*/, int /*align*/) {
        return 0;
    }
    // The graphics object the render lists paint on; null draws no content.
    virtual gdiplus::Graphics* Graphics() { return nullptr; }
};

}  // namespace folvane
