/*
 * Cuts the columns that stand in walls out of the rooms' floors, changing the rooms in place and
 * stopping at the first room a column divides. Rooms before that one keep their new floors and
 * notes.
 */
#include "wall_columns.h"

#include "column_notches.h"
#include "quoted_text.h"

namespace sensor_layout {

std::string notchColumnsInWalls(std::vector<DrawingRoom>& rooms,
                                const std::vector<std::vector<std::string>>& columnWhere,
                                std::vector<std::string>& notes) {
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        DrawingRoom& room = rooms[r];
        const NotchedFloor notched = withColumnsInWalls(room.floor);
        // The index found here picks the column's name, so columnWhere[r] must list the columns in
        // the order of room.floor.columns.
        if (!notched.apart.empty()) {
            return "the room " + quotedText(room.name, false) + " (" + room.where + "): the column at " +
                   columnWhere[r][notched.apart.front()] +
                   " crosses the room from wall to wall, cutting it apart: draw each part as a room";
        }
        if (notched.notched == 0) continue;
        room.floor = notched.floor;
        // An empty outline means the room has no ground of its own.
        if (!room.ground.outline.empty()) room.ground = withColumnsInWalls(room.ground).floor;
        notes.push_back(
            (notched.notched == 1 ? std::string("a column") : std::to_string(notched.notched) + " columns") +
            " in the walls of the room " + quotedText(room.name, false) +
            (notched.notched == 1 ? " is" : " are") + " taken out of its floor, a notch each");
    }
    return "";
}

}  // namespace sensor_layout
