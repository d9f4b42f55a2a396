#pragma once

// Property records with every kind filled with values unlike the defaults,
// holding only what a template stores, so a write and a read give them back.

#include "Folvane/src/chart_control.h"
#include "Folvane/src/property_records.h"
#include "Folvane/src/template_document.h"

namespace ftest {

folvane::BrushRecord Brush(int seed);
folvane::PenRecord Pen(int seed);
folvane::FontRecord Font(int seed);
folvane::TextFormat Align(int seed);
folvane::FigureCommon Common(int id, int level);
folvane::LineFigure Line(int id, int level = 0);

// A FieldBase with every record kind: sections, every figure kind (in LevelB),
// the other layers, flowing texts; ValidMask 0x800000FF.
folvane::FieldBase FullRecord(int seed);

// A chart with `fields` small fields; its own record full or small.
std::unique_ptr<folvane::ChartControl> FullChart(int id, int fields, bool full);

// Two pages: the first with a full page record and two charts (two fields,
// none), the second with one chart and Chinese text.
folvane::TemplateDocument GoldenDocument();

}  // namespace ftest
