// Coverage of floors of any outline, with columns, against the rectangle's
// own check and against brute force over a fine lattice of floor points.
#include "floor_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

#include "unit_sequence.h"
#include "voronoi_cells.h"

namespace sensor_layout {
namespace {

using Contains = std::function<bool(Point)>;

// The farthest lattice point of the floor from its nearest sensor, and the
// share of lattice points within reach: never above the true farthest, and
// near the true share.
struct LatticeFigures {
    double farthest = 0.0;
    double coveredShare = 0.0;
};

LatticeFigures onLattice(const std::vector<Point>& sensors, double left, double bottom, double width,
                         double height, const Contains& contains, double radius, int steps) {
    LatticeFigures figures;
    long long points = 0;
    long long covered = 0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const Point p{left + width * i / steps, bottom + height * j / steps};
            if (!contains(p)) continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const Point s : sensors) nearest = std::min(nearest, std::hypot(p.x - s.x, p.y - s.y));
            figures.farthest = std::max(figures.farthest, nearest);
            ++points;
            if (nearest <= radius) ++covered;
        }
    }
    figures.coveredShare = static_cast<double>(covered) / static_cast<double>(points);
    return figures;
}

Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

bool within(Point p, double left, double bottom, double right, double top) {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
}

std::vector<Point> scattered(int count, double left, double bottom, double width, double height,
                             unsigned seed) {
    std::vector<Point> sensors;
    UnitSequence next(seed);
    sensors.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) sensors.push_back({left + width * next(), bottom + height * next()});
    return sensors;
}

TEST(FloorCoverage, ARectangleAsAnOutlineIsTheRectanglesOwnCheck) {
    // Both turning senses, a corner off the origin, and a grid whose cells
    // meet four at a corner.
    const std::vector<Point> grid = {{1.25, 1.5}, {3.75, 1.5}, {1.25, 4.5}, {3.75, 4.5}};
    const std::vector<Point> loose = scattered(13, 0, 0, 5, 6, 7);
    for (const std::vector<Point>& sensors : {grid, loose}) {
        const Coverage expected = cellCoverage(sensors, 5, 6, 1.7);
        Polygon outline = rectangle(0, 0, 5, 6);
        for (int turn = 0; turn < 2; ++turn) {
            const Coverage got = floorCoverage({outline, {}}, sensors, 1.7);
            EXPECT_NEAR(got.farthest, expected.farthest, 1e-12);
            EXPECT_NEAR(got.coveredShare, expected.coveredShare, 1e-12);
            EXPECT_EQ(got.fullyCovered, expected.fullyCovered);
            std::reverse(outline.begin(), outline.end());
        }
    }
}

TEST(FloorCoverage, FarCoordinatesMeasureAsNearOnes) {
    const Point far{512345.678, 7034567.25};
    const std::vector<Point> near = scattered(20, 0, 0, 12, 7, 11);
    std::vector<Point> moved;
    moved.reserve(near.size());
    for (const Point p : near) moved.push_back({p.x + far.x, p.y + far.y});
    const Polygon lNear = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};
    Polygon lFar;
    for (const Point p : lNear) lFar.push_back({p.x + far.x, p.y + far.y});
    const Coverage a = floorCoverage({lNear, {}}, near, 2.0);
    const Coverage b = floorCoverage({lFar, {}}, moved, 2.0);
    EXPECT_NEAR(a.farthest, b.farthest, 1e-8);
    EXPECT_NEAR(a.coveredShare, b.coveredShare, 1e-8);
    EXPECT_NEAR(b.farthestPoint.x - far.x, a.farthestPoint.x, 1e-8);
    EXPECT_NEAR(b.farthestPoint.y - far.y, a.farthestPoint.y, 1e-8);
}

struct FloorCase {
    const char* name;
    Floor floor;
    Contains contains;
    double left, bottom, width, height;
};

