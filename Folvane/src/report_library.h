#pragma once

// The report library object CreateRptLibObject makes: one report document
// (template path, pages, the page setup every page shares by reference, the
// view record every page and control points to). One object for the ids 17,
// 18, 19 and 23. Its release empties the clipboard-object list before it goes.

#include <QString>

#include <memory>
#include <vector>

#include "Folvane/src/ctrl_name_table.h"
#include "Folvane/src/library_records.h"
#include "Folvane/src/report_page.h"
#include "Folvane/src/slot_buffer.h"
#include "engine/i_report_library.h"
#include "engine/object_base.h"

namespace folvane {

class ReportLibrary final : public engine::ObjectBase<IReportLibrary, kIidReportLibrary, kIidReportLibrary18,
                                                      kIidReportLibrary19, kIidReportLibrary23> {
public:
    ReportLibrary();
    ReportLibrary(const ReportLibrary&) = delete;
    ReportLibrary& operator=(const ReportLibrary&) = delete;
    ~ReportLibrary() override;

    void ObjectRelease() override;

    int SetTemplatePath(const QString& path) override;
    int SetPageFilter(const PageFilter* filter) override;
    int LoadTemplate() override;
    int GetPageInfo(PageInfoRecord* out) override;
    int SetPageInfo(const PageInfoRecord* in) override;
    int SaveTemplate() override;
    int SetViewParams(const ViewParams* params) override;
    int SetUpdateFlags(int flags) override;
    int UpdateView() override;
    int DrawPages(DrawContext* dc) override;
    int DrawPage(int index, DrawContext* dc) override;
    int GetPageExtent(int* width, int* height) override;
    int GetZoomedPageExtent(int* width, int* height) override;
    int GetDocExtent(int* width, int* height) override;
    int GetPageCount() override;
    int GetEmptyRect(int* rect4) override;
    int GetSelPageRect(int* rect4) override;
    int GetDeviceScale(double* horz, double* vert, const DeviceMetrics* device, int useDevice) override;
    IReportLibrary* Clone() override;
    int SavePageImage(const PageImageRequest* request) override;
    int Reserved(int a, int b, int c) override;
    int GetCtrlInfo(CtrlInfoRequest* request) override;
    int HitTest(int x, int y, FieldHitInfo* out) override;

#define FOLVANE_DECLARE_LIBRARY_FIGURE_OPS(name, type, list, ordered) \
    int Add##name(const CtrlRef* ref, const type* fig) override;       \
    int Set##name(const CtrlRef* ref, const type* fig) override;       \
    int Get##name(const CtrlRef* ref, type* fig) override;
    FOLVANE_FIGURE_KINDS(FOLVANE_DECLARE_LIBRARY_FIGURE_OPS)
#undef FOLVANE_DECLARE_LIBRARY_FIGURE_OPS
#define FOLVANE_DECLARE_LIBRARY_SECTION_OPS(name, type, merge)     \
    int Set##name(const CtrlRef* ref, const type* rec) override; \
    int Get##name(const CtrlRef* ref, type* rec) override;
    FOLVANE_SECTIONS(FOLVANE_DECLARE_LIBRARY_SECTION_OPS)
#undef FOLVANE_DECLARE_LIBRARY_SECTION_OPS

    int DuplicatePage(int sourceId, int newId) override;
    int IsModified() override;
    int ClearModified() override;
    int GetTrackState(TrackState* out) override;
    int GetSelPageId(int* id) override;
    int SetSelPageId(int id) override;
    int AddPage(int mode) override;
    int NumberPages(int firstId) override;
    int DeleteSelPages() override;
    int SetSelPageChildIds(int id) override;
    int SetSelCtrlChildIds(int id) override;
    int DeleteSelCtrls() override;
    int AddGridCtrl(NewCtrlRecord* record) override;
    int GridInsertRowAbove(int a, int b) override;
    int GridInsertRowBelow(int a, int b) override;
    int GridDeleteRow(int a, int b) override;
    int GridInsertColLeft(int a, int b) override;
    int GridInsertColRight(int a, int b) override;
    int GridDeleteCol(int a, int b) override;
    int GridMergeCells(int a, int b) override;
    int GridRelayout(int a, int b) override;
    int GridEvenRows() override;
    int GridEvenCols() override;
    int ChartAddField() override;
    int ChartCmd2() override;
    int GetSelCtrlBase(FieldBase* out) override;
    int SetSelCtrlBase(const FieldBase* in) override;
    int GetPageBase(FieldBase* out) override;
    int SetPageBase(const FieldBase* in) override;
    int GetSelCtrlInfo(CtrlInfo* out) override;
    int ReturnZeroStub() override { return 0; }
    int MouseDown(int flags, int x, int y, int extra) override;
    int MouseUp(int flags, int x, int y, int extra) override;
    int ReturnZeroStub2() override { return 0; }
    int Reserved2(int a, int b, int c, int d) override;
    int Reserved3(int a, int b, int c, int d) override;
    int MouseMove(int flags, int x, int y, int extra) override;
    int Cut() override;
    int Copy() override;
    int Paste() override;
    int ChangeZOrder(int mode) override;
    int MoveSelPage(int mode) override;
    int ChangeChildZOrder(int mode) override;
    int MoveResizeSelCtrl(int dx, int dy, int mode) override;
    int RefreshSelCtrls() override;
    int SelectNextChild() override;
    int GetBufferState(int* a, int* b) override;
    int HasBufferedObject() override;
    int HasBufferedObject2() override;
    int ForEachPage(const PageCommand* command) override;
    int ExportPdf(const QString& path) override;

    int GetNameById(int* extra, int group, int id) override;
    int RebuildNameTable() override;
    int ReflowPages() override;
    int GetPaperSize() override;
    int DeleteAllPages() override;

    // For the library's own users (tests, the maintainer command).
    CtrlNameTable& NameTable() { return m_nameTable; }
    const SlotBuffer& Slots() const { return m_slots; }
    const std::vector<std::unique_ptr<ReportPage>>& Pages() const { return m_pages; }
    const ViewParams& View() const { return m_view; }
    const PageInfoRecord& PageSetup() const { return m_setup; }
    RectF PaperMm() const { return m_paper; }
    // Why the last load or save failed; empty when it did not.
    QString LastError() const { return m_lastError; }

private:
    ReportPage* SelectedPage() const;
    void AttachPage(ReportPage& page);
    void RenumberPages();
    void ComputePixelRects();
    void PlacePages();
    template <class Op>
    int Property(const CtrlRef* ref, int groupAnswer, Op op);

    QString m_path;
    PageFilter m_filter;
    CtrlNameTable m_nameTable;
    std::vector<std::unique_ptr<ReportPage>> m_pages;
    PageInfoRecord m_setup;
    RectF m_paper;  // left, top, right, bottom held as RcL, RcT, RcWidth, RcHeight
    QRect m_rcPage, m_rcZoomed;
    ViewParams m_view;
    SlotBuffer m_slots;
    QString m_lastError;
};

}  // namespace folvane
