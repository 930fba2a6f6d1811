#include "column_notches.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "floor_validation.h"

// GCC finds Boost's rescaling factor maybe unset once it is inlined here
// (it is set on every path that reads it).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Boost's own headers still include some it has deprecated; they say so
// on every build unless told this is known.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace sensor_layout {
namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, false>;  // counter-clockwise, not closed
using BgRegions = bg::model::multi_polygon<BgPolygon>;

BgPolygon toBoost(const Polygon& ring) {
    BgPolygon polygon;
    for (const Point p : ring) polygon.outer().emplace_back(p.x, p.y);
    bg::correct(polygon);
    return polygon;
}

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
            bg::difference(toBoost(notched), toBoost(withoutRepeats(floor.columns[c])), left);
        } catch (const std::exception&) {
            left.clear();
        }
        // One piece of floor with no hole: the column stood in the wall.
        if (left.size() != 1 || !left.front().inners().empty() || left.front().outer().size() < 3) {
            result.apart.push_back(c);
            result.floor.columns.push_back(floor.columns[c]);
            continue;
        }
        notched.clear();
        for (const BgPoint& p : left.front().outer()) notched.push_back({p.x(), p.y()});
        ++result.notched;
    }
    // Counter-clockwise, as the outline's way round is kept by the rest.
    if ((signedArea(notched) < 0) != (signedArea(outline) < 0)) std::reverse(notched.begin(), notched.end());
    result.floor.outline = notched;
    return result;
}

}  // namespace sensor_layout
