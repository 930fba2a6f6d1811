// The coverage check against CGAL, the computational geometry library, as an
// independent reference: a Delaunay triangulation with exact predicates, its
// Voronoi vertices and the points where bisectors cross the walls, each
// asked for its nearest sensor. Grids, where four sensors share a circle,
// are the hard case for any triangulation; CGAL's exact predicates decide
// them without error.
#include <gtest/gtest.h>

#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_with_holes_2.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <numbers>
#include <tuple>
#include <vector>

#include "fewest_search.h"
#include "floor_coverage.h"
#include "floor_overlap.h"
#include "rectangle_plan.h"
#include "turned_polygon.h"
#include "unit_sequence.h"
#include "voronoi_cells.h"

namespace sensor_layout {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Triangulation = CGAL::Delaunay_triangulation_2<Kernel>;
using CgalPoint = Kernel::Point_2;
using Exact = CGAL::Exact_predicates_exact_constructions_kernel;
using ExactPolygon = CGAL::Polygon_2<Exact>;

// The polygon in exact arithmetic, anticlockwise, as CGAL's Boolean
// operations take it.
ExactPolygon exactPolygon(const Polygon& polygon) {
    ExactPolygon result;
    for (const Point p : polygon) result.push_back(Exact::Point_2(p.x, p.y));
    if (result.is_clockwise_oriented()) result.reverse_orientation();
    return result;
}

// Floors of any outline, to clip and to lay rooms over: an L, a U and a T.
const std::vector<Polygon> kOutlineFloors = {
    {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}},
    {{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}},
    {{0, 4}, {4, 4}, {4, 0}, {7, 0}, {7, 4}, {11, 4}, {11, 7}, {0, 7}},
};

// The farthest point of the floor from its nearest sensor: the largest of the
// nearest distances at the candidates where it can be, the floor's corners,
// the Voronoi vertices on the floor (by CGAL's own point-in-polygon test)
// and every crossing of a Delaunay edge's bisector with a wall or a
// column's edge (every Voronoi edge lies on one of these bisectors; extra
// points do no harm, each is judged by its true nearest sensor).
double cgalFloorFarthest(const std::vector<Point>& sensors, const Floor& floor) {
    using CgalPolygon = CGAL::Polygon_2<Kernel>;
    const auto toCgal = [](const Polygon& polygon) {
        CgalPolygon result;
        for (const Point p : polygon) result.push_back(CgalPoint(p.x, p.y));
        return result;
    };
    const CgalPolygon outline = toCgal(floor.outline);
    std::vector<CgalPolygon> columns;
    for (const Polygon& column : floor.columns) columns.push_back(toCgal(column));
    const auto onTheFloor = [&](const CgalPoint& p) {
        if (outline.bounded_side(p) == CGAL::ON_UNBOUNDED_SIDE) return false;
        return std::none_of(columns.begin(), columns.end(), [&](const CgalPolygon& column) {
            return column.bounded_side(p) == CGAL::ON_BOUNDED_SIDE;
        });
    };
    std::vector<CgalPoint> points;
    points.reserve(sensors.size());
    for (const Point p : sensors) points.emplace_back(p.x, p.y);
    Triangulation triangulation(points.begin(), points.end());
    std::vector<CgalPoint> candidates;
    std::vector<std::pair<Point, Point>> walls;
    std::vector<const Polygon*> rings{&floor.outline};
    for (const Polygon& column : floor.columns) rings.push_back(&column);
    for (const Polygon* ring : rings) {
        for (std::size_t i = 0; i < ring->size(); ++i) {
            candidates.emplace_back((*ring)[i].x, (*ring)[i].y);
            walls.emplace_back((*ring)[i], (*ring)[(i + 1) % ring->size()]);
        }
    }
    for (auto face = triangulation.finite_faces_begin(); face != triangulation.finite_faces_end(); ++face) {
        const CgalPoint centre = triangulation.circumcenter(face);
        if (onTheFloor(centre)) candidates.push_back(centre);
    }
    for (auto edge = triangulation.finite_edges_begin(); edge != triangulation.finite_edges_end(); ++edge) {
        const CgalPoint p = edge->first->vertex(Triangulation::cw(edge->second))->point();
        const CgalPoint q = edge->first->vertex(Triangulation::ccw(edge->second))->point();
        const double dx = q.x() - p.x();
        const double dy = q.y() - p.y();
        const double mx = (p.x() + q.x()) / 2;
        const double my = (p.y() + q.y()) / 2;
        for (const auto& [a, b] : walls) {
            // a + t (b - a) on the bisector: (x - mx) dx + (y - my) dy = 0.
            const double along = (b.x - a.x) * dx + (b.y - a.y) * dy;
            if (along == 0) continue;
            const double t = -((a.x - mx) * dx + (a.y - my) * dy) / along;
            if (t >= 0 && t <= 1) candidates.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
    }
    double farthest = 0.0;
    for (const CgalPoint& candidate : candidates) {
        const CgalPoint nearest = triangulation.nearest_vertex(candidate)->point();
        farthest = std::max(farthest, std::sqrt(CGAL::squared_distance(candidate, nearest)));
    }
    return farthest;
}

double cgalFarthest(const std::vector<Point>& sensors, double length, double breadth) {
    return cgalFloorFarthest(sensors, {{{0, 0}, {length, 0}, {length, breadth}, {0, breadth}}, {}});
}

double cellsFarthest(const std::vector<Point>& sensors, double length, double breadth) {
    return cellCoverage(sensors, length, breadth, 1.0).farthest;
}

std::vector<Point> grid(int nx, int ny, double length, double breadth) {
    std::vector<Point> sensors;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) sensors.push_back({(i + 0.5) * length / nx, (j + 0.5) * breadth / ny});
    }
    return sensors;
}

