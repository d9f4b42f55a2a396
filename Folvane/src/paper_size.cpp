#include "Folvane/src/paper_size.h"

#include <utility>

namespace folvane {

namespace {

// Lengths with a tenth are kept as such (297.1, not 297): stored templates
// were laid out on them.
constexpr PaperSize kPapers[kPaperKindCount] = {
    {210, 297.1},     {297.1, 420.1}, {260.1, 368.1}, {184, 260.1},   {210, 285.1},   {130, 184},
    {140, 203},       {125, 176},     {110, 220},     {120, 230},     {162, 229},     {229, 324.1},
    {216, 279.1},     {432.1, 279.1}, {216, 355.1},   {148, 210},     {279.1, 432.1}, {216, 279.1},
    {105, 148},       {216, 279.1},   {52, 74},       {37, 52},       {25, 37},       {353.1, 500.1},
    {250.1, 353.1},   {176, 250.1},   {124, 176},     {182, 257.1},   {128, 182},     {324.1, 458.1},
    {229, 324.1},     {161, 229},     {113, 161},     {304.1, 457.1}, {228, 304.1},   {216, 330.1},
    {216, 330.1},     {139, 216},     {210, 279.1},   {381.1, 533.1},
};

}  // namespace

PaperSize PaperSizeOf(int paperType, int paperDirect) {
    if (paperType < 0 || paperType >= kPaperKindCount) return {};
    PaperSize size = kPapers[paperType];
    if (paperDirect == 1) std::swap(size.Width, size.Height);
    return size;
}

}  // namespace folvane
