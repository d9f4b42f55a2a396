#pragma once

// Bezier chains: a start point and groups of three (two control points and
// an end point), so only 4 + 3k points make a chain.

#include <vector>

namespace folvane {

inline bool IsBezierChain(int count) { return count >= 4 && (count - 4) % 3 == 0; }

// The path-point types of a chain for the PDF path object: "move", then
// "control", "control", "curve" per segment; empty when the count makes no chain.
std::vector<const char*> BezierPathTypes(int count);

}  // namespace folvane