TEST(CgalReference, GridsWithFourSensorsOnEveryCircle) {
    for (const auto& [nx, ny, length, breadth] :
         {std::tuple{2, 2, 1.0, 1.0}, std::tuple{5, 5, 10.0, 10.0}, std::tuple{7, 4, 2.0, 1.5},
          std::tuple{30, 20, 30.0, 20.0}, std::tuple{1, 9, 3.0, 17.0}}) {
        const std::vector<Point> sensors = grid(nx, ny, length, breadth);
        EXPECT_NEAR(cellsFarthest(sensors, length, breadth), cgalFarthest(sensors, length, breadth), 1e-12)
            << nx << " x " << ny;
    }
}

TEST(CgalReference, ScatteredLinedUpAndRepeatedSensors) {
    UnitSequence next(2024);
    for (int layout = 0; layout < 40; ++layout) {
        const double length = 1 + 20 * next();
        const double breadth = 1 + 20 * next();
        std::vector<Point> sensors;
        const int count = 1 + layout * 7;
        sensors.reserve(static_cast<std::size_t>(count) + 1);
        for (int i = 0; i < count; ++i) sensors.push_back({length * next(), breadth * next()});
        if (layout % 5 == 1) sensors.push_back(sensors.front());  // a sensor twice
        EXPECT_NEAR(cellsFarthest(sensors, length, breadth), cgalFarthest(sensors, length, breadth), 1e-9)
            << "layout " << layout;
    }
    const std::vector<Point> line = {{0.5, 1.0}, {1.5, 1.0}, {2.0, 1.0}, {3.9, 1.0}};
    EXPECT_NEAR(cellsFarthest(line, 4, 2), cgalFarthest(line, 4, 2), 1e-12);
}

TEST(CgalReference, FloorsOfAnyOutlineWithColumns) {
    const Polygon rectangle = {{0, 0}, {11, 0}, {11, 4}, {0, 4}};
    const std::vector<std::tuple<const char*, Floor, double>> floors = {
        {"L", {{{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}}, {}}, 1e-9},
        {"U", {{{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}}, {}}, 1e-9},
        {"T", {{{0, 4}, {4, 4}, {4, 0}, {7, 0}, {7, 4}, {11, 4}, {11, 7}, {0, 7}}, {}}, 1e-9},
        {"ring round a core",
         {{{0, 0}, {10, 0}, {10, 8}, {0, 8}},
          {{{3, 2.5}, {7, 2.5}, {7, 5.5}, {3, 5.5}}, {{8, 6}, {9, 7}, {8, 7.5}}}},
         1e-9},
        {"a rectangle turned and far away",
         {turnedPolygon(rectangle, 0.4, {512345.678, 7034567.25}), {}},
         1e-6},
    };
    UnitSequence next(77);
    for (const auto& [name, floor, tolerance] : floors) {
        double left = floor.outline[0].x, right = left, bottom = floor.outline[0].y, top = bottom;
        for (const Point p : floor.outline) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        for (const int count : {1, 3, 9, 30, 80}) {
            std::vector<Point> sensors;
            while (sensors.size() < static_cast<std::size_t>(count)) {
                const Point p{left + (right - left) * next(), bottom + (top - bottom) * next()};
                if (onFloor(p, floor, 0.0)) sensors.push_back(p);
            }
            EXPECT_NEAR(floorCoverage(floor, sensors, 1.0).farthest, cgalFloorFarthest(sensors, floor),
                        tolerance)
                << name << ", " << count << " sensors";
        }
    }
}

