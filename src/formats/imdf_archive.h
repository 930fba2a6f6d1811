// An IMDF archive (a .imdf or .zip of the venue's GeoJSON files) read as
// its floor: the units are the rooms, and the levels, as the archive's
// level.geojson names them, are planned by ordinal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "imdf_levels.h"

namespace sensor_layout {

struct ImdfArchive {
    std::string units;  // the text of its unit.geojson
    std::vector<ImdfLevel> levels;
    // What the reader found, a sentence each ("levels are named by ...").
    std::vector<std::string> notes;
    // Why the archive gives no units, "" when it does.
    std::string problem;
};

// The archive's units and levels; no file of it unpacks to more than
// `most` bytes.
ImdfArchive readImdfArchive(std::string_view bytes, std::size_t most);

}  // namespace sensor_layout
