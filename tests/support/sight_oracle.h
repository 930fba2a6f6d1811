// An independent judge of line-of-sight coverage: points of a fine lattice
// strictly inside the floor, each asked whether some sensor within reach
// sees it, with CGAL's exact orientation predicates and nothing shared with
// the certificate (no tolerance, no shadow edges). And rooms as published
// maps draw them, walls carrying corners a hair off their line, for it to
// judge the plans of.
#pragma once

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "floor_coverage.h"
#include "geometry.h"

namespace sensor_layout::oracle {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Exact = Kernel::Point_2;

// A ring turned so that the floor lies to the left of every edge.
inline std::vector<Exact> floorOnTheLeft(const Polygon& ring, bool hole) {
    std::vector<Exact> corners;
    for (const Point p : ring) corners.emplace_back(p.x, p.y);
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    if ((twice > 0) == hole) std::reverse(corners.begin(), corners.end());
    return corners;
}

inline int orientation(const Exact& a, const Exact& b, const Exact& c) {
    return static_cast<int>(CGAL::orientation(a, b, c));
}

// Whether `x` lies in the closed angle of floor at corner `v` between the
// edges from `u` and to `w`.
inline bool inCornerAngle(const Exact& u, const Exact& v, const Exact& w, const Exact& x) {
    const bool leftOfOut = orientation(v, w, x) >= 0;
    const bool leftOfIn = orientation(u, v, x) >= 0;
    return orientation(u, v, w) > 0 ? leftOfOut && leftOfIn : leftOfOut || leftOfIn;
}

// Whether `q` is strictly between `a` and `b` on their line (given collinear).
inline bool strictlyBetween(const Exact& a, const Exact& b, const Exact& q) {
    return CGAL::collinear_are_strictly_ordered_along_line(a, q, b);
}

struct Judge {
    std::vector<std::vector<Exact>> rings;  // the outline, then the blocking columns, floor on the left
    std::vector<std::vector<Exact>> holes;  // every column, for what is floor
    // A sensor this near a wall stands on it: mounted there, it is a
    // rounding of the wall's line off it, to either side.
    double onWall = 0.0;

    // Whether `p` is strictly inside the floor (not on a wall, not in a column).
    bool strictlyInside(const Exact& p) const {
        const auto side = [&](const std::vector<Exact>& ring) {
            return CGAL::bounded_side_2(ring.begin(), ring.end(), p, Kernel());
        };
        if (side(rings.front()) != CGAL::ON_BOUNDED_SIDE) return false;
        return std::all_of(holes.begin(), holes.end(),
                           [&](const auto& hole) { return side(hole) == CGAL::ON_UNBOUNDED_SIDE; });
    }

