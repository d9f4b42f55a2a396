#pragma once

// A control with an ordered list of owned child controls, in drawing order
// (the first drawn first, the last on top). Property requests are routed by
// name when the request carries one, else by ID; a child -1 means the
// container itself. Its children are stored as "FdCount" and "Field" elements.

#include <memory>
#include <vector>

#include "Folvane/src/report_control.h"

namespace folvane {

struct CtrlNameEntry;

class ContainerControl : public ReportControl {
public:
    ContainerControl() = default;
    ~ContainerControl() override;

    // Operations the container adds.
    int FillEntryName(CtrlNameEntry* entry) const;
    virtual int DrawPartsAll(DrawContext* dc);
    virtual int DrawPdfPartsAll(PdfContext* pdc);
    void DeselectChildren();
    virtual int ChartAddField() { return kResultNotMine; }
    virtual int DeleteSelectedFields() { return kResultNotMine; }
    int ChangeChildZOrder(int mode);
    void NumberChildren(int firstId);
    int GetSelBase(FieldBase* out) const;
    int SetSelBase(const FieldBase& record);
    int SelectNextChild();
    int CountSelectedChildren(int* count);
    void ClearChildren();

    const std::vector<std::unique_ptr<ReportControl>>& Children() const { return m_children; }
    void AppendChild(std::unique_ptr<ReportControl> child);

    // ReportControl operations the container replaces.
    void SetView(ViewParams* view) override;
    void SetDragAnchor(int x, int y) override;
    int GetCtrlInfo(CtrlInfo* info) override;
    void OffsetLogical(double dx, double dy) override;
    int ReadElement(const TiXmlElement* element) override;
    int WriteElement(TiXmlElement* element) const override;
    int Refresh() override;
    int DrawDecorations(DrawContext* dc) override;
    std::unique_ptr<ReportControl> Clone() const override;
    int HitTest(int x, int y, FieldHitInfo* info) override;
#define FOLVANE_DECLARE_ROUTED_FIGURE_OPS(name, type, list, ordered) \
    int Add##name(const CtrlRef* ref, const type* fig) override;      \
    int Set##name(const CtrlRef* ref, const type* fig) override;      \
    int Get##name(const CtrlRef* ref, type* fig) override;
    FOLVANE_FIGURE_KINDS(FOLVANE_DECLARE_ROUTED_FIGURE_OPS)
#undef FOLVANE_DECLARE_ROUTED_FIGURE_OPS
#define FOLVANE_DECLARE_ROUTED_SECTION_OPS(name, type, merge)     \
    int Set##name(const CtrlRef* ref, const type* rec) override; \
    int Get##name(const CtrlRef* ref, type* rec) override;
    FOLVANE_SECTIONS(FOLVANE_DECLARE_ROUTED_SECTION_OPS)
#undef FOLVANE_DECLARE_ROUTED_SECTION_OPS
    void RebuildRender() override;
    int Initialise(const InitRecord& record) override;
    void SetSelected(int selected) override;
    int GetPlacement(Placement* out) const override;
    void SetLogicalRect(double left, double top, double width, double height) override;
    int MouseDown(int flags, int x, int y) override;
    int MouseUp(int flags, int x, int y) override;
    int MouseMove(int flags, int x, int y) override;
    int Copy() override;
    int Cut() override { return Copy(); }
    int Paste() override;
    void NewName() override;
    int MoveEdge(int dx, int dy, int edge) override;
    void UpdatePageGeometry() override;
    void UpdateScreenGeometry() override;
    void ScreenToPage() override;
    void PageToLogical() override;

    // The clipboard format this class copies and pastes under.
    virtual QString ClipFormat() const { return QStringLiteral("ZZCtrl"); }

protected:
    // Copies another container of the same class: record, placement, and a
    // clone of each child. Selection, view and renderers are not copied.
    void Assign(const ContainerControl& source);
    // A new, empty control of this class.
    virtual std::unique_ptr<ContainerControl> MakeEmpty() const;
    ReportControl* FirstSelectedChild() const;
    // The parts mask on the container and on every child.
    void TakeValidMaskAll(int validMask);

    std::vector<std::unique_ptr<ReportControl>> m_children;

private:
    // The routing of a property request.
    template <class Self, class Child>
    int Route(const CtrlRef* ref, Self self, Child child);

    ReportControl* m_pSelectedChild = nullptr;
};

}  // namespace folvane
