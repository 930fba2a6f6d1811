#include "floor_union.h"

#include <algorithm>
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
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace sensor_layout {
namespace {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, false>;  // counter-clockwise, not closed
using BgRegions = bg::model::multi_polygon<BgPolygon>;

BgPolygon toBoost(const Floor& floor) {
    BgPolygon polygon;
    for (const Point p : withoutRepeats(floor.outline)) polygon.outer().emplace_back(p.x, p.y);
    for (const Polygon& column : floor.columns) {
        polygon.inners().emplace_back();
        for (const Point p : withoutRepeats(column)) polygon.inners().back().emplace_back(p.x, p.y);
    }
    bg::correct(polygon);
    return polygon;
}

Polygon ringOf(const BgPolygon::ring_type& ring) {
    Polygon corners;
    corners.reserve(ring.size());
    for (const BgPoint& p : ring) corners.push_back({p.x(), p.y()});
    return corners;
}

}  // namespace

std::optional<Floor> floorUnion(const Floor& a, const Floor& b) {
    BgRegions joined;
    try {
        bg::union_(toBoost(a), toBoost(b), joined);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (joined.size() != 1 || joined.front().outer().size() < 3) return std::nullopt;
    Floor floor;
    floor.outline = ringOf(joined.front().outer());
    for (const auto& inner : joined.front().inners()) floor.columns.push_back(ringOf(inner));
    return floor;
}

}  // namespace sensor_layout