std::vector<FloorCase> floors() {
    return {
        {"L",
         {{{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}}, {}},
         [](Point p) { return within(p, 0, 0, 12, 3) || within(p, 0, 0, 5, 7); },
         0,
         0,
         12,
         7},
        {"U",
         {{{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}}, {}},
         [](Point p) { return within(p, 0, 0, 9, 2) || within(p, 0, 0, 3, 6) || within(p, 6, 0, 9, 6); },
         0,
         0,
         9,
         6},
        {"ring round a core",
         {rectangle(0, 0, 10, 8), {rectangle(3, 2.5, 7, 5.5)}},
         [](Point p) { return within(p, 0, 0, 10, 8) && !(p.x > 3 && p.x < 7 && p.y > 2.5 && p.y < 5.5); },
         0,
         0,
         10,
         8},
        {"hall with two columns",
         {rectangle(0, 0, 14, 6), {rectangle(3, 2.5, 3.6, 3.1), {{9, 2}, {10, 3}, {9, 4}, {8, 3}}}},
         [](Point p) {
             const bool first = p.x > 3 && p.x < 3.6 && p.y > 2.5 && p.y < 3.1;
             const bool second = std::fabs(p.x - 9) + std::fabs(p.y - 3) < 1;
             return within(p, 0, 0, 14, 6) && !first && !second;
         },
         0,
         0,
         14,
         6},
    };
}

TEST(FloorCoverage, AgreesWithALatticeOfFloorPoints) {
    constexpr int kSteps = 700;
    for (const FloorCase& each : floors()) {
        for (const int count : {6, 17, 40}) {
            const std::vector<Point> sensors = scattered(count, each.left, each.bottom, each.width,
                                                         each.height, static_cast<unsigned>(count));
            const double radius = 1.9;
            const Coverage got = floorCoverage(each.floor, sensors, radius);
            const LatticeFigures lattice = onLattice(sensors, each.left, each.bottom, each.width, each.height,
                                                     each.contains, radius, kSteps);
            const double spacing = std::max(each.width, each.height) / kSteps;
            // The lattice never sees farther than the truth, and within a
            // lattice step of it.
            EXPECT_GE(got.farthest, lattice.farthest - 1e-12) << each.name << ", " << count << " sensors";
            EXPECT_LE(got.farthest, lattice.farthest + spacing) << each.name << ", " << count << " sensors";
            EXPECT_NEAR(got.coveredShare, lattice.coveredShare, 0.01) << each.name << ", " << count;
            EXPECT_TRUE(each.contains(got.farthestPoint) ||
                        each.contains({got.farthestPoint.x + 1e-9, got.farthestPoint.y + 1e-9}) ||
                        each.contains({got.farthestPoint.x - 1e-9, got.farthestPoint.y - 1e-9}))
                << each.name << ": the farthest point (" << got.farthestPoint.x << ", " << got.farthestPoint.y
                << ") is off the floor";
        }
    }
}

TEST(FloorCoverage, FloorInsideAColumnNeedsNoCover) {
    // Eight sensors round a square column: they reach every point of the
    // floor, but not the column's middle, which is no floor.
    const std::vector<Point> ring = {{1.5, 1.5}, {5, 1.5}, {8.5, 1.5}, {8.5, 5},
                                     {8.5, 8.5}, {5, 8.5}, {1.5, 8.5}, {1.5, 5}};
    const Polygon room = rectangle(0, 0, 10, 10);
    const Coverage open = floorCoverage({room, {}}, ring, 2.5);
    const Coverage columned = floorCoverage({room, {rectangle(3.2, 3.2, 6.8, 6.8)}}, ring, 2.5);
    EXPECT_FALSE(open.fullyCovered);
    EXPECT_NEAR(open.farthest, 3.5, 1e-12);  // the middle, from the four sensors beside it
    ASSERT_TRUE(columned.fullyCovered)
        << columned.farthest << " at " << columned.farthestPoint.x << ", " << columned.farthestPoint.y;
    EXPECT_EQ(columned.coveredShare, 1.0);
    // A thinner column leaves floor round its corners out of reach: (3.6,
    // 3.6) is 2.52 from the nearest sensor.
    const Coverage thin = floorCoverage({room, {rectangle(3.6, 3.6, 6.4, 6.4)}}, ring, 2.5);
    EXPECT_FALSE(thin.fullyCovered);
    EXPECT_NEAR(thin.farthest, std::hypot(1.4, 2.1), 1e-12);
}

