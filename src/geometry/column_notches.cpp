#include "column_notches.h"

#include <algorithm>
#include <cmath>
#include <exception>

// First: it sets how Boost is built here.
#include "boost_polygons.h"

#include <boost/geometry/algorithms/difference.hpp>

namespace sensor_layout {
namespace {

using boost_polygons::BgRegions;
using boost_polygons::polygonOf;
using boost_polygons::polygonOfFloor;
namespace bg = boost::geometry;

}  // namespace

NotchedFloor withColumnsInWalls(const Floor& floor) {
    NotchedFloor result;
    result.floor.outline = floor.outline;
    const Polygon outline = withoutRepeats(floor.outline);
    std::vector<std::size_t> meeting;
    for (std::size_t c = 0; c < floor.columns.size(); ++c) {
        const Polygon column = withoutRepeats(floor.columns[c]);
        if (column.size() >= 3 && outline.size() >= 3 && ringsMeet(column, outline)) {
            meeting.push_back(c);
        } else {
            result.floor.columns.push_back(floor.columns[c]);
        }
    }
    if (meeting.empty()) return result;
    Polygon notched = outline;
    for (const std::size_t c : meeting) {
        BgRegions left;
        try {
            bg::difference(polygonOfFloor({notched, {}}), polygonOfFloor({floor.columns[c], {}}), left);
        } catch (const std::exception&) {
            left.clear();
        }
        // One piece of floor with no hole: the column stood in the wall.
        if (left.size() != 1 || !left.front().inners().empty() || left.front().outer().size() < 3) {
            result.apart.push_back(c);
            result.floor.columns.push_back(floor.columns[c]);
            continue;
        }
        notched = polygonOf(left.front().outer());
        ++result.notched;
    }
    // Counter-clockwise, as the outline's way round is kept by the rest.
    if ((signedArea(notched) < 0) != (signedArea(outline) < 0)) std::reverse(notched.begin(), notched.end());
    result.floor.outline = notched;
    return result;
}

}  // namespace sensor_layout
