#include "uncovered_regions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <limits>
#include <numbers>
#include <utility>

// First: it sets how Boost is built here.
#include "boost_polygons.h"

#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/geometries/box.hpp>
#include "portable_trig.h"

namespace sensor_layout {
namespace {

using boost_polygons::BgPoint;
using boost_polygons::BgPolygon;
using boost_polygons::BgRegions;
using boost_polygons::polygonOf;
using boost_polygons::ringOf;
namespace bg = boost::geometry;
using BgBox = bg::model::box<BgPoint>;

// Corners round a sensor's reach where nothing blocks its view; each
// chord's middle lies beyond the reach.
constexpr int kDiscCorners = 360;

// The narrowest gap told, as a share of the reach, and beyond the
// rounding of the cut, as a share of the floor's size.
constexpr double kSliver = 1e-4;
constexpr double kCutGrid = 1e-6;

BgPolygon discCover(Point sensor, double radius) {
    const double outward = radius / portable::cos(std::numbers::pi / kDiscCorners);
    BgPolygon disc;
    for (int k = 0; k < kDiscCorners; ++k) {
        const double angle = 2 * std::numbers::pi * k / kDiscCorners - std::numbers::pi;
        disc.outer().emplace_back(sensor.x + outward * portable::cos(angle),
                                  sensor.y + outward * portable::sin(angle));
    }
    return disc;
}

double ringArea(const BgPolygon::ring_type& ring) {
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const BgPoint& a = ring[i];
        const BgPoint& b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(twice) / 2;
}

double pieceArea(const BgPolygon& piece) {
    double area = ringArea(piece.outer());
    for (const auto& hole : piece.inners()) area -= ringArea(hole);
    return area;
}

double edgesLength(const Floor& region) {
    double length = 0.0;
    const auto ring = [&](const Polygon& corners) {
        for (std::size_t i = 0; i < corners.size(); ++i)
            length += distance(corners[i], corners[(i + 1) % corners.size()]);
    };
    ring(region.outline);
    for (const Polygon& hole : region.columns) ring(hole);
    return length;
}

double boxSize(const Box& box) { return std::max(box.right - box.left, box.top - box.bottom); }

// Where the gaps can be, on a floor where nothing blocks the view: each
// point out of reach lies in the cell of its nearest sensor, whose floor
// then reaches past the reach, and within that farthest reach of it. The
// boxes round those sensors' reaches, merged until none meets another,
// each hold whole gaps; each is cut alone, from the sensors near it, so a
// large floor's one moved sensor costs a cut of its neighbourhood.
std::vector<Box> gapWindows(const Floor& floor, const std::vector<Point>& sensors, double radius) {
    std::vector<SensorReach> reaches;
    floorCoverage(floor, sensors, radius, &reaches);
    std::vector<Box> windows;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        if (!(reaches[i].farthest > radius)) continue;
        Box box;
        box.add({sensors[i].x - reaches[i].farthest, sensors[i].y - reaches[i].farthest});
        box.add({sensors[i].x + reaches[i].farthest, sensors[i].y + reaches[i].farthest});
        windows.push_back(box);
    }
    return windows;
}

// Windows that meet made one, until none meets another.
std::vector<Box> merged(std::vector<Box> windows) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < windows.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < windows.size(); ++j) {
                if (!windows[i].meets(windows[j])) continue;
                windows[i].add({windows[j].left, windows[j].bottom});
                windows[i].add({windows[j].right, windows[j].top});
                windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    return windows;
}

}  // namespace

