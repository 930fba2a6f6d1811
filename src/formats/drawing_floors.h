// The rooms of a floor plan drawing: every closed polyline on the rooms'
// layer is a room, and one inside a room is a column of it, or a room of
// its own when named. A text on the layer inside a room names it. Arcs
// become short straight walls just outside the floor, so that the floor
// planned holds the real one.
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

// Bulges smaller than this are straight walls.
inline constexpr double kStraightBulge = 1e-9;

// The layers a floor is read from, in any case.
struct DrawingLayers {
    std::string rooms;                 // empty: the one layer that holds closed outlines
    std::vector<std::string> columns;  // closed outlines there are columns of the room round them
    std::vector<std::string> names;    // texts there name rooms, as texts on the rooms' layer do
};

// The rooms on the rooms' layer. A closed outline inside a room is a room
// of its own (and a hole in the one round it) when a name lies inside it,
// else a column. A polyline whose last corner is its first is closed.
// Every room is checked as floorProblem checks it; what was left out or may
// be missing is said in `notes`.
DrawingFloors floorsOfDrawing(const DxfDrawing& drawing, const DrawingLayers& layers);
inline DrawingFloors floorsOfDrawing(const DxfDrawing& drawing, const std::string& layer) {
    return floorsOfDrawing(drawing, DrawingLayers{layer, {}, {}});
}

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
