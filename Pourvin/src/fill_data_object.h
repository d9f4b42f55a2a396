#pragma once

// The fill-data object: binds the report library of the library's globals,
// runs the case loader and the filling, and passes view, drawing, printing
// and page-image requests on to the library (or to its print copy).

#include "Pourvin/src/case_report_loader.h"
#include "engine/i_fill_data.h"
#include "engine/object_base.h"

namespace pourvin {

class FillDataObject final : public engine::ObjectBase<IFillData, kIidFillData> {
public:
    FillDataObject() = default;
    ~FillDataObject() override;

    int LoadReport() override;
    int Reserved() override { return 0; }
    int FillReport() override;
    QString GetAppKey() override { return QStringLiteral("Vantorix"); }
    QString GetPropKey() override { return QStringLiteral("PropString"); }
    int GetFixedValue() override { return 10000; }
    int BeginEdit(int x, int y) override;
    int EndEdit() override;
    void SetParentWnd(IFieldEditor* editor) override { m_pEditor = editor; }
    void GetDeviceScale(const DeviceContext* dc, int useDevice, double* x, double* y) override;
    int SetView(const folvane::ViewParams* params) override;
    void GetDocExtent(int* width, int* height) override;
    void GetPageExtent(int* width, int* height) override;
    int GetPageCount() override;
    int HitTest(EditTarget* target) override;
    int DrawPages(const DeviceContext* dc) override;
    int BeginPrint(const DeviceContext* printer) override;
    int EndPrint() override;
    int PrintPage(int index, const DeviceContext* dc) override;
    int SavePageImage(int index, const DeviceContext* dc, const QString& folder, int format, int printFlag) override;

    const CaseReportLoader& Loader() const { return m_loader; }
    CaseReportLoader& Loader() { return m_loader; }
    const EditTarget& Target() const { return m_target; }

private:
    IFieldEditor* m_pEditor = nullptr;
    IReportLibrary* m_pPrintClone = nullptr;
    EditTarget m_target;
    CaseReportLoader m_loader;
};

}  // namespace pourvin
