// What the browser page makes of a floor plan drawing dropped on it: the
// drawing read as `sensor-plan --floor` reads it, with the options typed
// into the page's fields; then each room planned in turn, and the whole
// floor written as the program writes it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "floor_job.h"
#include "floor_plan.h"
#include "plan_format.h"
#include "plan_request.h"

namespace sensor_layout {

// The page's floor fields as typed; "" (or none) where not given.
struct PageFloorFields {
    std::string range;  // may carry a unit: "7.5m"
    std::string layout = "fewest";
    std::string effort;
    std::string wallClearance;
    std::string blockedBy;
    std::string layer;
    std::vector<std::string> columnsLayers;
    std::vector<std::string> namesLayers;
    std::string level;               // an indoor map's level
    std::vector<std::string> where;  // KEY=VALUE each
    std::string units;
    std::string labelPrefix;
    std::vector<std::string> wallsLayers;  // where rooms are found from walls
    std::string doorWidth;                 // may carry a unit: "1.2m"
    std::string background;                // "all" to draw the drawing behind the plan
    std::string dimensions;                // "yes" to dimension each sensor to its walls
    std::string overlaps;                  // "merge" to plan rooms over each other as one
};

struct PageFloor {
    PlanRequest request;
    // The drawing as read, before RANGE; what it was read from and how.
    FloorJob read;
    std::string readKey;
    FloorJob job;
    // Whether RANGE is yet to be typed: the drawing is read, not planned.
    bool noRange = false;
    std::vector<FloorLayout> layouts;  // each room's planned so far, in the drawing's order
    // Every place a sensor has stood, by where the picture drew it: a
    // sensor the page gives back where it was drawn (left alone, or put
    // back by an undo) stands exactly where it stood, which the picture's
    // coordinates turned back could miss by a rounding.
    std::map<std::pair<double, double>, Point> drawnAt;
    // sensor-plan's message ("sensor-plan: ...\n") when it would refuse the
    // drawing or a room; then nothing more is planned.
    std::string problem;
};

// The drawing `text`, from a file named `fileName`, read for planning.
// The same drawing read the same way as `previous` is not read again.
PageFloor pageFloor(const PageFloorFields& fields, const std::string& fileName, const std::string& text,
                    const PageFloor* previous = nullptr);

// What the page shows of the drawing before planning, as JSON: the
// problem (if any), the notes, the rooms' names, the layer and unit, and
// the layers that hold outlines and texts, for choosing among them.
std::string pageFloorSummary(const PageFloor& floor);

// Plans the next room; false, with `problem` set, when it has no plan, or
// when there is no room left to plan or no RANGE.
// `searching` hears how many sensors the search tries.
bool planNextRoom(PageFloor& floor, const FloorSearching& searching = {});

// The room's line of the page's table, as JSON: its name, sensors, lower
// bound, farthest point, covered share and status.
std::string pageRoomRow(const PageFloor& floor, std::size_t room);

// A sensor as the page's user places it: where, in the picture's
// coordinates (x from the floor's left edge, y down from its top, as the
// SVG draws it), and its label ("" for a sensor just added).
struct PlacedSensor {
    Point at;
    std::string label;
};

// The room's sensors as the page's user leaves them (dragged, added,
// removed), each put back on the room's floor if dragged past a wall, and
// the layout certified again as --check certifies one: its coverage, the
// floor left out and the sensors it could do without, its bound kept.
// Every room's sensors keep their labels from then on; one added takes
// the next number of the floor. False when the floor is not all planned
// or there is no such room.
bool editRoom(PageFloor& floor, std::size_t room, const std::vector<PlacedSensor>& sensors);

// The whole floor as the file sensor-plan writes in `format`; "" until
// every room is planned.
std::string pageFloorFile(const PageFloor& floor, PlanFormat format);

}  // namespace sensor_layout
