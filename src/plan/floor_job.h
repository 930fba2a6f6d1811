// A floor plan drawing made ready to plan, each room planned, and the whole
// floor written: the steps of `sensor-plan --floor`, apart, so that the
// browser page takes them one at a time with the program's own messages
// and bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "floor_layout.h"
#include "floor_plan.h"
#include "floor_rooms.h"
#include "imdf_levels.h"
#include "output.h"
#include "plan_request.h"

namespace sensor_layout {

struct FloorJob {
    DrawingFloors floors;
    // The request's room input and clearance, in the drawing's unit.
    PlanInput input;
    float clearance = 0.0f;
    // Things placed sensors keep `avoidDistance` from (lights, vents), in
    // the floor's plane; none without --avoid.
    std::vector<Point> avoided;
    float avoidDistance = 0.0f;
    // Whether RANGE was a bare number in a drawing's unit other than the
    // metre, which a message then points out.
    bool bareRange = false;
    // What was left out, or may belong to the rooms, a sentence each (each
    // told as "sensor-plan: note: ...").
    std::vector<std::string> notes;
    // Why the floor cannot be planned, "" when it can (told after the notes
    // found before it); `usage`: whether the
    // message ends with where to find help, as the command line's do.
    std::string problem;
    bool usage = false;
};

// Reads the drawing `text` (DXF or GeoJSON) of the floor named `where` in
// messages, as the request asks: its layers, unit, RANGE and clearance.
// `imdfLevels`: the venue's levels, when the floor is a file of IMDF units
// with its level.geojson beside it.
FloorJob readFloorJob(const PlanRequest& request, const std::string& text, const std::string& where,
                      const std::vector<ImdfLevel>& imdfLevels = {});

// readFloorJob's two steps: the drawing read into rooms, as the request's
// layers and unit say; then RANGE and the clearance taken into the
// drawing's unit, which a floor read again with another RANGE keeps.
FloorJob readFloorDrawing(const PlanRequest& request, const std::string& text, const std::string& where,
                          const std::vector<ImdfLevel>& imdfLevels = {});
void sizeFloorJob(const PlanRequest& request, FloorJob& job, const std::string& where);

// The room's ground, where its sensors may stand, with each of the job's
// things to avoid near it cut out: a polygon of 16 sides round each, its
// sides the avoid distance from it. The room's own ground (or floor) when
// nothing is to be avoided near it.
Floor avoidingGround(const FloorJob& job, const DrawingRoom& room);

// Where a room's sensors may stand, for a plan: the ground round the things
// to avoid when there are any (held in `avoiding`, which must outlive the
// answer), else the room's ground within its arcs, else none (its floor).
const Floor* standingGround(const FloorJob& job, const DrawingRoom& room, Floor& avoiding);

struct RoomOutcome {
    FloorLayout layout;
    // Why the room has no plan, "" when it has one, and the status the run
    // then ends with.
    std::string problem;
    int status = 0;
};

// Plans the room `room` of the job's floor; `searching` hears how many
// sensors the search tries.
RoomOutcome planJobRoom(const FloorJob& job, const PlanRequest& request, std::size_t room,
                        const FloorSearching& searching = {});

// A PDF's sheet, title and date, from the request and the drawing's file.
struct SheetNaming {
    std::string title;  // the file's name, "" for standard input
    std::string date;   // YYYY-MM-DD, or "" for none
};

// Writes the whole floor in the request's format, `layouts` holding each
// room's; false when the output is not what was asked, with why in
// `problem` when given. CSV `toTerminal` shows names' control characters
// escaped. `notes`, when given, hears what the output could not do as
// asked (labels that overlap where the sensors crowd).
bool writeFloorJob(OutputBuffer& out, const FloorJob& job, const std::vector<FloorLayout>& layouts,
                   const PlanRequest& request, const SheetNaming& naming, bool toTerminal,
                   std::string* problem = nullptr, std::vector<std::string>* notes = nullptr);

}  // namespace sensor_layout
