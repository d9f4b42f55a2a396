#pragma once

// The base of every control of a report template: it owns one property record,
// its placement on the page, its pixel geometry for the current view, its
// selection and drag state and its two renderers. Property requests reach it
// through a CtrlRef: it answers only when the request's child value is its own
// ID (9 otherwise); containers route requests to their children.
//
// Results: 0 done, 9 another control is meant, 10 a mouse operation did not
// act, 1 a missing argument or a failed clipboard operation.

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

#include "Folvane/src/property_records.h"
#include "Folvane/src/render_list.h"
#include "Folvane/src/track_state.h"
#include "Folvane/src/view_params.h"

class TiXmlElement;

namespace folvane {

constexpr int kResultOk = 0;
constexpr int kResultMissing = 1;
constexpr int kResultNotMine = 9;
constexpr int kResultNoAction = 10;

// The address of a property request.
struct CtrlRef {
    int group = -1;  // page group number; -1 nothing to do
    int id = -1;     // the named control's ID; -1 find by name
    QString name;    // the named control's GUID; when not empty, containers match by it
    int child = -1;  // -1 the matched control itself, else the ID of a child
};

// The placement words of a control.
struct Placement {
    RectI Cell;
    RectF Logical;
    RectI Page;
    RectI Screen;
    bool operator==(const Placement&) const = default;
};

// What a hit test finds.
struct FieldHitInfo {
    Placement Place;
    int HolderID = 0;  // the container holding the control, filled in by it
    QString HolderName;
    int ID = 0;
    QString Text;
};

// The control-information record.
struct CtrlInfo {
    int ID = 0;  // the control asked for
    int CtrlType = 0;
    const void* Page = nullptr;
    RectF Logical;
    RectI Screen;
    int Value = 0;
};

struct HeaderInfo {
    int ID = 0;
    RectF Logical;
    int HeaderMask = 0;
    int Value = 0;
    std::vector<CtrlHeader> GroupList;
};

// A command every control of a page (or of every page) is asked to handle
// (ForEachPage): Mode 0 the selected page, 1 every page. It sets which parts
// the controls draw: grids and their cells take ValidMask when Flags has
// 0x01, charts and their fields when it has 0x02.
struct PageCommand {
    int Mode = 0;
    int Flags = 0;
    int ValidMask = 0;
};

// What Initialise takes.
struct InitRecord {
    int CtrlType = 0;
    RectF Rect;
};

// One resize handle, in millimetres, page pixels and screen pixels.
struct Handle {
    RectF Mm;
    QRect Page;
    QRect Screen;
};

// The figure kinds, in the adders' order, with the list each lives in.
#define FOLVANE_FIGURE_KINDS(X)                                             \
    X(DrawLine, LineFigure, LayerFor(b, lvl).DrawLine, true)                \
    X(DrawBezier, LineFigure, LayerFor(b, lvl).DrawBezier, true)            \
    X(DrawCurve, CurveFigure, LayerFor(b, lvl).DrawCurve, true)             \
    X(DrawCloseCurve, CloseCurveFigure, LayerFor(b, lvl).DrawCloseCurve, true) \
    X(DrawRectangle, RectFigure, LayerFor(b, lvl).DrawRectangle, true)      \
    X(DrawEllipse, RectFigure, LayerFor(b, lvl).DrawEllipse, true)          \
    X(DrawPie, PieFigure, LayerFor(b, lvl).DrawPie, true)                   \
    X(DrawArc, ArcFigure, LayerFor(b, lvl).DrawArc, true)                   \
    X(DrawPoly, PolyFigure, LayerFor(b, lvl).DrawPoly, true)                \
    X(DrawComplex, ComplexFigure, LayerFor(b, lvl).DrawComplex, true)       \
    X(DrawUnionComplex, UnionComplexFigure, LayerFor(b, lvl).DrawUnionComplex, true) \
    X(DrawFHisto, HistoFigure, LayerFor(b, lvl).DrawFHisto, true)           \
    X(DrawFPie, FPieFigure, LayerFor(b, lvl).DrawFPie, true)                \
    X(DrawFlowStr, FlowStrFigure, b.DrawFlowStr, false)                     \
    X(DrawAutoWave, AutoWaveFigure, LayerFor(b, lvl).DrawAutoWave, true)

// The four fixed sections.
#define FOLVANE_SECTIONS(X)          \
    X(BK, BkRecord, MergeBK)         \
    X(Content, ContentRecord, MergeContent) \
    X(Border, BorderRecord, MergeBorder)    \
    X(Ruler, RulerRecord, MergeRuler)

class ReportControl {
public:
    ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;
    virtual ~ReportControl();

    // Identity and holders.
    int GetId() const { return m_base.Header.ID; }
    virtual void SetId(int id) { m_base.Header.ID = id; }
    QString GetName() const { return m_base.Header.GUID; }
    int GetCtrlType() const { return m_base.Header.CtrlType; }
    virtual void SetView(ViewParams* view);
    ViewParams* GetView() const { return m_pView; }
    virtual void SetDragAnchor(int x, int y);
    QPoint GetDragAnchor() const { return m_ptDragAnchor; }
    virtual int GetCtrlInfo(CtrlInfo* info);
    void SetOwner(const void* owner) { m_pOwner = owner; }
    const void* GetOwner() const { return m_pOwner; }
    int GetHeaderInfo(HeaderInfo* info) const;
    virtual void OffsetLogical(double dx, double dy);

    // The template element: "FieldBase" and "FieldRc".
    virtual int ReadElement(const TiXmlElement* element);
    virtual int WriteElement(TiXmlElement* element) const;
    // Reads the header of an element's "FieldBase" without touching any control.
    static int ReadHeaderOnly(const TiXmlElement* element, CtrlHeader* header);