TEST(FloorCoverage, DegenerateLayoutsOnTheWalls) {
    const Polygon l = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};
    const Contains inL = [](Point p) { return within(p, 0, 0, 12, 3) || within(p, 0, 0, 5, 7); };
    // A collinear corner on a wall, a sensor on the inner corner, a sensor
    // on an outer corner, and a pair whose bisector runs along a wall.
    const Polygon withExtraCorner = {{0, 0}, {6, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};
    const std::vector<std::vector<Point>> layouts = {
        {{5, 3}, {10, 1.5}, {2, 6}},
        {{0, 0}, {12, 3}, {0, 7}, {5, 3}},
        {{8, 2}, {8, 4}, {2, 2}, {2, 5}},  // bisector of the first two: y = 3
    };
    for (const Polygon& outline : {l, withExtraCorner}) {
        for (const std::vector<Point>& sensors : layouts) {
            const Coverage got = floorCoverage({outline, {}}, sensors, 3.0);
            const LatticeFigures lattice = onLattice(sensors, 0, 0, 12, 7, inL, 3.0, 840);
            EXPECT_GE(got.farthest, lattice.farthest - 1e-12);
            EXPECT_LE(got.farthest, lattice.farthest + 12.0 / 840);
        }
    }
}

TEST(FloorCoverage, ClippingKeepsTheAreaOfPiecesThatFallApart) {
    // A U cut by a square across both arms: two pieces, joined by a bridge.
    const Polygon u = {{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}};
    const Polygon square = rectangle(1, 3, 8, 5);
    const Polygon piece = clippedToConvex(u, square);
    EXPECT_NEAR(signedArea(piece), 2 * 2 + 2 * 2, 1e-12);
    EXPECT_NEAR(floorArea({u, {}}), 9 * 6 - 3 * 4, 1e-12);
    EXPECT_NEAR(floorArea({rectangle(0, 0, 10, 8), {rectangle(3, 2.5, 7, 5.5)}}), 80 - 12, 1e-12);
}

TEST(FloorCoverage, BridgeCornersAndColumnInsidesAreOffTheFloor) {
    // A triangle whose lowest corner stands in the U's gap: the clip runs a
    // bridge across the gap through that corner, which is no floor.
    const Polygon u = {{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}};
    const Polygon triangle = {{4.5, 3}, {10, 7}, {-1, 7}};
    const Polygon piece = clippedToConvex(u, triangle);
    EXPECT_TRUE(std::any_of(piece.begin(), piece.end(),
                            [](Point p) { return std::hypot(p.x - 4.5, p.y - 3) < 1e-12; }));
    const Floor floor{u, {rectangle(7, 0.5, 8, 1.5)}};
    struct Case {
        Point p;
        bool on;
    };
    const Case cases[] = {
        {{4.5, 3}, false},                                                  // in the gap
        {{3, 4}, true},                                                     // on the gap's wall
        {{3 + 1e-13, 4}, true}, {{3 + 1e-6, 4}, false}, {{7.5, 1}, false},  // in the column
        {{7, 1}, true},                                                     // on its edge
        {{6.9, 1}, true},       {{9.5, 1}, false},                          // outside
        {{0, 0}, true},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(onFloor(each.p, floor, 1e-12), each.on) << each.p.x << ", " << each.p.y;
    }
}

// Points on and a hair either side of every corner and edge of the floor's
// rings (by 1e-9 and by one unit in the last place), added to `points`.
void addPointsAtEveryEdge(const Floor& floor, std::vector<Point>& points) {
    std::vector<const Polygon*> rings{&floor.outline};
    for (const Polygon& column : floor.columns) rings.push_back(&column);
    for (const Polygon* ring : rings) {
        for (std::size_t k = 0; k < ring->size(); ++k) {
            const Point a = (*ring)[k];
            const Point b = (*ring)[(k + 1) % ring->size()];
            for (const double t : {0.0, 0.5, 0.3}) {
                const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                for (const double dx : {-1e-9, 0.0, 1e-9}) {
                    for (const double dy : {-1e-9, 0.0, 1e-9}) {
                        points.push_back({p.x + dx, p.y + dy});
                        points.push_back({std::nextafter(p.x, p.x + dx), std::nextafter(p.y, p.y + dy)});
                    }
                }
            }
        }
    }
}

