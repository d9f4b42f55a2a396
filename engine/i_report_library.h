#pragma once

// The report library service of Folvane (interface ids 17, 18, 19 and 23, one
// object for all four, also id 1): one report document with its pages, page
// setup and view. Callers reach the operations by their place in the table,
// so the declaration order below is part of the interface: never insert,
// remove or reorder a slot. Slot numbers are given on each line; the
// destructor stands at slot 130.
//
// Threads: every call comes from the one thread that drives the report. The
// modified flag, the mouse-tracking state and the clipboard copies are
// process-wide and shared by every library object of the process (a print
// copy made by Clone included); nothing takes a lock, so never call a library
// object from a second thread.
//
// Results: 0 done; 9 not handled here (no page or control answered, an index
// outside a list); 10 nothing selected; 1 failure or refusal.

#include <QString>

#include "engine/factory_object.h"

namespace folvane {
struct ArcFigure;
struct AutoWaveFigure;
struct BkRecord;
struct BorderRecord;
struct CloseCurveFigure;
struct ComplexFigure;
struct ContentRecord;
struct CtrlInfo;
struct CtrlInfoRequest;
struct CtrlRef;
struct CurveFigure;
struct DeviceMetrics;
struct FieldBase;
struct FieldHitInfo;
struct FlowStrFigure;
struct FPieFigure;
struct HistoFigure;
struct LineFigure;
struct NewCtrlRecord;
struct PageCommand;
struct PageFilter;
struct PageImageRequest;
struct PageInfoRecord;
struct PieFigure;
struct PolyFigure;
struct RectFigure;
struct RulerRecord;
struct TrackState;
struct UnionComplexFigure;
struct ViewParams;
class DrawContext;
}  // namespace folvane

class IReportLibrary {
public:
    using Ref = folvane::CtrlRef;

    // 0..2: the convention's three. Release empties the clipboard copies first.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;

    // 3..25: document, view and drawing.
    virtual int SetTemplatePath(const QString& path) = 0;                 // 3
    virtual int SetPageFilter(const folvane::PageFilter* filter) = 0;     // 4
    virtual int LoadTemplate() = 0;                                       // 5
    virtual int GetPageInfo(folvane::PageInfoRecord* out) = 0;            // 6
    virtual int SetPageInfo(const folvane::PageInfoRecord* in) = 0;       // 7
    virtual int SaveTemplate() = 0;                                       // 8
    virtual int SetViewParams(const folvane::ViewParams* params) = 0;     // 9
    virtual int SetUpdateFlags(int flags) = 0;                            // 10
    virtual int UpdateView() = 0;                                         // 11
    virtual int DrawPages(folvane::DrawContext* dc) = 0;                  // 12
    virtual int DrawPage(int index, folvane::DrawContext* dc) = 0;        // 13
    virtual int GetPageExtent(int* width, int* height) = 0;               // 14
    virtual int GetZoomedPageExtent(int* width, int* height) = 0;         // 15
    virtual int GetDocExtent(int* width, int* height) = 0;                // 16
    virtual int GetPageCount() = 0;                                       // 17
    virtual int GetEmptyRect(int* rect4) = 0;                             // 18
    virtual int GetSelPageRect(int* rect4) = 0;                           // 19
    virtual int GetDeviceScale(double* horz, double* vert, const folvane::DeviceMetrics* device,
                               int useDevice) = 0;                        // 20
    virtual IReportLibrary* Clone() = 0;                                  // 21
    virtual int SavePageImage(const folvane::PageImageRequest* request) = 0;  // 22
    virtual int Reserved(int a, int b, int c) = 0;                        // 23
    virtual int GetCtrlInfo(folvane::CtrlInfoRequest* request) = 0;       // 24
    virtual int HitTest(int x, int y, folvane::FieldHitInfo* out) = 0;    // 25

    // 26..40: add a figure to the control a reference names.
    virtual int AddDrawLine(const Ref* ref, const folvane::LineFigure* fig) = 0;              // 26
    virtual int AddDrawBezier(const Ref* ref, const folvane::LineFigure* fig) = 0;            // 27
    virtual int AddDrawCurve(const Ref* ref, const folvane::CurveFigure* fig) = 0;            // 28
    virtual int AddDrawCloseCurve(const Ref* ref, const folvane::CloseCurveFigure* fig) = 0;  // 29
    virtual int AddDrawRectangle(const Ref* ref, const folvane::RectFigure* fig) = 0;         // 30
    virtual int AddDrawEllipse(const Ref* ref, const folvane::RectFigure* fig) = 0;           // 31
    virtual int AddDrawPie(const Ref* ref, const folvane::PieFigure* fig) = 0;                // 32
    virtual int AddDrawArc(const Ref* ref, const folvane::ArcFigure* fig) = 0;                // 33
    virtual int AddDrawPoly(const Ref* ref, const folvane::PolyFigure* fig) = 0;              // 34
    virtual int AddDrawComplex(const Ref* ref, const folvane::ComplexFigure* fig) = 0;        // 35
    virtual int AddDrawUnionComplex(const Ref* ref, const folvane::UnionComplexFigure* fig) = 0;  // 36
    virtual int AddDrawFHisto(const Ref* ref, const folvane::HistoFigure* fig) = 0;           // 37
    virtual int AddDrawFPie(const Ref* ref, const folvane::FPieFigure* fig) = 0;              // 38
    virtual int AddDrawFlowStr(const Ref* ref, const folvane::FlowStrFigure* fig) = 0;        // 39
    virtual int AddDrawAutoWave(const Ref* ref, const folvane::AutoWaveFigure* fig) = 0;      // 40