std::optional<std::vector<Floor>> uncoveredRegions(const Floor& floor, const std::vector<Point>& sensors,
                                                   double radius, SightRule rule) {
    try {
        BgPolygon whole;
        whole.outer() = ringOf(floor.outline);
        for (const Polygon& column : floor.columns) whole.inners().push_back(ringOf(column));
        bg::correct(whole);
        const bool sight = sightMatters(floor, rule);
        const SightIndex index = sight ? sightIndex(floor, rule) : SightIndex{};
        BgRegions left;
        if (sensors.empty()) {
            left.push_back(whole);
        } else {
            // Where walls block the view, the certificate's windows that
            // hold a point out of reach: every gap lies within them.
            std::vector<Box> windows;
            if (sight) {
                windows = sightWindows(floor, radius);
                sightGaps(index, sensors, radius, windows);
            } else {
                windows = gapWindows(floor, sensors, radius);
            }
            const std::vector<Box> joined = merged(std::move(windows));
            for (const Box& window : joined) {
                BgPolygon box;
                box.outer() = ringOf({{window.left, window.bottom},
                                      {window.right, window.bottom},
                                      {window.right, window.top},
                                      {window.left, window.top}});
                bg::correct(box);
                BgRegions part;
                bg::intersection(whole, box, part);
                for (BgPolygon& piece : part) left.push_back(std::move(piece));
            }
        }
        const double smallest = radius * radius * 1e-12;
        const double size = boxSize(boxOf(floor.outline));
        // Only sensors that reach what is left are cut away.
        Box within;
        for (const BgPolygon& piece : left) {
            for (const BgPoint& p : piece.outer()) within.add({p.x(), p.y()});
        }
        const double beyond = 2 * radius;
        for (const Point sensor : sensors) {
            if (left.empty()) break;
            if (sensor.x < within.left - beyond || sensor.x > within.right + beyond ||
                sensor.y < within.bottom - beyond || sensor.y > within.top + beyond)
                continue;
            BgPolygon cover;
            if (sight) {
                cover.outer() = ringOf(seenCover(index, sensor, radius));
                if (cover.outer().size() < 3) continue;
            } else {
                cover = discCover(sensor, radius);
            }
            bg::correct(cover);
            BgBox reach;
            bg::envelope(cover, reach);
            BgRegions next;
            for (BgPolygon& piece : left) {
                BgBox box;
                bg::envelope(piece, box);
                if (!bg::intersects(box, reach)) {
                    next.push_back(std::move(piece));
                    continue;
                }
                BgRegions cut;
                bg::difference(piece, cover, cut);
                for (BgPolygon& part : cut) {
                    if (pieceArea(part) > smallest) next.push_back(std::move(part));
                }
            }
            left = std::move(next);
            if (left.empty()) break;
        }
        // The cut's rounding may set a corner a hair past the floor's
        // bounds, where no gap can be: it is put back on them.
        const Box bounds = boxOf(floor.outline);
        const auto inBounds = [&](Polygon ring) {
            for (Point& p : ring) {
                p.x = std::clamp(p.x, bounds.left, bounds.right);
                p.y = std::clamp(p.y, bounds.bottom, bounds.top);
            }
            return ring;
        };
        std::vector<std::pair<double, Floor>> sized;
        for (const BgPolygon& piece : left) {
            Floor region;
            region.outline = inBounds(polygonOf(piece.outer()));
            for (const auto& hole : piece.inners()) {
                Polygon ring = inBounds(polygonOf(hole));
                std::reverse(ring.begin(), ring.end());  // a column's way round
                region.columns.push_back(std::move(ring));
            }
            // Measured here in double, as every platform rounds alike
            // (Boost measures lengths in long double, which differs).
            // A sliver along a wall, where a cover's edge and the wall part
            // by a hair, is no gap to draw: its width, twice its area over
            // its edges' length, is under a ten-thousandth of the reach, or
            // within the grid of a ten-millionth of the floor's size that
            // the cut rounds its corners to.
            const double area = floorArea(region);
            if (2 * area < std::max(kSliver * radius, kCutGrid * size) * edgesLength(region)) continue;
            sized.emplace_back(area, std::move(region));
        }
        std::stable_sort(sized.begin(), sized.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<Floor> regions;
        regions.reserve(sized.size());
        for (auto& [area, region] : sized) regions.push_back(std::move(region));
        return regions;
    } catch (const std::exception&) {
        // Boost refuses an overlay it cannot form (walls it finds to cross).
        return std::nullopt;
    }
}

double nearestSeeing(Point p, const Floor& floor, const std::vector<Point>& sensors, SightRule rule) {
    const bool sight = sightMatters(floor, rule);
    const double near = std::max(wallTolerance(boxOf(floor.outline)), 1e-7 * boxSize(boxOf(floor.outline)));
    double nearest = std::numeric_limits<double>::infinity();
    for (const Point s : sensors) {
        const double away = distance(s, p);
        if (away >= nearest) continue;
        if (sight && !seesAlong(s, p, floor, rule == SightRule::WallsAndColumns, near)) continue;
        nearest = away;
    }
    return nearest;
}

Point farthestCorner(const std::vector<Floor>& regions, const Floor& floor, const std::vector<Point>& sensors,
                     SightRule rule, double& farthest) {
    farthest = -1.0;
    Point found = regions.front().outline.front();
    // The cut rounds its corners to a fine grid of its own, which may set
    // one a hair beyond a wall: those are not named.
    const double near = wallTolerance(boxOf(floor.outline));
    const double off = std::max(near, 1e-7 * boxSize(boxOf(floor.outline)));
    const auto measure = [&](Point p) {
        if (!onFloor(p, floor, off)) return;
        const double away = nearestSeeing(p, floor, sensors, rule);
        if (away > farthest) {
            farthest = away;
            found = p;
        }
    };
    // Corners lie on the reach's edge; the gap's far side lies within.
    constexpr int kAcross = 32;
    for (const Floor& region : regions) {
        for (const Point p : region.outline) measure(p);
        const Box box = boxOf(region.outline);
        for (int i = 0; i <= kAcross; ++i) {
            for (int j = 0; j <= kAcross; ++j) {
                const Point p{box.left + (box.right - box.left) * i / kAcross,
                              box.bottom + (box.top - box.bottom) * j / kAcross};
                if (inRegions(p, {region})) measure(p);
            }
        }
    }
    return found;
}

bool inRegions(Point p, const std::vector<Floor>& regions) {
    return std::any_of(regions.begin(), regions.end(), [&](const Floor& region) {
        return insidePolygon(p, region.outline) &&
               std::none_of(region.columns.begin(), region.columns.end(),
                            [&](const Polygon& hole) { return insidePolygon(p, hole); });
    });
}

}  // namespace sensor_layout