// The boxes and bands give the plain test's answer for every point, at both
// tolerances in use; returns how many points were in the outline but not on
// the floor, and how many on it.
std::pair<long long, long long> expectTheSameAnswers(const Floor& floor, const std::vector<Point>& points,
                                                     double size) {
    const ColumnBoxes boxes = columnBoxes(floor);
    EXPECT_EQ(boxes.size(), floor.columns.size());
    const RingBands bands = ringBands(floor.outline);
    long long inColumns = 0;
    long long on = 0;
    for (const double tolerance : {0.0, 0x1p-40 * size}) {
        for (const Point p : points) {
            const bool plain = onFloor(p, floor, tolerance);
            EXPECT_EQ(onFloor(p, floor, boxes, bands, tolerance), plain) << p.x << ", " << p.y;
            if (!plain && insideOrNear(p, floor.outline, tolerance)) ++inColumns;
            on += plain ? 1 : 0;
        }
    }
    return {inColumns, on};
}

TEST(FloorCoverage, ColumnBoxesAndOutlineBandsOnlyTellTheSameSooner) {
    // Far from the origin, so that the crossings a point-in-polygon test works
    // out round coarsely; columns of several shapes, one turned, one a
    // triangle, and points on a lattice, on and a hair either side of every
    // corner and edge.
    const double x0 = 512345.678;
    const double y0 = 4123456.789;
    const auto at = [&](const Polygon& ring) {
        Polygon result;
        for (const Point p : ring) result.push_back({x0 + p.x, y0 + p.y});
        return result;
    };
    const Floor floor{at({{0, 0}, {30, 0}, {30, 20}, {12, 20}, {12, 12}, {0, 12}}),
                      {at(rectangle(2, 2, 4, 3)), at({{20, 5}, {23, 8}, {20, 11}, {17, 8}}),
                       at({{6, 6}, {10, 6.5}, {7, 9.75}}), at(rectangle(25, 14, 27.5, 18))}};
    std::vector<Point> points;
    for (int i = -4; i <= 124; ++i) {
        for (int j = -4; j <= 84; ++j) points.push_back({x0 + i * 0.25, y0 + j * 0.25});
    }
    addPointsAtEveryEdge(floor, points);
    // The fixture does reach into the columns.
    EXPECT_GT(expectTheSameAnswers(floor, points, 30).first, 100);

    // A round room drawn finely, with a flat wall, a column and a wall
    // along a band's edge: most bands hold two edges, some several.
    Polygon round;
    for (int k = 0; k < 1000; ++k) {
        const double angle = 2 * std::acos(-1.0) * k / 1000;
        round.push_back({x0 + 10 * std::cos(angle), y0 + (std::sin(angle) > 0.9 ? 9 : 10 * std::sin(angle))});
    }
    const Floor finely{round, {at(rectangle(-1, -1, 1, 1))}};
    std::vector<Point> near;
    for (int i = -44; i <= 44; ++i) {
        for (int j = -44; j <= 44; ++j) near.push_back({x0 + i * 0.2375, y0 + j * 0.2375});
    }
    addPointsAtEveryEdge(finely, near);
    const auto [inColumn, onIt] = expectTheSameAnswers(finely, near, 20);
    EXPECT_GT(inColumn, 10);
    EXPECT_GT(onIt, 1000);

    // The same room about the origin, where the near test's tolerance is
    // many units in the last place: points just within and beyond it of
    // every corner, across and along the walls.
    Polygon home;
    for (const Point p : round) home.push_back({p.x - x0, p.y - y0});
    const Floor atHome{home, {rectangle(-1, -1, 1, 1)}};
    const double tolerance = 0x1p-40 * 20;
    std::vector<Point> hair;
    for (const Point c : home) {
        for (const double d : {-2.0, -0.5, 0.5, 2.0}) {
            for (const Point step : {Point{1, 0}, Point{0, 1}, Point{0.6, 0.8}, Point{-0.8, 0.6}})
                hair.push_back({c.x + d * tolerance * step.x, c.y + d * tolerance * step.y});
        }
    }
    EXPECT_GT(expectTheSameAnswers(atHome, hair, 20).second, 100);
}

