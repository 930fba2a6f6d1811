// The rooms of a floor plan drawing: every closed polyline on the rooms'
// layer is a room, and one inside a room is a column of it. A text on the
// layer inside a room names it. Arcs become short straight walls just
// outside the floor, so that the floor planned holds the real one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dxf_reader.h"
#include "floor_rooms.h"

namespace sensor_layout {

// The most rooms and columns one floor may hold: which lies in which is
// found by comparing every pair, and no floor plan comes near it.
inline constexpr std::size_t kMostRings = 20000;

// An arc of the walls is replaced by straight walls no farther than this
// share of its radius from it.
inline constexpr double kArcTolerance = 1e-3;

// The rooms on `layer` (any case; empty: the one layer that holds closed
// polylines). Every room is checked as floorProblem checks it.
DrawingFloors floorsOfDrawing(const DxfDrawing& drawing, const std::string& layer);

// The polyline's corners with each arc replaced by straight walls within
// kArcTolerance of its radius, on the side away from the floor: outside the
// circle where the floor is on the circle's side of the arc, chords inside
// it where the floor is beyond. `floorLeft`: whether the floor lies left of
// the polyline's way.
Polygon withArcsAsWalls(const DxfPolyline& polyline, bool floorLeft);

// Whether the polyline's segment from corner i is an arc.
bool arcAt(const DxfPolyline& polyline, std::size_t i);

}  // namespace sensor_layout