    // 41..59: merge a record in by its flags word.
    virtual int SetBK(const Ref* ref, const folvane::BkRecord* rec) = 0;                      // 41
    virtual int SetContent(const Ref* ref, const folvane::ContentRecord* rec) = 0;            // 42
    virtual int SetBorder(const Ref* ref, const folvane::BorderRecord* rec) = 0;              // 43
    virtual int SetRuler(const Ref* ref, const folvane::RulerRecord* rec) = 0;                // 44
    virtual int SetDrawLine(const Ref* ref, const folvane::LineFigure* fig) = 0;              // 45
    virtual int SetDrawBezier(const Ref* ref, const folvane::LineFigure* fig) = 0;            // 46
    virtual int SetDrawCurve(const Ref* ref, const folvane::CurveFigure* fig) = 0;            // 47
    virtual int SetDrawCloseCurve(const Ref* ref, const folvane::CloseCurveFigure* fig) = 0;  // 48
    virtual int SetDrawRectangle(const Ref* ref, const folvane::RectFigure* fig) = 0;         // 49
    virtual int SetDrawEllipse(const Ref* ref, const folvane::RectFigure* fig) = 0;           // 50
    virtual int SetDrawPie(const Ref* ref, const folvane::PieFigure* fig) = 0;                // 51
    virtual int SetDrawArc(const Ref* ref, const folvane::ArcFigure* fig) = 0;                // 52
    virtual int SetDrawPoly(const Ref* ref, const folvane::PolyFigure* fig) = 0;              // 53
    virtual int SetDrawComplex(const Ref* ref, const folvane::ComplexFigure* fig) = 0;        // 54
    virtual int SetDrawUnionComplex(const Ref* ref, const folvane::UnionComplexFigure* fig) = 0;  // 55
    virtual int SetDrawFHisto(const Ref* ref, const folvane::HistoFigure* fig) = 0;           // 56
    virtual int SetDrawFPie(const Ref* ref, const folvane::FPieFigure* fig) = 0;              // 57
    virtual int SetDrawFlowStr(const Ref* ref, const folvane::FlowStrFigure* fig) = 0;        // 58
    virtual int SetDrawAutoWave(const Ref* ref, const folvane::AutoWaveFigure* fig) = 0;      // 59

    // 60..78: copy a record out.
    virtual int GetBK(const Ref* ref, folvane::BkRecord* rec) = 0;                            // 60
    virtual int GetContent(const Ref* ref, folvane::ContentRecord* rec) = 0;                  // 61
    virtual int GetBorder(const Ref* ref, folvane::BorderRecord* rec) = 0;                    // 62
    virtual int GetRuler(const Ref* ref, folvane::RulerRecord* rec) = 0;                      // 63
    virtual int GetDrawLine(const Ref* ref, folvane::LineFigure* fig) = 0;                    // 64
    virtual int GetDrawBezier(const Ref* ref, folvane::LineFigure* fig) = 0;                  // 65
    virtual int GetDrawCurve(const Ref* ref, folvane::CurveFigure* fig) = 0;                  // 66
    virtual int GetDrawCloseCurve(const Ref* ref, folvane::CloseCurveFigure* fig) = 0;        // 67
    virtual int GetDrawRectangle(const Ref* ref, folvane::RectFigure* fig) = 0;               // 68
    virtual int GetDrawEllipse(const Ref* ref, folvane::RectFigure* fig) = 0;                 // 69
    virtual int GetDrawPie(const Ref* ref, folvane::PieFigure* fig) = 0;                      // 70
    virtual int GetDrawArc(const Ref* ref, folvane::ArcFigure* fig) = 0;                      // 71
    virtual int GetDrawPoly(const Ref* ref, folvane::PolyFigure* fig) = 0;                    // 72
    virtual int GetDrawComplex(const Ref* ref, folvane::ComplexFigure* fig) = 0;              // 73
    virtual int GetDrawUnionComplex(const Ref* ref, folvane::UnionComplexFigure* fig) = 0;    // 74
    virtual int GetDrawFHisto(const Ref* ref, folvane::HistoFigure* fig) = 0;                 // 75
    virtual int GetDrawFPie(const Ref* ref, folvane::FPieFigure* fig) = 0;                    // 76
    virtual int GetDrawFlowStr(const Ref* ref, folvane::FlowStrFigure* fig) = 0;              // 77
    virtual int GetDrawAutoWave(const Ref* ref, folvane::AutoWaveFigure* fig) = 0;            // 78

