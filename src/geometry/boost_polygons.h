// The kernel's rings as Boost.Geometry's polygons, for the files that cut,
// join or notch floors with it: its headers included as this project
// builds them, the models it uses, and the conversions both ways.
#pragma once

// GCC finds Boost's rescaling factor maybe unset once it is inlined
// (it is set on every path that reads it).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Boost's own headers still include some it has deprecated; they say so
// on every build unless told this is known.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "floor_coverage.h"
#include "floor_validation.h"

namespace sensor_layout::boost_polygons {

namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint, false, false>;  // counter-clockwise, not closed
using BgRegions = bg::model::multi_polygon<BgPolygon>;

inline BgPolygon::ring_type ringOf(const Polygon& ring) {
    BgPolygon::ring_type out;
    out.reserve(ring.size());
    for (const Point p : ring) out.emplace_back(p.x, p.y);
    return out;
}

inline Polygon polygonOf(const BgPolygon::ring_type& ring) {
    Polygon out;
    out.reserve(ring.size());
    for (const BgPoint& p : ring) out.push_back({p.x(), p.y()});
    return out;
}

// The floor (its rings without repeated corners) as one polygon, its
// columns the holes, each ring turned the way Boost takes it.
inline BgPolygon polygonOfFloor(const Floor& floor) {
    BgPolygon polygon;
    polygon.outer() = ringOf(withoutRepeats(floor.outline));
    for (const Polygon& column : floor.columns) polygon.inners().push_back(ringOf(withoutRepeats(column)));
    bg::correct(polygon);
    return polygon;
}

}  // namespace sensor_layout::boost_polygons
