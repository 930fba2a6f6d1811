// Columns a drawing sets into its rooms' walls, made notches of the rooms
// for both readers of DXF rooms (from outlines and from walls).
#pragma once

#include <string>
#include <vector>

#include "floor_rooms.h"

namespace sensor_layout {

// Each room's floor (and ground, where it has one) less the columns that
// touch or cross its outline, a note a room that has any; `columnWhere`
// names each room's columns in the drawing ("handle 3B"). Why a room cannot
// be planned (a column across it from wall to wall), "" when all can.
std::string notchColumnsInWalls(std::vector<DrawingRoom>& rooms,
                                const std::vector<std::vector<std::string>>& columnWhere,
                                std::vector<std::string>& notes);

}  // namespace sensor_layout