    // 79..129: the designer's page and editing commands.
    virtual int DuplicatePage(int sourceId, int newId) = 0;               // 79
    virtual int IsModified() = 0;                                         // 80
    virtual int ClearModified() = 0;                                      // 81
    virtual int GetTrackState(folvane::TrackState* out) = 0;              // 82
    virtual int GetSelPageId(int* id) = 0;                                // 83
    virtual int SetSelPageId(int id) = 0;                                 // 84
    virtual int AddPage(int mode) = 0;                                    // 85
    virtual int NumberPages(int firstId) = 0;                             // 86
    virtual int DeleteSelPages() = 0;                                     // 87
    virtual int SetSelPageChildIds(int id) = 0;                           // 88
    virtual int SetSelCtrlChildIds(int id) = 0;                           // 89
    virtual int DeleteSelCtrls() = 0;                                     // 90
    virtual int AddGridCtrl(folvane::NewCtrlRecord* record) = 0;          // 91
    virtual int GridInsertRowAbove(int a, int b) = 0;                     // 92
    virtual int GridInsertRowBelow(int a, int b) = 0;                     // 93
    virtual int GridDeleteRow(int a, int b) = 0;                          // 94
    virtual int GridInsertColLeft(int a, int b) = 0;                      // 95
    virtual int GridInsertColRight(int a, int b) = 0;                     // 96
    virtual int GridDeleteCol(int a, int b) = 0;                          // 97
    virtual int GridMergeCells(int a, int b) = 0;                         // 98
    virtual int GridRelayout(int a, int b) = 0;                           // 99
    virtual int GridEvenRows() = 0;                                       // 100
    virtual int GridEvenCols() = 0;                                       // 101
    virtual int ChartAddField() = 0;                                      // 102
    virtual int ChartCmd2() = 0;                                          // 103
    virtual int GetSelCtrlBase(folvane::FieldBase* out) = 0;              // 104
    virtual int SetSelCtrlBase(const folvane::FieldBase* in) = 0;         // 105
    virtual int GetPageBase(folvane::FieldBase* out) = 0;                 // 106
    virtual int SetPageBase(const folvane::FieldBase* in) = 0;            // 107
    virtual int GetSelCtrlInfo(folvane::CtrlInfo* out) = 0;               // 108
    virtual int ReturnZeroStub() = 0;                                     // 109
    virtual int MouseDown(int flags, int x, int y, int extra) = 0;        // 110
    virtual int MouseUp(int flags, int x, int y, int extra) = 0;          // 111
    virtual int ReturnZeroStub2() = 0;                                    // 112
    virtual int Reserved2(int a, int b, int c, int d) = 0;                // 113
    virtual int Reserved3(int a, int b, int c, int d) = 0;                // 114
    virtual int MouseMove(int flags, int x, int y, int extra) = 0;        // 115
    virtual int Cut() = 0;                                                // 116
    virtual int Copy() = 0;                                               // 117
    virtual int Paste() = 0;                                              // 118
    virtual int ChangeZOrder(int mode) = 0;                               // 119
    virtual int MoveSelPage(int mode) = 0;                                // 120
    virtual int ChangeChildZOrder(int mode) = 0;                          // 121
    virtual int MoveResizeSelCtrl(int dx, int dy, int mode) = 0;          // 122
    virtual int RefreshSelCtrls() = 0;                                    // 123
    virtual int SelectNextChild() = 0;                                    // 124
    virtual int GetBufferState(int* a, int* b) = 0;                       // 125
    virtual int HasBufferedObject() = 0;                                  // 126
    virtual int HasBufferedObject2() = 0;                                 // 127
    virtual int ForEachPage(const folvane::PageCommand* command) = 0;     // 128
    virtual int ExportPdf(const QString& path) = 0;                       // 129

    virtual ~IReportLibrary() = default;                                  // 130

    // 131..135.
    virtual int GetNameById(int* extra, int group, int id) = 0;           // 131
    virtual int RebuildNameTable() = 0;                                   // 132
    virtual int ReflowPages() = 0;                                        // 133
    virtual int GetPaperSize() = 0;                                       // 134
    virtual int DeleteAllPages() = 0;                                     // 135
};

// The factory Folvane exports. Each call makes a new library object owned by
// the caller, who releases it once; null when memory runs out.
ENGINE_EXPORT IReportLibrary* CreateRptLibObject();
using CreateRptLibObjectFunc = IReportLibrary* (*)();
