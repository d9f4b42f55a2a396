#pragma once

// The frame of every PDF draw: save the page's graphics state, draw, restore.
// A PDF error (or running out of memory) inside is caught here: the message
// is dropped, saved states the draw left open are closed, and the answer is 1.

#include <new>

#include "Folvane/src/pdf_context.h"
#include "platform/pdf/pdf_lib.h"

namespace folvane {

template <class Body>
int GuardedPdfDraw(PdfContext* pdf, Body body) {
    pdf::PdfLib* lib = pdf != nullptr ? pdf->Lib() : nullptr;
    if (lib == nullptr) return 1;
    const int depth = lib->SaveDepth();
    try {
        lib->Save();
        body(*lib);
        lib->Restore();
        return 0;
    } catch (const pdf::PdfError& error) {
        (void)error.Message();
    } catch (const std::bad_alloc&) {
    }
    while (lib->SaveDepth() > depth) {
        try {
            lib->EndPath();
            lib->Restore();
        } catch (const pdf::PdfError&) {
            break;
        }
    }
    return 1;
}

}  // namespace folvane
