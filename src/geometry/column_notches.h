// Columns drawn into the walls: a column that touches or crosses a room's
// outline is no column standing on the floor but a notch in it, as CAD
// users draw structure over the architect's rooms.
#pragma once

#include <cstddef>
#include <vector>

#include "floor_coverage.h"

namespace sensor_layout {

struct NotchedFloor {
    Floor floor;
    // The columns (by their place in the floor given) that would cut the
    // room apart or leave it with no floor; they are kept as given, for the
    // floor's checks to refuse.
    std::vector<std::size_t> apart;
    std::size_t notched = 0;  // how many became notches
};

// The floor with each column that meets its outline taken out of the
// outline; columns wholly inside stay columns, those wholly outside stay
// for the floor's checks to name.
NotchedFloor withColumnsInWalls(const Floor& floor);

}  // namespace sensor_layout
