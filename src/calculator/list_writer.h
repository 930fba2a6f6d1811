// A side's position list: every position's text, ", "-separated, each with
// the unit after it, at four significant digits.
#pragma once

#include <cstdint>
#include <string_view>

#include "output.h"

namespace sensor_layout {

class ListProgress;

// Writes the list's items (what follows "at ") for the side whose count and
// spacing are given, and returns how many positions were written. Positions
// come from the running sum in closed form, each distinct text formatted
// once and repeated as often as it occurs. Stops once `out` has failed.
std::uint64_t writePositionList(OutputBuffer& out, float count, float spacing, int exponentDigits,
                                std::string_view side, ListProgress* progress);

}  // namespace sensor_layout
