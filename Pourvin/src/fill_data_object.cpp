#include "Pourvin/src/fill_data_object.h"

#include "Folvane/src/library_records.h"
#include "Folvane/src/property_records.h"
#include "Folvane/src/report_control.h"
#include "Folvane/src/view_params.h"
#include "Pourvin/src/pourvin_globals.h"
#include "engine/i_file_dir.h"
#include "engine/i_report_library.h"

namespace pourvin {

namespace {

IReportLibrary* Library(IReportLibrary* object = g_pReportLibrary, int id = kIidReportLibrary) {
    return engine::QueryAs<IReportLibrary>(object, id);
}

folvane::DeviceMetrics MetricsOf(const DeviceContext* dc) {
    folvane::DeviceMetrics m;
    if (dc != nullptr) {
        m.HorzRes = dc->HorzRes;
        m.HorzSize = dc->HorzSize;
        m.VertRes = dc->VertRes;
        m.VertSize = dc->VertSize;
    }
    return m;
}

folvane::DrawContext* DrawOf(const DeviceContext* dc) { return dc != nullptr ? dc->Draw : nullptr; }

}  // namespace

FillDataObject::~FillDataObject() {
    if (m_pPrintClone != nullptr) m_pPrintClone->ObjectRelease();
}

int FillDataObject::LoadReport() {
    IReportLibrary* templateLib = Library(g_pReportLibrary, kIidReportLibrary);
    IReportLibrary* fieldLib = Library(g_pReportLibrary, kIidReportLibrary18);
    m_loader.LoadRpt(fieldLib, templateLib);
    if (templateLib != nullptr) {
        folvane::PageInfoRecord info;
        templateLib->GetPageInfo(&info);
        info.Mask = 255;
        templateLib->SetPageInfo(&info);
        templateLib->UpdateView();
    }
    return 0;
}

int FillDataObject::FillReport() {
    m_loader.FillReport();
    return 0;
}

void FillDataObject::GetDeviceScale(const DeviceContext* dc, int useDevice, double* x, double* y) {
    double h = 0.0, v = 0.0;
    if (IReportLibrary* lib = Library()) {
        const folvane::DeviceMetrics m = MetricsOf(dc);
        lib->GetDeviceScale(&h, &v, dc != nullptr ? &m : nullptr, useDevice);
    }
    if (x != nullptr) *x = h;
    if (y != nullptr) *y = v;
}

int FillDataObject::SetView(const folvane::ViewParams* params) {
    if (IReportLibrary* lib = Library()) {
        lib->SetViewParams(params);
        lib->UpdateView();
    }
    return 1;
}

void FillDataObject::GetDocExtent(int* width, int* height) {
    int w = 0, h = 0;
    if (IReportLibrary* lib = Library()) lib->GetDocExtent(&w, &h);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

void FillDataObject::GetPageExtent(int* width, int* height) {
    int w = 0, h = 0;
    if (IReportLibrary* lib = Library()) lib->GetPageExtent(&w, &h);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

int FillDataObject::GetPageCount() {
    IReportLibrary* lib = Library();
    return lib != nullptr ? lib->GetPageCount() : 0;
}

int FillDataObject::HitTest(EditTarget* target) {
    IReportLibrary* lib = Library();
    if (lib == nullptr || target == nullptr) return 1;
    folvane::FieldHitInfo hit;
    const int r = lib->HitTest(target->X, target->Y, &hit);
    if (r != 0) return r;
    target->Group = hit.HolderID;
    target->FieldId = hit.ID;
    target->Text = hit.Text;
    const folvane::RectI& s = hit.Place.Screen;
    target->Rect = QRect(s.RcL, s.RcT, s.RcWidth, s.RcHeight);
    // A cell answers through the grid that holds it, which its name finds.
    if (!hit.HolderName.isEmpty()) {
        target->CtrlName = hit.HolderName;
        target->CtrlId = -2;
        target->Child = hit.ID;
    } else {
        target->CtrlName.clear();
        target->CtrlId = hit.ID;
        target->Child = -1;
    }
    return 0;
}

int FillDataObject::DrawPages(const DeviceContext* dc) {
    IReportLibrary* lib = Library();
    return lib != nullptr ? lib->DrawPages(DrawOf(dc)) : 1;
}

int FillDataObject::BeginPrint(const DeviceContext* printer) {
    IReportLibrary* lib = Library();
    if (lib == nullptr) return 0;
    // A print copy not ended is replaced.
    EndPrint();
    m_pPrintClone = lib->Clone();
    IReportLibrary* clone = Library(m_pPrintClone, kIidReportLibrary);
    if (clone == nullptr) return 0;
    folvane::PageInfoRecord info;
    clone->GetPageInfo(&info);
    info.Mask = 255;
    clone->SetPageInfo(&info);
    clone->UpdateView();
    double h = 0.0, v = 0.0;
    const folvane::DeviceMetrics m = MetricsOf(printer);
    clone->GetDeviceScale(&h, &v, &m, 1);
    folvane::ViewParams view;
    view.UpdateFlags = 0x11B;
    view.MeasureUnit = 3;
    view.RealParam = 4.0;
    view.PixelsPerMmH = h;
    view.PixelsPerMm = v;
    view.Zoom = 1.0;
    view.PhysOffsetX = printer != nullptr ? printer->PhysOffsetX : 0;
    view.PhysOffsetY = printer != nullptr ? printer->PhysOffsetY : 0;
    clone->SetViewParams(&view);
    clone->UpdateView();
    return 0;
}

int FillDataObject::EndPrint() {
    if (m_pPrintClone != nullptr) m_pPrintClone->ObjectRelease();
    m_pPrintClone = nullptr;
    return 0;
}

int FillDataObject::PrintPage(int index, const DeviceContext* dc) {
    IReportLibrary* clone = Library(m_pPrintClone, kIidReportLibrary);
    return clone != nullptr ? clone->DrawPage(index, DrawOf(dc)) : 1;
}

int FillDataObject::SavePageImage(int index, const DeviceContext* dc, const QString& folderIn, int format,
                                  int printFlag) {
    IReportLibrary* lib = Library(printFlag != 0 ? m_pPrintClone : g_pReportLibrary, kIidReportLibrary);
    if (format < 0 || format > 4) format = 0;
    QString folder = folderIn;
    if (folder.isEmpty()) folder = BaseFolder() + (printFlag != 0 ? QStringLiteral("/PrintImage") : QStringLiteral("/Image"));
    if (IFileDir* dir = engine::QueryAs<IFileDir>(g_pFileDir, kIidFileDir)) dir->MakeFolder(folder);
    static const char* const kNames[] = {"/%1.jpg", "/%1.gif", "/%1.tiff", "/%1.png", "/%1.bmp"};
    if (lib == nullptr) return 1;
    folvane::PageImageRequest request;
    request.PageIndex = index;
    request.Format = format;
    request.Width = -1;
    request.Height = -1;
    request.Path = folder + QString::fromLatin1(kNames[format]).arg(index);
    (void)dc;  // the library draws the image on its own device
    return lib->SavePageImage(&request);
}

int FillDataObject::BeginEdit(int x, int y) {
    if (m_pEditor != nullptr && m_pEditor->IsOpen()) EndEdit();  // one editor at a time: the first one's text is kept
    m_target.X = x;
    m_target.Y = y;
    if (HitTest(&m_target) != 0) return 0;
    if (m_pEditor == nullptr) return 0;
    m_pEditor->Open(m_target.Rect, m_target.Text);
    return 0;
}

int FillDataObject::EndEdit() {
    if (m_pEditor == nullptr || !m_pEditor->IsOpen()) return 0;
    const QString text = m_pEditor->Text();
    IReportLibrary* lib = Library();
    if (lib != nullptr) {
        lib->SetUpdateFlags(16);
        lib->UpdateView();
    }
    m_pEditor->Close();
    IReportLibrary* fieldLib = Library(g_pReportLibrary, kIidReportLibrary18);
    if (fieldLib == nullptr) return 0;
    const folvane::CtrlRef ref{m_target.Group, m_target.CtrlId, m_target.CtrlName, m_target.Child};
    folvane::ContentRecord rec;
    rec.Data.Mask = 0x02;
    rec.Data.Text = text;
    return fieldLib->SetContent(&ref, &rec);
}

}  // namespace pourvin
