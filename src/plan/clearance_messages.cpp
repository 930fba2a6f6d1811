#include "clearance_messages.h"

#include <cmath>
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

// The largest clearance a room allows, told in five digits, rounded down
// so that the figure works. The limit is found a hair short of the true one
// (spots are sought a hair beyond a clearance), and a layout meets a
// clearance at its limit to within 4e-7 of it: a nudge up of 1e-8 first
// tells half a corridor's width as it is.
double toldDown(double most) {
    const double nudged = most * (1 + 1e-8);
    if (!(nudged > 0) || std::isinf(nudged)) return most;
    double up = 1.0;
    double down = 1.0;
    while (nudged * up < 1e4) up *= 10;
    while (nudged / down >= 1e5) down *= 10;
    return up > 1 ? std::floor(nudged * up) / up : std::floor(nudged / down) * down;
}

}  // namespace

std::string clearanceShortfall(const std::string& which, const FloorLayout& planned, float clearance,
                               double radius, int units, std::optional<double> mostClearance) {
    std::string unit = unitName(units);
    if (!unit.empty()) unit.insert(0, 1, ' ');
    const std::string point = joined(
        {"(", shortestDoubleText(planned.outOfReach.x), ", ", shortestDoubleText(planned.outOfReach.y), ")"});
    if (planned.shortfall == FloorShortfall::Uncertified) {
        const double farthest = planned.coverage.farthest;
        return joined({"no plan for the room ", which, ": the layout found leaves the point ", point,
                       !std::isfinite(farthest) ? " seen by no sensor"
                                                : joined({" ", shortestDoubleText(farthest), unit,
                                                          " from the nearest sensor that sees it"}),
                       ", beyond their reach of ", shortestDoubleText(radius), unit,
                       " (half of RANGE), and sensors added there did not close the gap"});
    }
    const std::string kept = shortestText(clearance) + unit;
    if (mostClearance) {
        const std::string allowed = shortestText(static_cast<float>(toldDown(*mostClearance))) + unit;
        constexpr std::string_view kNowhere =
            " from every wall and column: no spot of the room is that far from them, the farthest being ";
        return joined({"no layout covers the room ", which, " with sensors ", kept, kNowhere, allowed,
                       "; a --wall-clearance of at most ", allowed,
                       " is needed (a larger RANGE cannot help)"});
    }
    // Out of view of every clear spot near it, when walls block the view.
    if (planned.shortfall == FloorShortfall::OutOfReach && planned.sight != SightRule::None) {
        return joined({"no layout covers the room ", which, " with sensors ", kept,
                       " from every wall and column: of the spots that far from them within ",
                       shortestDoubleText(radius), unit, " (half of RANGE) of the point ", point,
                       ", none tried sees it; a smaller --wall-clearance or a larger RANGE is needed"});
    }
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
