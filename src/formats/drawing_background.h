// The architect's drawing behind a plan: the linework of a DXF's layers
// (lines, arcs, circles, polylines, hatches' outlines; blocks expanded) and
// its texts, as
// open paths in the drawing's coordinates, for a sheet to draw in grey under
// the rooms and sensors, so that an installer sees the walls, doors and
// furniture the sensors go between.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dxf_reader.h"
#include "floor_rooms.h"
#include "geometry.h"

namespace sensor_layout {

// The most straight pieces of background a sheet draws: beyond, the rest
// is left out with a note, as a drawing that detailed is unreadable at a
// sheet's scale anyway.
inline constexpr std::size_t kMostBackgroundPieces = 500000;

struct DrawingBackground {
    std::vector<Polygon> paths;    // each an open run of points; a closed one repeats its first
    std::vector<DrawnText> texts;  // its texts with words, as it shows them
    std::size_t left = 0;          // pieces past kMostBackgroundPieces, not drawn
};

// The drawing's linework on the layers named (any case, a trailing * for
// every layer it begins), or on every layer when `layers` holds "all".
DrawingBackground drawingBackground(const DxfDrawing& source, const std::vector<std::string>& layers);

}  // namespace sensor_layout