// The floor's pieces in a cell, and the check round a sensor, as the
// column grid and the outline's bands find them, beside the plain ones
// that clip the whole outline and ask every column: the same pieces for an
// outline of few corners, the same area and farthest floor for one drawn
// finely.
TEST(FloorCoverage, PiecesNearTheCellAreThePlainPieces) {
    Polygon round;
    for (int k = 0; k < 1200; ++k) {
        const double angle = 2 * std::acos(-1.0) * k / 1200;
        round.push_back({12 + 11 * std::cos(angle), 12 + 11 * std::sin(angle)});
    }
    // Columns of 0.3 on a lattice 1.1 apart, and a wide one over more cells
    // than the grid lists a column in.
    std::vector<Polygon> columns{rectangle(2.5, 9, 21.5, 15)};
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            const double x = 1.5 + 1.1 * i;
            const double y = 1.5 + 1.1 * j;
            if (std::hypot(x - 12, y - 12) < 9.5 && (y < 8.5 || y > 15.5))
                columns.push_back(rectangle(x, y, x + 0.3, y + 0.3));
        }
    }
    const Polygon square = {{1, 1}, {23, 1}, {23, 23}, {1, 23}};
    for (const Polygon& outline : {square, round}) {
        const Floor floor{outline, columns};
        const bool finely = outline.size() >= kFinelyDrawn;
        SCOPED_TRACE(finely ? "finely drawn" : "a square");
        const ColumnBoxes boxes = columnBoxes(floor);
        EXPECT_FALSE(boxes.large.empty());
        const RingBands bands = ringBands(floor.outline);
        std::vector<std::uint32_t> found;
        UnitSequence next(11);
        int clipped = 0;
        for (int k = 0; k < 400; ++k) {
            const Point c{next() * 26 - 1, next() * 26 - 1};
            const double h = 0.3 + 1.7 * next();
            const Polygon cell = {{c.x - h, c.y - 0.6 * h},
                                  {c.x + h, c.y - h},
                                  {c.x + 0.8 * h, c.y + h},
                                  {c.x - 0.9 * h, c.y + 0.7 * h}};
            const auto measure = [&](const auto& each) {
                double area = 0.0;
                double farthest = 0.0;
                std::vector<Polygon> pieces;
                each([&](const Polygon& piece, bool hole) {
                    area += (hole ? -1 : 1) * std::fabs(signedArea(piece));
                    for (const Point corner : piece) {
                        if (onFloor(corner, floor, 1e-12)) farthest = std::max(farthest, distance(corner, c));
                    }
                    pieces.push_back(piece);
                });
                return std::make_tuple(area, farthest, pieces);
            };
            const auto [area, farthest, pieces] =
                measure([&](auto visit) { forEachFloorPiece(floor, cell, visit); });
            const auto [soon, soonFarthest, soonPieces] =
                measure([&](auto visit) { forEachFloorPiece(floor, boxes, bands, cell, found, visit); });
            if (!finely) {
                EXPECT_EQ(soonPieces, pieces) << k;
            }
            EXPECT_NEAR(soon, area, 1e-12 * 500) << k;
            EXPECT_NEAR(soonFarthest, farthest, 1e-12) << k;
            clipped += pieces.size() > 1 ? 1 : 0;
        }
        EXPECT_GT(clipped, 100);
        // The check round a sensor, at sensors 0.9 apart.
        std::vector<Point> sensors;
        for (int i = 0; i < 28; ++i) {
            for (int j = 0; j < 28; ++j) sensors.push_back({0.5 + 0.9 * i + 0.1 * next(), 0.5 + 0.9 * j});
        }
        for (std::size_t i = 0; i < sensors.size(); i += 7) {
            std::vector<Point> others;
            for (const Point q : sensors) {
                if (q != sensors[i] && distance(q, sensors[i]) <= 2.5) others.push_back(q);
            }
            const double plain = farthestAround(floor, sensors[i], others, 1.0);
            const double soon = farthestAround(floor, boxes, bands, sensors[i], others, 1.0);
            if (finely) {
                EXPECT_NEAR(soon, plain, 1e-12) << i;
            } else {
                EXPECT_EQ(soon, plain) << i;
            }
        }
    }
}

