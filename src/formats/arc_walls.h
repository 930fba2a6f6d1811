// A drawing's arcs as the straight walls a floor is planned with: short
// walls just outside the floor, so that the floor planned holds the real
// one, or just within it, where sensors may stand.
#pragma once

#include <cstddef>

#include "dxf_reader.h"

namespace sensor_layout {

// An arc of the walls is replaced by straight walls no farther than this
// share of its radius from it.
inline constexpr double kArcTolerance = 1e-3;

// Bulges smaller than this are straight walls.
inline constexpr double kStraightBulge = 1e-9;

// The polyline's corners with each arc replaced by straight walls within
// kArcTolerance of its radius, on the side away from the floor: outside the
// circle where the floor is on the circle's side of the arc, chords inside
// it where the floor is beyond. `floorLeft`: whether the floor lies left of
// the polyline's way. `within`: on the floor's side instead, so that the
// walls hold only the real floor.
Polygon withArcsAsWalls(const DxfPolyline& polyline, bool floorLeft, bool within = false);

// Whether the polyline's segment from corner i is an arc.
bool arcAt(const DxfPolyline& polyline, std::size_t i);

}  // namespace sensor_layout
