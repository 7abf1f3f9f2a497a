// Whether two bodies of volume share any space (touching is allowed).
//
// The test draws lines parallel to each axis through a grid over the common
// part of the two bounding boxes, and through the centres and axes of the
// bodies, and looks for a stretch of some line that lies in both bodies
// (exact chords, see ray.h), longer than a relative tolerance. It finds every
// overlap whose cross-section reaches a grid line: any overlap wider than
// 1/OVERLAP_GRID of the common box in two directions, and the overlaps of
// bodies pressed into each other along a line through a centre or an axis,
// however thin.
#pragma once

#include "geometry/body.h"

namespace rpcalc::geometry {

inline constexpr int OVERLAP_GRID = 24;

bool bodies_overlap(const Body &first, const Body &second);

} // namespace rpcalc::geometry
