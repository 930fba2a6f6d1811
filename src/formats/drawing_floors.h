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

#include "arc_walls.h"
#include "dxf_reader.h"
#include "floor_rooms.h"

namespace sensor_layout {

// The most rooms and columns one floor may hold: which lies in which is
// found by comparing every pair, and no floor plan comes near it.
inline constexpr std::size_t kMostRings = 20000;

// The layers a floor is read from, in any case.
// A name ending in * stands for every layer it begins.
struct DrawingLayers {
    std::vector<std::string> rooms;    // empty: the one layer that holds closed outlines
    std::vector<std::string> columns;  // closed outlines there are columns of the room round them
    std::vector<std::string> names;    // texts there name rooms, as texts on the rooms' layer do
    // Where no closed outline is a room: the walls' layers rooms are found
    // from (empty: the rooms' layers given, else those named as walls'),
    // and the widest gap a door leaves in them, in the drawing's unit (0: a
    // door's 1.2 m).
    std::vector<std::string> walls;
    double doorWidth = 0.0;
    // Rooms found from the walls even where closed outlines could be rooms.
    bool fromWalls = false;
};

// The rooms on the rooms' layer. A closed outline inside a room is a room
// of its own (and a hole in the one round it) when a name lies inside it,
// else a column. A polyline whose last corner is its first is closed.
// Every room is checked as floorProblem checks it; what was left out or may
// be missing is said in `notes`.
DrawingFloors floorsOfDrawing(const DxfDrawing& source, const DrawingLayers& layers);
inline DrawingFloors floorsOfDrawing(const DxfDrawing& drawing, const std::string& layer) {
    DrawingLayers layers;
    if (!layer.empty()) layers.rooms.push_back(layer);
    return floorsOfDrawing(drawing, layers);
}

// Whether the layer is the one named, or begins as a name ending in *
// does, in any case.
bool layerMatches(const std::string& layer, const std::string& name);

}  // namespace sensor_layout
