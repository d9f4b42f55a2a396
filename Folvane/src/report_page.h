#pragma once

// One page of a report: a control in its own right (id, name, records) that
// owns grid and chart controls in drawing order. The page id is the group a
// CtrlRef names. Geometry: the paper rectangle in millimetres from the
// library, the content rectangle inside the margins, both in page pixels
// (times the view's vertical pixels per millimetre) and view pixels (times the
// zoom), rounded by adding 0.5 and truncating.
//
// Results: 0 done, 9 not this page or nothing to act on, 10 nothing selected
// (or, in flow placement, run the step again), 1 failure.

#include <QImage>

#include <vector>

#include "Folvane/src/container_control.h"
#include "Folvane/src/ctrl_name_table.h"
#include "Folvane/src/library_records.h"

namespace folvane {

class GridControl;

// Intersection of two x, y, width, height rectangles, edges inclusive; empty
// (all 0 but the position) when they do not meet.
QRect IntersectRects(const QRect& a, const QRect& b);

class ReportPage : public ContainerControl {
public:
    ReportPage();

    // The template's "Page" element.
    int Load(const TiXmlElement* page);
    int LoadFiltered(const TiXmlElement* page, const std::vector<int>* ids);
    int Save(TiXmlElement* page) const;
    // The page key of a "Page" element: PageField/FieldBase/ID "ID" (0 when missing).
    static int PageKey(const TiXmlElement* page);

    // Layout.
    void SetPageSetup(const PageInfoRecord* setup) { m_pSetup = setup; }
    void SetPageRect(double left, double top, double right, double bottom);
    RectF GetPageRectMm() const { return m_paperMm; }
    QRect PagePixels() const { return m_rcPagePx; }
    QRect ZoomedPixels() const { return m_rcZoomed; }
    RectF ContentMm() const { return m_contentMm; }
    QRect ContentPixels() const { return m_rcContentPx; }
    void ComputePixelGeometry();
    void ComputeZoomedGeometry();
    void SetNumber(int number, int count) {
        if (number != m_nNumber || count != m_nCount) InvalidateCache();
        m_nNumber = number, m_nCount = count;
    }
    int Number() const { return m_nNumber; }
    void SetPosition(int x, int y);
    QPoint Position() const { return m_ptScreen; }
    QRect GetScreenRectOnView() const;
    bool PointOnPage(int x, int y) const;
    // The view record changed: geometry by its flags, then every child.
    int RebuildRenderLists();

    // Drawing through the render lists; the decorations and frame through the context.
    // With the view's cache switch on, the page is drawn into a bitmap of its
    // zoomed size, which later draws copy until the view's scale or zoom, or
    // what the page shows, changes.
    int Draw(DrawContext* dc);
    bool HasCache() const { return !m_cache.isNull(); }
    void InvalidateCache() { m_bCacheStale = true; }
    void ReleaseCache();
    int DrawContent(DrawContext* dc);
    int DrawMarginLines(DrawContext* dc);
    int DrawDecorations(DrawContext* dc) override;
    QString PageNumberText() const;
    int SaveImage(const PageImageRequest& request);
    // One PDF page of the page's pixel size: the controls, then the margin
    // frame. A PDF error is thrown on to the caller.
    int WritePdfPage(PdfContext* pdf);
    int WritePdfMarginLines(PdfContext* pdf);

    // Editing.
    int AddCtrl(NewCtrlRecord* record);
    void DeleteSelCtrls();
    int ChangeZOrder(int mode);
    int ChangePageChildZOrder(int mode);
    int GridCommand(int (GridControl::*command)());
    int ChartCommand(int (ContainerControl::*command)());
    void SetChildIds(int id);
    int SetSelCtrlChildIds(int id);
    int GetSelCtrlBase(FieldBase* out) const;
    int SetSelCtrlBase(const FieldBase& record);
    int GetSelCtrlInfo(CtrlInfo* out) const;
    int RenewGuids();
    int ReportNameEntries(std::vector<CtrlNameEntry>* out) const;
    int SelectNextCtrl();
    int SelectNextOwnChild();
    // Every control handles the command; 0 when any of them took it, else 9.
    int ForEachCommand(const PageCommand& command);
    // Fills the names of name entries from the controls they name (by ID);
    // 9 at the first entry of another page (those before it are filled).
    int ApplyEntries(std::vector<CtrlNameEntry>* entries) const;
    int MoveResizeSelCtrl(int dx, int dy, int mode);
    int HasSingleSelection() const;
    int InitNew(int firstWord);
    int CutCtrl();
    int CopyCtrl();
    int PasteCtrl();
    std::unique_ptr<ReportPage> ClonePage() const;

    // Flow placement.
    int CollectFlowGroups(std::vector<std::vector<int>>* groups) const;
    int TakeGroup(const std::vector<int>& group, std::vector<std::unique_ptr<ReportControl>>* out);
    int PlaceGroup(std::vector<std::unique_ptr<ReportControl>>* taken, FlowState* state);

    // Mouse, in view pixels.
    int PageHitTest(int x, int y, FieldHitInfo* info);
    int PageMouseDown(int flags, int x, int y);
    int PageMouseUp(int flags, int x, int y);
    int PageMouseMove(int flags, int x, int y);

    // Property requests: the page's id is the group; an empty name and
    // another group answer 9 at once.
#define FOLVANE_DECLARE_PAGE_FIGURE_OPS(name, type, list, ordered) \
    int Add##name(const CtrlRef* ref, const type* fig) override;    \
    int Set##name(const CtrlRef* ref, const type* fig) override;    \
    int Get##name(const CtrlRef* ref, type* fig) override;
    FOLVANE_FIGURE_KINDS(FOLVANE_DECLARE_PAGE_FIGURE_OPS)
#undef FOLVANE_DECLARE_PAGE_FIGURE_OPS
#define FOLVANE_DECLARE_PAGE_SECTION_OPS(name, type, merge)       \
    int Set##name(const CtrlRef* ref, const type* rec) override; \
    int Get##name(const CtrlRef* ref, type* rec) override;
    FOLVANE_SECTIONS(FOLVANE_DECLARE_PAGE_SECTION_OPS)
#undef FOLVANE_DECLARE_PAGE_SECTION_OPS
    int GetCtrlInfo(CtrlInfo* info) override;

private:
    template <class Own, class Child>
    int Forward(const CtrlRef* ref, bool ownWhenNoId, Own own, Child child);
    ReportControl* SelectedChild() const;
    int LoadControls(const TiXmlElement* page, const std::vector<int>* ids);
    static FlowRecord FlowOf(const ReportControl& control);
    // The screen drawing sequence of modes 0 and 1 without zoom or shift.
    int DrawScreenSequence(DrawContext* dc, int mode);
    int DrawCached(DrawContext* dc, int mode);
    // A child's answer; a change it made draws the cache again.
    int Shown(int answer) {
        if (answer == kResultOk) InvalidateCache();
        return answer;
    }

    const PageInfoRecord* m_pSetup = nullptr;
    QPoint m_ptScreen;
    RectF m_paperMm;    // left, top, right, bottom held as RcL, RcT, RcWidth (right), RcHeight (bottom)
    RectF m_contentMm;  // x, y, width, height
    QRect m_rcPagePx, m_rcZoomed, m_rcContentPx, m_rcContentZoomed;
    int m_nNumber = 0, m_nCount = 0;
    int m_nCreated = 0;
    QImage m_cache;
    bool m_bCacheStale = true;
};

}  // namespace folvane
