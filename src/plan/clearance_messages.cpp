#include "clearance_messages.h"

#include <initializer_list>
#include <string_view>

#include "drawing_units.h"
#include "plan_text.h"

namespace sensor_layout {
namespace {

// The parts one after another, in one allocation.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const std::string_view part : parts) size += part.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view part : parts) text += part;
    return text;
}

}  // namespace

std::string clearanceShortfall(const std::string& which, const FloorLayout& planned, float clearance,
                               double radius, int units) {
    std::string unit = unitName(units);
    if (!unit.empty()) unit.insert(0, 1, ' ');
    const std::string point = joined(
        {"(", shortestDoubleText(planned.outOfReach.x), ", ", shortestDoubleText(planned.outOfReach.y), ")"});
    const std::string kept = shortestText(clearance) + unit;
    return planned.shortfall == FloorShortfall::OutOfReach
               ? joined({"no layout covers the room ", which, " with sensors ", kept,
                         " from every wall and column: no spot that far from them is within ",
                         shortestDoubleText(radius), unit, " (half of RANGE) of the point ", point,
                         "; a smaller --wall-clearance or a larger RANGE is needed"})
               : joined({"no plan for the room ", which, ": sensors ", kept,
                         " from every wall and column reach the point ", point,
                         " only at the limit of rounding; a slightly smaller --wall-clearance",
                         " or larger RANGE covers it"});
}

}  // namespace sensor_layout
