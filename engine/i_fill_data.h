#pragma once

// The fill-data service of Pourvin (interface id 21, also id 1): it loads the
// case the review program handed over into the report template, fills the
// template's fields and trend charts, and passes view, drawing, printing and
// page-image requests on to its report library. Callers reach the operations
// by their place in the table: never insert, remove or reorder a slot.
//
// One thread: every call comes from the host's interface thread.

#include <QRect>
#include <QString>

#include "engine/factory_object.h"

namespace folvane {
class DrawContext;
struct ViewParams;
}  // namespace folvane

namespace pourvin {

// What a device context stands for: what draws on it, and what the device
// measures (pixels and millimetres; the printable area's offset in pixels).
// A null Draw with zero sizes is "no device": the screen's 96 dpi.
struct DeviceContext {
    folvane::DrawContext* Draw = nullptr;
    int HorzRes = 0, HorzSize = 0, VertRes = 0, VertSize = 0;
    int PhysOffsetX = 0, PhysOffsetY = 0;
};

// The in-place field editor is the host's window: the host hands one in with
// SetParentWnd. It calls IFillData::EndEdit itself on Escape and when it loses
// the focus, keeping the typed text either way.
class IFieldEditor {
public:
    virtual ~IFieldEditor() = default;
    // Shows a multi-line editor over the rectangle (view pixels) with the text
    // and gives it the focus.
    virtual void Open(const QRect& rect, const QString& text) = 0;
    virtual bool IsOpen() const = 0;
    virtual QString Text() const = 0;
    virtual void Close() = 0;
};

// The field under a point: the hit point, the control reference the text goes
// back to, and what the report library answered for the hit.
struct EditTarget {
    int X = 0, Y = 0;
    int Group = -1, CtrlId = -1, Child = -1;
    QString CtrlName;  // the holding control's name when the field is a cell
    QString Text;
    QRect Rect;        // view pixels
    int FieldId = 0;
};

}  // namespace pourvin

class IFillData {
public:
    // 0..2: the convention's three.
    virtual int ObjectQuery(int id, void** ppI) = 0;
    virtual void ObjectAddRef() = 0;
    virtual void ObjectRelease() = 0;
    // 3.
    virtual ~IFillData() = default;
    virtual int LoadReport() = 0;                                                   // 4
    virtual int Reserved() = 0;                                                     // 5
    virtual int FillReport() = 0;                                                   // 6
    virtual QString GetAppKey() = 0;                                                // 7
    virtual QString GetPropKey() = 0;                                               // 8
    virtual int GetFixedValue() = 0;                                                // 9
    virtual int BeginEdit(int x, int y) = 0;                                        // 10
    virtual int EndEdit() = 0;                                                      // 11
    virtual void SetParentWnd(pourvin::IFieldEditor* editor) = 0;                   // 12
    virtual void GetDeviceScale(const pourvin::DeviceContext* dc, int useDevice, double* x, double* y) = 0;  // 13
    virtual int SetView(const folvane::ViewParams* params) = 0;                     // 14
    virtual void GetDocExtent(int* width, int* height) = 0;                         // 15
    virtual void GetPageExtent(int* width, int* height) = 0;                        // 16
    virtual int GetPageCount() = 0;                                                 // 17
    virtual int HitTest(pourvin::EditTarget* target) = 0;                           // 18
    virtual int DrawPages(const pourvin::DeviceContext* dc) = 0;                    // 19
    virtual int BeginPrint(const pourvin::DeviceContext* printer) = 0;              // 20
    virtual int EndPrint() = 0;                                                     // 21
    virtual int PrintPage(int index, const pourvin::DeviceContext* dc) = 0;         // 22
    virtual int SavePageImage(int index, const pourvin::DeviceContext* dc, const QString& folder, int format,
                              int printFlag) = 0;                                   // 23
};

// The factory Pourvin exports: a new fill-data object owned by the caller,
// who releases it once; null when memory runs out.
ENGINE_EXPORT IFillData* CreateRptFillDataObject();
using CreateRptFillDataObjectFunc = IFillData* (*)();
