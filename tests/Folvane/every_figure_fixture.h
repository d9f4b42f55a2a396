#pragma once

// The every-figure template: one A4 page with a chart per figure kind (and
// the flow text and control rulers), each captioned with its kind. The file
// tests/Folvane/every_figure.rptf is this document as the writer saves it.

#include "Folvane/src/template_document.h"

namespace ftest {

folvane::TemplateDocument MakeEveryFigureTemplate();

// The GUID of the auto-wave figure, whose samples are handed over at run time.
inline const char* EveryFigureWaveGuid() { return "{FIG-WAVE}"; }
inline int EveryFigureWaveChart() { return 114; }
inline int EveryFigurePage() { return 1; }

}  // namespace ftest