    // Whether the segment from the sensor `s` to the point `p`, strictly
    // inside, stays on the floor: no wall crossed, and through a corner or
    // from a wall only into the floor's angle there.
    bool sees(const Exact& s, const Exact& p) const {
        const Point at{s.x(), s.y()};
        for (const std::vector<Exact>& ring : rings) {
            const std::size_t n = ring.size();
            for (std::size_t i = 0; i < n; ++i) {
                const Exact& u = ring[(i + n - 1) % n];
                const Exact& v = ring[i];
                const Exact& w = ring[(i + 1) % n];
                // A wall the sensor stands on does not hide from it.
                if (distance(at, closestOnSegment(at, {v.x(), v.y()}, {w.x(), w.y()})) <= onWall) continue;
                const int vw1 = orientation(s, p, v);
                const int vw2 = orientation(s, p, w);
                const int sp1 = orientation(v, w, s);
                const int sp2 = orientation(v, w, p);
                if (vw1 * vw2 < 0 && sp1 * sp2 < 0) return false;  // crosses the wall v -> w
                if (vw1 == 0 && distance(at, {v.x(), v.y()}) > onWall) {
                    if (v == s) {
                        if (!inCornerAngle(u, v, w, p)) return false;
                    } else if (strictlyBetween(s, p, v)) {
                        if (!inCornerAngle(u, v, w, p) || !inCornerAngle(u, v, w, s)) return false;
                    }
                }
                // A sensor on the wall v -> w sees only the floor's side.
                if (sp1 == 0 && strictlyBetween(v, w, s) && sp2 < 0) return false;
            }
        }
        return true;
    }
};

inline Judge judge(const Floor& floor, bool columnsBlock) {
    Judge judged;
    const Box box = boxOf(floor.outline);
    judged.onWall = 1e-9 * std::max(box.right - box.left, box.top - box.bottom);
    judged.rings.push_back(floorOnTheLeft(floor.outline, false));
    for (const Polygon& column : floor.columns) {
        judged.holes.push_back(floorOnTheLeft(column, true));
        if (columnsBlock) judged.rings.push_back(judged.holes.back());
    }
    return judged;
}

// The first lattice point, `step` apart, strictly inside the floor that no
// sensor within `radius` sees, if any.
inline std::optional<Point> unseenPoint(const Floor& floor, const std::vector<Point>& sensors, double radius,
                                        bool columnsBlock, double step) {
    const Judge judged = judge(floor, columnsBlock);
    const Box box = boxOf(floor.outline);
    std::vector<Exact> at;
    at.reserve(sensors.size());
    for (const Point s : sensors) at.emplace_back(s.x, s.y);
    // A reach a hair longer, for distances the certificate rounds.
    const double reach = radius * (1 + 1e-9);
    for (double x = box.left + step / 3; x < box.right; x += step) {
        for (double y = box.bottom + step / 3; y < box.top; y += step) {
            const Exact p(x, y);
            if (!judged.strictlyInside(p)) continue;
            bool seen = false;
            for (std::size_t k = 0; k < sensors.size() && !seen; ++k) {
                seen = distance(sensors[k], {x, y}) <= reach && judged.sees(at[k], p);
            }
            if (!seen) return Point{x, y};
        }
    }
    return std::nullopt;
}

// A room as a published map may draw it: `base`'s walls each carrying up to
// `nodes` corners on their line or a hair off it (by an angle of 1e-4 to
// 1.5 degrees, or 1e-9 of the room's size), either side, the whole turned by
// `angle`, its corners rounded to multiples of `quantum` when that is above
// 0 (as a map's fixed decimals of a degree round them: 1e-7 degree is about
// a centimetre) and moved to `offset`. The same `seed`, the same room.
inline Polygon withDoorNodes(const Polygon& base, std::uint32_t seed, int nodes, double angle, Point offset,
                             double quantum = 0.0) {
    std::uint32_t state = seed * 2654435761U + 1U;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967296.0;
    };
    const Box box = boxOf(base);
    const double size = std::max(box.right - box.left, box.top - box.bottom);
    constexpr double kDegrees[] = {1e-4, 8e-3, 0.05, 0.3, 1.5};
    Polygon drawn;
    for (std::size_t i = 0; i < base.size(); ++i) {
        const Point a = base[i];
        const Point b = base[(i + 1) % base.size()];
        drawn.push_back(a);
        const int here = static_cast<int>(next() * (nodes + 1));
        std::vector<double> along(static_cast<std::size_t>(here));
        for (double& t : along) t = 0.05 + 0.9 * next();
        std::sort(along.begin(), along.end());
        const double length = distance(a, b);
        for (const double t : along) {
            const double pick = next();
            const double off =
                pick < 1.0 / 4 ? 0.0
                : pick < 1.0 / 3
                    ? 1e-9 * size
                    : std::tan(kDegrees[static_cast<int>(next() * 5) % 5] * std::acos(-1.0) / 180) * length /
                          static_cast<double>(here + 1) / 2;
            const double sign = next() < 0.7 ? 1.0 : -1.0;  // mostly inward, as door nodes fall
            drawn.push_back({a.x + (b.x - a.x) * t - (b.y - a.y) / length * off * sign,
                             a.y + (b.y - a.y) * t + (b.x - a.x) / length * off * sign});
        }
    }
    Polygon turned;
    const auto rounded = [&](double at) { return quantum > 0 ? std::round(at / quantum) * quantum : at; };
    for (const Point p : drawn) {
        turned.push_back({offset.x + rounded(p.x * std::cos(angle) - p.y * std::sin(angle)),
                          offset.y + rounded(p.x * std::sin(angle) + p.y * std::cos(angle))});
    }
    return turned;
}

}  // namespace sensor_layout::oracle
