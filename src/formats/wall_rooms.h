// The rooms of a drawing that draws walls and no room outlines, as most
// architects' drawings are saved: the faces the walls' lines, arcs and
// polylines enclose, with doors and windows closed where they stand and
// the bands between a wall's two faces left out as wall, each named by the
// text inside it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dxf_reader.h"
#include "floor_rooms.h"

namespace sensor_layout {

// The width a door opening may have by default, in metres: wall ends this
// near each other, facing, are one wall with a door in it.
inline constexpr double kDoorWidthMetres = 1.2;

// The most straight pieces of wall rooms are found among (an arc is many):
// every piece is compared with those its box meets, and every loose end
// with every other, and a floor plan's walls are far fewer.
inline constexpr std::size_t kMostWallPieces = 30000;

struct WallLayers {
    // The walls' layers, in any case; empty: layers named as walls' are
    // (A-WALL, Wand, Mauer, MUR...), else every layer that draws lines.
    std::vector<std::string> walls;
    std::vector<std::string> columns;  // closed outlines there are columns
    std::vector<std::string> names;    // texts there name rooms; empty: any layer's
    double doorWidth = 0.0;            // in the drawing's unit; 0: kDoorWidthMetres
    int units = 0;                     // the drawing's unit, as $INSUNITS numbers it
};

// The rooms the walls of `drawn` (its blocks expanded) enclose, with
// `layer` saying which layers they were found from and `notes` what was
// left out; `problem` when no wall encloses a room.
DrawingFloors roomsFromWalls(const DxfDrawing& drawn, const WallLayers& layers);

// Whether a layer's name says it holds walls, doors or windows, columns.
bool wallsLayerName(const std::string& layer);
bool openingName(const std::string& name);
bool columnsLayerName(const std::string& layer);
bool furnitureLayerName(const std::string& layer);

// Whether a text is no room's name: a number or an area alone ("60 m2",
// "4.5", "12,5 m²").
bool onlyFigures(const std::string& text);

}  // namespace sensor_layout
