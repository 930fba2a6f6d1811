// The result block: totals, spacing and every position along both sides.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "layout.h"
#include "output.h"
#include "progress.h"

namespace sensor_layout {

// The line under the title and at the head of the result block.
inline constexpr std::string_view kRuleLine =
    "____________________________________________________________________";

// Which position lines were written, and how many positions each held; a
// side whose list would never end is left out rather than looping for ever.
struct ReportOutcome {
    bool lengthListed = true;
    bool breadthListed = true;
    std::uint64_t lengthPositions = 0;
    std::uint64_t breadthPositions = 0;
};

// Writes the result block to `out`, ending every line with a flush. Stops
// listing positions as soon as `out` has failed.
ReportOutcome writeReport(OutputBuffer& out, const RoomLayout& layout, ListProgress* progress = nullptr);

}  // namespace sensor_layout
