// A map planned a level a floor, drawn a level a sheet: each level's rooms
// and layouts as a floor of their own, named for the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "floor_plan.h"
#include "floor_rooms.h"

namespace sensor_layout {

struct LevelSheet {
    DrawingFloors floors;  // the level's rooms, with the floor's unit and plane
    std::vector<FloorLayout> layouts;
    std::string heading;             // "Level 0 Ground", as the map names it
    std::uint64_t labelsBefore = 0;  // the sensors of the levels before
};

// Whether the floor's rooms are a map's levels, each room given its own.
bool plannedByLevel(const DrawingFloors& floors);

// The floor's levels, in its rooms' order (a level's rooms together, as
// the reader gives them), `layouts` holding each room's.
std::vector<LevelSheet> levelSheets(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts);

}  // namespace sensor_layout
