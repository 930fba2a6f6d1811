/*
 * Splits the floor's rooms into runs of equal level and makes a sheet of each, copying the floor's
 * shared settings into it. One pass fills rooms and layouts side by side, so `layouts` must be at
 * least as long as the rooms.
 */
#include "level_sheets.h"

#include <algorithm>

namespace sensor_layout {

bool plannedByLevel(const DrawingFloors& floors) {
    return std::any_of(floors.rooms.begin(), floors.rooms.end(),
                       [](const DrawingRoom& room) { return !room.level.empty(); });
}

std::vector<LevelSheet> levelSheets(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts) {
    std::vector<LevelSheet> sheets;
    std::uint64_t sensors = 0;
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        const std::string& level = floors.rooms[r].level;
        // The empty test comes first because back() needs a sheet; each new sheet gets a room
        // below at once, so rooms.back() exists too. Levels 0, 0, 1 give two sheets.
        if (sheets.empty() || sheets.back().floors.rooms.back().level != level) {
            LevelSheet sheet;
            sheet.floors.layer = floors.layer;
            sheet.floors.units = floors.units;
            sheet.floors.geographic = floors.geographic;
            sheet.floors.arcs = floors.arcs;
            sheet.floors.background = floors.background;
            sheet.floors.backgroundTexts = floors.backgroundTexts;
            sheet.floors.rule = floors.rule;
            const auto named =
                std::find_if(floors.levels.begin(), floors.levels.end(),
                             [&](const DrawingFloors::Level& each) { return each.level == level; });
            sheet.heading = "Level " + level +
                            (named != floors.levels.end() && !named->name.empty() ? " " + named->name : "");
            // Taken before this room's sensors are added: levels of 3, 5 and 2 sensors get 0, 3
            // and 8.
            sheet.labelsBefore = sensors;
            sheets.push_back(std::move(sheet));
        }
        sheets.back().floors.rooms.push_back(floors.rooms[r]);
        sheets.back().layouts.push_back(layouts[r]);
        sensors += layouts[r].sensors.size();
    }
    return sheets;
}

}  // namespace sensor_layout