// The area the floor's clipping keeps, against CGAL's Boolean set
// operations in exact arithmetic: L, U and T floors cut by convex polygons
// that split them into pieces, touch their walls or hold them whole.
TEST(CgalReference, ClippingKeepsTheAreaOfCgalsIntersection) {
    const std::vector<Polygon>& floors = kOutlineFloors;
    UnitSequence next(99);
    for (const Polygon& floor : floors) {
        for (int trial = 0; trial < 60; ++trial) {
            // A convex polygon: points on a circle, in turning order.
            const Point centre{-1 + 14 * next(), -1 + 9 * next()};
            const double radius = 0.5 + 6 * next();
            const int corners = 3 + static_cast<int>(next() * 6);
            std::vector<double> angles(static_cast<std::size_t>(corners));
            for (double& angle : angles) angle = 2 * std::numbers::pi * next();
            std::sort(angles.begin(), angles.end());
            Polygon clip;
            clip.reserve(angles.size());
            for (const double angle : angles) {
                clip.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
            }
            if (std::fabs(signedArea(clip)) < 1e-6) continue;
            std::list<CGAL::Polygon_with_holes_2<Exact>> pieces;
            CGAL::intersection(exactPolygon(floor), exactPolygon(clip), std::back_inserter(pieces));
            double expected = 0.0;
            for (const auto& piece : pieces) expected += CGAL::to_double(piece.outer_boundary().area());
            EXPECT_NEAR(std::fabs(signedArea(clippedToConvex(floor, clip))), expected, 1e-9)
                << "trial " << trial << ", " << pieces.size() << " pieces";
        }
    }
}

// Rooms over each other against CGAL's exact intersection: rooms whose
// shared floor has no area never overlap, and rooms that do not overlap
// share no more than a band of the slack along their walls.
TEST(CgalReference, RoomsOverEachOtherShareFloorByCgalsIntersection) {
    const auto perimeter = [](const Polygon& ring) {
        double length = 0;
        for (std::size_t i = 0; i < ring.size(); ++i)
            length += distance(ring[i], ring[(i + 1) % ring.size()]);
        return length;
    };
    const std::vector<Polygon>& floors = kOutlineFloors;
    UnitSequence next(7);
    int over = 0;
    int beside = 0;
    for (const Polygon& floor : floors) {
        for (int trial = 0; trial < 300; ++trial) {
            Polygon other;
            if (trial % 3 == 0) {
                // A box on the floor's own lattice: beside it, along a wall
                // or across it.
                const double left = std::round(-2 + 14 * next());
                const double bottom = std::round(-2 + 10 * next());
                other = {{left, bottom},
                         {left + 1 + std::round(4 * next()), bottom},
                         {left + 1 + std::round(4 * next()), bottom + 1 + std::round(3 * next())},
                         {left, bottom + 1 + std::round(3 * next())}};
                other[2].x = other[1].x;
                other[3].y = other[2].y;
            } else {
                const Point centre{-1 + 14 * next(), -1 + 9 * next()};
                const double radius = 0.3 + 4 * next();
                const int corners = 3 + static_cast<int>(next() * 6);
                std::vector<double> angles(static_cast<std::size_t>(corners));
                for (double& angle : angles) angle = 2 * std::numbers::pi * next();
                std::sort(angles.begin(), angles.end());
                for (const double angle : angles)
                    other.push_back(
                        {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
                if (std::fabs(signedArea(other)) < 1e-3) continue;
            }
            std::list<CGAL::Polygon_with_holes_2<Exact>> pieces;
            CGAL::intersection(exactPolygon(floor), exactPolygon(other), std::back_inserter(pieces));
            Exact::FT shared = 0;
            for (const auto& piece : pieces) {
                shared += piece.outer_boundary().area();
                for (auto hole = piece.holes_begin(); hole != piece.holes_end(); ++hole)
                    shared += hole->area();
            }
            const double slack = 0.05;
            const bool overlaps = floorsOverlap({floor, {}}, {other, {}}, slack);
            if (shared == 0) {
                EXPECT_FALSE(overlaps) << "trial " << trial;
            }
            if (!overlaps) {
                EXPECT_LE(CGAL::to_double(shared), slack * (perimeter(floor) + perimeter(other)))
                    << "trial " << trial;
            }
            (overlaps ? over : beside) += 1;
        }
    }
    // Both kinds are tried.
    EXPECT_GT(over, 100);
    EXPECT_GT(beside, 100);
}

TEST(CgalReference, FewestLayoutsCoverByCgalsCountToo) {
    const float rooms[][3] = {{3, 10, 10}, {2, 10, 6}, {2, 30, 8}, {1.2f, 7.5f, 4}, {2, 40, 1.5f}};
    for (const auto& room : rooms) {
        PlanInput input;
        input.range = room[0];
        input.length = room[1];
        input.breadth = room[2];
        input.layout = PlanLayout::Fewest;
        const PlanOutcome outcome = makePlan(input);
        ASSERT_EQ(outcome.error, "");
        std::vector<Point> sensors;
        forEachSensor(outcome.plan, [&sensors](float x, float y) {
            sensors.push_back({static_cast<double>(x), static_cast<double>(y)});
            return true;
        });
        const double farthest =
            cgalFarthest(sensors, static_cast<double>(room[1]), static_cast<double>(room[2]));
        EXPECT_LE(farthest, static_cast<double>(room[0]) / 2) << room[0] << " " << room[1] << " " << room[2];
        EXPECT_NEAR(farthest, outcome.plan.coverage.farthest, 1e-12);
    }
}

}  // namespace
}  // namespace sensor_layout
