/*
 * Merges two floors through Boost's polygon union, converting them to its regions and back, and
 * yields a floor only when the result is a single piece.
 */
#include "floor_union.h"

#include <algorithm>
#include <exception>

// First: it sets how Boost is built here.
#include "boost_polygons.h"

#include <boost/geometry/algorithms/union.hpp>

namespace sensor_layout {
namespace {

using boost_polygons::BgRegions;
using boost_polygons::polygonOf;
using boost_polygons::polygonOfFloor;
namespace bg = boost::geometry;

}  // namespace

std::optional<Floor> floorUnion(const Floor& a, const Floor& b) {
    BgRegions joined;
    try {
        bg::union_(polygonOfFloor(a), polygonOfFloor(b), joined);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // An empty result, several separate pieces or a degenerate ring gives no floor, since a Floor
    // holds a single outline.
    if (joined.size() != 1 || joined.front().outer().size() < 3) return std::nullopt;
    Floor floor;
    floor.outline = polygonOf(joined.front().outer());
    for (const auto& inner : joined.front().inners()) floor.columns.push_back(polygonOf(inner));
    return floor;
}

}  // namespace sensor_layout
