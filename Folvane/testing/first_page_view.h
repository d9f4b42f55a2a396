#pragma once

// What the template benchmark and the template fuzzer both do with a template
// file: read it into a report library as the report host does and, when it
// was read and has pages, lay it out for the screen and write page 1 as an
// image. Header only: neither program links more than the library.

#include <QString>

#include "Folvane/src/report_library.h"
#include "Folvane/src/view_params.h"

namespace folvane::testing {

// False when the library refused the template (its LastError says why).
inline bool ShowFirstPage(ReportLibrary* library, const QString& templatePath, double pixelsPerMm, int imageFormat,
                          const QString& imagePath) {
    library->SetTemplatePath(templatePath);
    library->LoadTemplate();
    if (!library->LastError().isEmpty()) return false;
    if (library->GetPageCount() <= 0) return true;
    ViewParams view;
    view.UpdateFlags = kViewMode | kViewOrigin | kViewReplace | kViewScreenGeometry;
    view.MeasureUnit = 1;
    view.PixelsPerMmH = view.PixelsPerMm = pixelsPerMm;
    view.Zoom = 1.0;
    library->SetViewParams(&view);
    library->UpdateView();
    PageImageRequest request;
    request.PageIndex = 0;
    request.Format = imageFormat;
    request.Path = imagePath;
    library->SavePageImage(&request);
    return true;
}

}  // namespace folvane::testing