TEST(FloorCoverage, TheCheckRoundOneSensorIsTheWholeFloorsWithoutIt) {
    // A square grid about 1.3 reaches apart over the floor's box, each sensor
    // moved up to 0.04 of a reach: it covers, and taking one out leaves
    // some floor uncovered or none, by its place and its neighbours'. Those
    // off the floor leave floor uncovered near the edge of their reach
    // only. The check round the sensor must find what the whole floor's
    // check finds without it.
    constexpr double kRadius = 1.0;
    int needed = 0;
    int spare = 0;
    for (const FloorCase& each : floors()) {
        std::vector<Point> sensors;
        UnitSequence next(7);
        const double columns = std::ceil(each.width / (1.3 * kRadius));
        const double rows = std::ceil(each.height / (1.3 * kRadius));
        for (double i = 0.5; i < columns; ++i) {
            for (double j = 0.5; j < rows; ++j) {
                sensors.push_back({each.left + each.width * i / columns + 0.08 * (next() - 0.5),
                                   each.bottom + each.height * j / rows + 0.08 * (next() - 0.5)});
            }
        }
        ASSERT_TRUE(floorCoverage(each.floor, sensors, kRadius).fullyCovered) << each.name;
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            std::vector<Point> others;
            std::vector<Point> without;
            for (std::size_t j = 0; j < sensors.size(); ++j) {
                if (j == i) continue;
                without.push_back(sensors[j]);
                const Point p = sensors[i];
                const Point q = sensors[j];
                if (std::hypot(q.x - p.x, q.y - p.y) <= 2.5 * kRadius) others.push_back(q);
            }
            const double around = farthestAround(each.floor, sensors[i], others, kRadius);
            const Coverage whole = floorCoverage(each.floor, without, kRadius);
            if (whole.fullyCovered) {
                ++spare;
                EXPECT_LE(around, kRadius) << each.name << ", sensor " << i;
            } else {
                ++needed;
                EXPECT_NEAR(around, whole.farthest, 1e-12) << each.name << ", sensor " << i;
            }
        }
    }
    EXPECT_GT(needed, 0);
    EXPECT_GT(spare, 0);
    // A sensor off the floor, 0.95 above a strip 0.2 deep that it alone
    // covers round x = 5: taken out, the farthest floor is the strip's far
    // wall below it, near the edge of its reach.
    const Floor strip{{{0, 0}, {10, 0}, {10, 0.2}, {1, 0.2}, {1, 3}, {0, 3}}, {}};
    std::vector<Point> others = {{0.5, 0.5}, {0.5, 1.5}, {0.5, 2.5}};
    for (const double x : {1, 2, 3, 4, 6, 7, 8, 9, 10}) others.push_back({x, 0.15});
    const Point above{5, 0.95};
    std::vector<Point> all = others;
    all.push_back(above);
    ASSERT_TRUE(floorCoverage(strip, all, kRadius).fullyCovered);
    const Coverage without = floorCoverage(strip, others, kRadius);
    EXPECT_NEAR(without.farthestPoint.y, 0.0, 1e-12);
    EXPECT_NEAR(farthestAround(strip, above, others, kRadius), without.farthest, 1e-12);
    EXPECT_GT(without.farthest, kRadius);

    EXPECT_EQ(farthestAround(floors().front().floor, {1, 1}, {}, kRadius),
              std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace sensor_layout
