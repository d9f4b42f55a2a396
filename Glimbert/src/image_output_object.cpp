#include "Glimbert/src/image_output_object.h"

#include "Folvane/src/view_params.h"
#include "Glimbert/src/glimbert_globals.h"
#include "engine/i_file_dir.h"
#include "engine/i_fill_data.h"

namespace glimbert {

int ImageOutputObject::OutputImages(const pourvin::DeviceContext* dc, QString folder, int format) {
    if (folder.isEmpty()) return 1;
    if (IFileDir* dir = engine::QueryAs<IFileDir>(g_pFileDir, kIidFileDir)) dir->MakeFolder(folder);
    IFillData* fill = engine::QueryAs<IFillData>(g_pFillData, kIidFillData);
    if (fill == nullptr) return 0;
    fill->LoadReport();
    fill->Reserved();
    fill->FillReport();
    double x = 0.0, y = 0.0;
    fill->GetDeviceScale(nullptr, 0, &x, &y);
    folvane::ViewParams view;
    view.UpdateFlags = 0x19;
    view.MeasureUnit = 1;
    view.PixelsPerMmH = x;
    view.PixelsPerMm = y;
    view.Zoom = 1.0;
    fill->SetView(&view);
    const int count = fill->GetPageCount();
    if (dc == nullptr) return 1;
    // A page that cannot be written fails the call; the other pages are still written.
    int result = 0;
    for (int i = 0; i < count; ++i) {
        if (fill->SavePageImage(i, dc, folder, format, 0) != 0) result = 1;
    }
    return result;
}

}  // namespace glimbert
