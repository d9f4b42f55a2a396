#pragma once

// The 40 paper kinds (0 to 39) in millimetres. Direction 1 turns the paper
// (width and height exchanged); an unknown kind is 0 x 0. The ruler object
// uses the same table.

namespace folvane {

struct PaperSize {
    double Width = 0.0;
    double Height = 0.0;
};

constexpr int kPaperKindCount = 40;

PaperSize PaperSizeOf(int paperType, int paperDirect);

}  // namespace folvane
