// A floor's rooms as a drawing gives them (names, where in the file, each
// room's floor) and the drawing's unit: what the floor readers make, the
// layouts plan and the floor writers write.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "floor_coverage.h"
#include "geographic_plane.h"

namespace sensor_layout {

struct DrawingRoom {
    std::string name;   // the text inside it, else "room N" in the drawing's order
    std::string where;  // "handle 2F", or "line 120" when the drawing gives no handles
    Floor floor;
    // The name of the room this one lies in (and is a hole of), "" for none.
    std::string within;
    // A floor given in longitude and latitude is planned in a local plane;
    // this is the room as the file gave it, for writing it back so.
    Floor drawn;
    // Where sensors may stand, when a wall is an arc: `floor` lays the
    // arc's straight walls just beyond it, so that covering `floor` covers
    // the real room; this floor lays them just within it, so that a sensor
    // standing on it is on the real floor and its clearance is from the
    // real wall. Empty (no outline) when the walls are straight: `floor`.
    Floor ground;
    // The levels of the building it lies on, as an indoor map names them;
    // none for a drawing.
    std::vector<std::string> levels;
    // The room's number as an indoor map gives it (its `ref`), "" for none.
    std::string ref;
    // The level it is planned on when each level of a map is planned as a
    // floor of its own (a room on two levels is then planned on each), its
    // rooms together in the order of the levels; "" else.
    std::string level;
};

// A text of the drawing as it shows it: its lines (the first at its
// anchor, the next below), the height of its capitals, its direction in
// degrees counter-clockwise, and where the anchor lies on it: horizontally
// 0 at its start, 1 its middle, 2 its end; vertically 0 on the first line's
// baseline, 1 at the last line's bottom, 2 the middle, 3 the top.
struct DrawnText {
    std::vector<std::string> lines;
    Point anchor;
    double height = 0.0;
    double rotation = 0.0;
    int horizontal = 0;
    int vertical = 0;
};

struct DrawingFloors {
    std::string layer;  // as the drawing spells it
    int units = 0;      // $INSUNITS
    // The plane a floor given in longitude and latitude is planned in (its
    // unit the metre); none for a drawing in a plane's coordinates.
    std::optional<GeographicPlane> geographic;
    std::vector<DrawingRoom> rooms;
    // What everything the drawing holds reaches, the rooms' walls and the
    // architect's dimensions and notes alike: where a plan's own notes may
    // go without covering it. Empty (left above right) when only the rooms
    // are known, as of a GeoJSON floor.
    Box drawn;
    // Whether a room or column has an arc for a wall, drawn as short
    // straight walls.
    bool arcs = false;
    // Every layer of a drawing that holds closed outlines, and every one
    // that holds texts, each with how many, in the order they first appear:
    // the choices of the rooms', columns' and names' layers. Given even when
    // the drawing cannot be planned as asked.
    std::vector<std::pair<std::string, std::size_t>> outlineLayers;
    std::vector<std::pair<std::string, std::size_t>> textLayers;
    // An indoor map's levels, lowest first, each with its name (the venue's,
    // "" for none) and its rooms: the choices of a level. Given even when
    // the map cannot be planned as asked.
    struct Level {
        std::string level;
        std::string name;
        std::size_t rooms = 0;
    };
    std::vector<Level> levels;
    // What the reader left out, or found that may belong to the rooms, a
    // sentence each, for the user to know.
    std::vector<std::string> notes;
    // The drawing's own linework to draw behind the rooms (open paths, a
    // closed one repeating its first point), when asked for; none else.
    std::vector<Polygon> background;
    std::vector<DrawnText> backgroundTexts;
    // Why the drawing's rooms cannot be planned; "" when they can.
    std::string problem;
    // The design rule the floor is planned to, as the legends name it; ""
    // for none.
    std::string rule;
};

}  // namespace sensor_layout