    // View.
    virtual int Refresh();
    int DrawParts(DrawContext* dc, const int* mask);
    virtual int DrawDecorations(DrawContext* dc);
    int DrawPdfParts(PdfContext* pdc, const int* mask);
    // A new control of the same class copied from this one; null when memory runs out.
    virtual std::unique_ptr<ReportControl> Clone() const;
    virtual int HitTest(int x, int y, FieldHitInfo* info);

    // Property operations.
#define FOLVANE_DECLARE_FIGURE_OPS(name, type, list, ordered) \
    virtual int Add##name(const CtrlRef* ref, const type* fig);  \
    virtual int Set##name(const CtrlRef* ref, const type* fig);  \
    virtual int Get##name(const CtrlRef* ref, type* fig);
    FOLVANE_FIGURE_KINDS(FOLVANE_DECLARE_FIGURE_OPS)
#undef FOLVANE_DECLARE_FIGURE_OPS
#define FOLVANE_DECLARE_SECTION_OPS(name, type, merge)         \
    virtual int Set##name(const CtrlRef* ref, const type* rec); \
    virtual int Get##name(const CtrlRef* ref, type* rec);
    FOLVANE_SECTIONS(FOLVANE_DECLARE_SECTION_OPS)
#undef FOLVANE_DECLARE_SECTION_OPS

    // Renderers.
    virtual void RebuildRender();
    void RebuildPdfRender();
    RenderList* GetRenderList() const { return m_pRender.get(); }
    PdfRenderList* GetPdfRenderList() const { return m_pPdfRender.get(); }
    // Replaces the renderers (the rendering code installs its own).
    void SetRenderers(std::unique_ptr<RenderList> screen, std::unique_ptr<PdfRenderList> pdf);

    // Placement.
    virtual int Initialise(const InitRecord& record);
    virtual void SetSelected(int selected);
    int IsSelected() const { return m_nSelected; }
    int GetBase(FieldBase* out) const;
    int SetBase(const FieldBase& record);
    int SetBaseParts(const FieldBase& record, int flags);
    virtual int GetPlacement(Placement* out) const;
    void SetCellRect(const RectI& rect) { m_rcCell = rect; }
    RectI GetCellRect() const { return m_rcCell; }
    virtual void SetLogicalRect(double left, double top, double width, double height);
    RectF GetLogicalRect() const { return m_rcLogical; }
    QRect GetPageRect() const { return m_rcPage; }
    QRect GetScreenRect() const { return m_rcScreen; }
    const Handle& GetHandle(int i) const { return m_handles[i]; }
    const FieldBase& Base() const { return m_base; }

    // Mouse, in screen pixels; the tracking state is process-wide.
    virtual int MouseDown(int flags, int x, int y);
    virtual int MouseUp(int flags, int x, int y);
    virtual int MouseMove(int flags, int x, int y);
    virtual int DragMove();
    int DragResize();

    // Clipboard: plain controls do not copy.
    virtual int Copy() { return kResultOk; }
    virtual int Cut() { return kResultOk; }
    virtual int Paste() { return kResultOk; }
    static int GetClipDataSize();

    // Names, masks and groups.
    virtual void NewName();
    virtual void SetValidMaskFrom(const CtrlHeader* header);
    int CollectIds(std::vector<int>* ids) const;
    void SetGroup(const std::vector<int>& ids);
    // What a change of the control's base record hands on to the other
    // controls of its page: its ID and those of its group (the list is
    // emptied first; the answer is the count). Each control given the list
    // takes the others as its group when its ID is in it, so a group set on
    // one member holds on every member.
    int GetChangedEntries(std::vector<int>* ids) const;
    void TakeChangedEntries(const std::vector<int>& ids) { SetGroup(ids); }
    // A page command: 9 here (not a control the command names).
    virtual int HandleCommand(const PageCommand& command);

    // Geometry.
    virtual int MoveEdge(int dx, int dy, int edge);
    virtual void UpdatePageGeometry();
    virtual void UpdateScreenGeometry();
    virtual void ScreenToPage();
    virtual void PageToLogical();

    // Decorations and the hit routine.
    int DrawOutline(DrawContext* dc);
    virtual int DrawLabel(DrawContext* dc);
    int DrawHandles(DrawContext* dc);
    // Sets the tracking state's drag mode for a point (see DragMode).
    virtual void HitRoutine(TrackState& state, QPoint point);

protected:
    // True when the request is for this control (no reference, or its child is our ID).
    bool Addressed(const CtrlRef* ref) const { return ref == nullptr || ref->child == GetId(); }
    // Copies header, record, placement and geometry from another control.
    void AssignFrom(const ReportControl& source);
    QString LabelText() const;

    FieldBase m_base;

private:
    template <class Fig, class ListOf>
    int AddFigure(const Fig* fig, ListOf listOf, bool ordered);
    template <class Fig, class ListOf>
    int SetFigure(const Fig* fig, ListOf listOf);
    template <class Fig, class ListOf>
    int GetFigure(Fig* fig, ListOf listOf);
    void PlaceHandles();
    // Page and logical rectangles (and handles) from a moved screen rectangle.
    void FollowScreenRect();

    int m_nSelected = 0;
    RectI m_rcCell;
    RectF m_rcLogical;
    QRect m_rcPage{0, 0, 1, 1};
    QRect m_rcScreen{0, 0, 1, 1};
    Handle m_handles[4];
    QPoint m_ptDragAnchor;
    std::unique_ptr<RenderList> m_pRender;
    const void* m_pOwner = nullptr;
    ViewParams* m_pView = nullptr;
    std::unique_ptr<PdfRenderList> m_pPdfRender;
};

}  // namespace folvane
