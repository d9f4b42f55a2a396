#pragma once

// The renderers a control owns: RenderList for the screen, printer and images,
// PdfRenderList for PDF output. A control builds them from its property record
// and hands them its page rectangle; the draw items behind them belong to the
// rendering code, which derives from these classes. The base versions keep
// what they are given and draw nothing.

#include <QRect>

#include "Folvane/src/property_records.h"
#include "Folvane/src/view_params.h"

namespace folvane {

class DrawContext;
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

// What the screen and the PDF render lists share; `Context` is what they draw on.
template <class Context>
class RenderListOf {
public:
    RenderListOf() = default;
    RenderListOf(const RenderListOf&) = delete;
    RenderListOf& operator=(const RenderListOf&) = delete;
    virtual ~RenderListOf() = default;

    // Builds the draw items from the record; the pointers are not owned.
    virtual void Build(const FieldBase* base, const ViewParams* view, const RulerRecord* ruler) {
        m_pBase = base;
        m_pView = view;
        m_pRuler = ruler;
        ++m_nBuilds;
    }
    virtual void SetRect(int x, int y, int width, int height) { m_rect = QRect(x, y, width, height); }
    // The preparation pass in which every item computes its geometry.
    virtual void Reset() {}
    // Draws the groups the mask selects (all when null); 0 when every item was drawn.
    virtual int DrawGroups(Context* context, const int* mask) {
        (void)context;
        m_nLastMask = mask != nullptr ? *mask : -1;
        return 0;
    }

    QRect Rect() const { return m_rect; }
    int BuildCount() const { return m_nBuilds; }
    int LastMask() const { return m_nLastMask; }

protected:
    const FieldBase* m_pBase = nullptr;
    const ViewParams* m_pView = nullptr;
    const RulerRecord* m_pRuler = nullptr;
    QRect m_rect;
    int m_nBuilds = 0;
    int m_nLastMask = 0;
};

class RenderList : public RenderListOf<DrawContext> {};
class PdfRenderList : public RenderListOf<PdfContext> {};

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
};

}  // namespace folvane
