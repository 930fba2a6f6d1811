/*
 * Turns a loose set of wall segments into closed faces with the holes in them. The walls are first
 * cut where they touch or cross and made into a graph of points and neighbours; dead ends are then
 * stripped, and each remaining piece is walked once in both directions to trace the boundaries.
 * Pieces with the same boundary on both sides are removed and the tracing repeated until none is
 * left, after which the sign of a boundary's area tells an outline from a possible hole. Loose
 * ends are read from the same graph before any stripping.
 */
#include "wall_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "floor_coverage.h"

namespace sensor_layout {
namespace {

// Twice the signed area of the triangle o, a, b, positive when b is left of the way from o to a:
// (0,0), (4,0), (0,3) give 12.
double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The walls' points and the pieces between them, every point nearer than
// the snap to another made one.
struct Arrangement {
    // Both the merging distance and the side of a cell, so it must be set, and above zero, before
    // the first point is added.
    double snap = 0.0;
    bool tooMany = false;
    std::vector<Point> points;
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>> cells;
    // Kept in step with points and always entered both ways. Being sets, they make walls drawn
    // over one another a single piece.
    std::vector<std::set<std::size_t>> next;  // each point's neighbours

    std::pair<std::int64_t, std::int64_t> cellOf(Point p) const {
        return {static_cast<std::int64_t>(std::floor(p.x / snap)),
                static_cast<std::int64_t>(std::floor(p.y / snap))};
    }

    // The point within the snap of p that was first made, or a new one.
    std::size_t pointAt(Point p) {
        const auto [cx, cy] = cellOf(p);
        // One past the last index means none found, and is also the index a new point gets. The
        // first-made point wins and never moves, so merging does not chain: with a snap of 1,
        // points at 0, 0.9 and 1.8 on a line become two, at 0 and 1.8.
        std::size_t found = points.size();
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto cell = cells.find({cx + dx, cy + dy});
                if (cell == cells.end()) continue;
                for (const std::size_t k : cell->second) {
                    if (k < found && distance(points[k], p) <= snap) found = k;
                }
            }
        }
        if (found < points.size()) return found;
        points.push_back(p);
        next.emplace_back();
        cells[{cx, cy}].push_back(found);
        return found;
    }

    void join(std::size_t a, std::size_t b) {
        // Two splits merged into one point would otherwise make it its own neighbour.
        if (a == b) return;
        next[a].insert(b);
        next[b].insert(a);
    }

    void part(std::size_t a, std::size_t b) {
        next[a].erase(b);
        next[b].erase(a);
    }
};

Arrangement arranged(const std::vector<WallSegment>& walls, double snap) {
    Arrangement arrangement;
    // Gives the snap a lower bound: with a largest coordinate of 5000 it is at least 5e-9, so no
    // cell index passes about 1e12.
    double largest = 0.0;
    for (const WallSegment& wall : walls)
        largest = std::max(
            {largest, std::fabs(wall.a.x), std::fabs(wall.a.y), std::fabs(wall.b.x), std::fabs(wall.b.y)});
    // The cells' indices stay far inside 64 bits.
    arrangement.snap = std::max(snap, largest * 1e-12);
    const double near = arrangement.snap;
    std::vector<WallSegment> pieces;
    for (const WallSegment& wall : walls) {
        if (std::isfinite(wall.a.x) && std::isfinite(wall.a.y) && std::isfinite(wall.b.x) &&
            std::isfinite(wall.b.y) && distance(wall.a, wall.b) > near)
            pieces.push_back(wall);
    }
    // Where each piece is split: along it from 0 to 1, and the point.
    std::vector<std::vector<std::pair<double, Point>>> splits(pieces.size());
    std::vector<std::size_t> order(pieces.size());
    std::vector<Box> boxes(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        order[i] = i;
        boxes[i].add(pieces[i].a);
        boxes[i].add(pieces[i].b);
        splits[i] = {{0.0, pieces[i].a}, {1.0, pieces[i].b}};
    }
    std::sort(order.begin(), order.end(), [&](std::size_t p, std::size_t q) {
        return std::pair(boxes[p].left, p) < std::pair(boxes[q].left, q);
    });
    // The share of the way from s.a to s.b at which p projects. The division needs a piece of some
    // length, which the filter above ensures.
    const auto along = [](const WallSegment& s, Point p) {
        const double dx = s.b.x - s.a.x;
        const double dy = s.b.y - s.a.y;
        return ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / (dx * dx + dy * dy);
    };
    // An end of one piece on another's inside splits the other there.
    const auto endOn = [&](std::size_t i, Point end) {
        const WallSegment& s = pieces[i];
        if (distance(end, s.a) <= near || distance(end, s.b) <= near) return;
        if (distance(end, closestOnSegment(end, s.a, s.b)) > near) return;
        // The end itself is recorded, not its projection, so that both pieces pass through the
        // very same point.
        splits[i].emplace_back(along(s, end), end);
    };
    std::size_t meetings = 0;
    for (std::size_t oi = 0; oi < order.size() && !arrangement.tooMany; ++oi) {
        const std::size_t i = order[oi];
        for (std::size_t oj = oi + 1; oj < order.size(); ++oj) {
            const std::size_t j = order[oj];
            // Pieces come in order of their left sides, so all later ones start too far right as
            // well. Heights are in no order, hence only a continue below.
            if (boxes[j].left > boxes[i].right + near) break;
            if (boxes[j].bottom > boxes[i].top + near || boxes[i].bottom > boxes[j].top + near) continue;
            const WallSegment& s = pieces[i];
            const WallSegment& t = pieces[j];
            endOn(i, t.a);
            endOn(i, t.b);
            endOn(j, s.a);
            endOn(j, s.b);
            const double o1 = cross(s.a, s.b, t.a);
            const double o2 = cross(s.a, s.b, t.b);
            const double o3 = cross(t.a, t.b, s.a);
            const double o4 = cross(t.a, t.b, s.b);
            // Strictly opposite signs mean a true crossing and keep the divisors below from being
            // zero; touching ends and overlaps on one line were split by endOn.
            if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
                // For s from (0,0) to (4,0) and t from (1,-1) to (1,3), o3 is 4 and o4 is -12, so
                // u is 4 / 16 and the crossing is at (1,0).
                const double u = o3 / (o3 - o4);
                const Point at{s.a.x + u * (s.b.x - s.a.x), s.a.y + u * (s.b.y - s.a.y)};
                splits[i].emplace_back(u, at);
                splits[j].emplace_back(o1 / (o1 - o2), at);
            }
            // Each piece starts with its two ends, so a sum above 4 means that at least one of the
            // pair has been split.
            meetings = splits[i].size() + splits[j].size() > 4 ? meetings + 1 : meetings;
            if (meetings > kMostWallMeetings) {
                arrangement.tooMany = true;
                break;
            }
        }
    }
    arrangement.snap = near;
    // No points have been made yet, so the result is empty but for the flag.
    if (arrangement.tooMany) return arrangement;
    for (auto& split : splits) {
        std::sort(split.begin(), split.end(), [](const auto& p, const auto& q) {
            return p.first < q.first || (p.first == q.first && byXThenY(p.second, q.second));
        });
        std::size_t last = arrangement.pointAt(split.front().second);
        for (std::size_t k = 1; k < split.size(); ++k) {
            const std::size_t point = arrangement.pointAt(split[k].second);
            arrangement.join(last, point);
            last = point;
        }
    }
    return arrangement;
}

// Takes away every piece with a loose end, until none is left; returns how
// many.
std::size_t pruned(Arrangement& arrangement) {
    std::size_t taken = 0;
    std::vector<std::size_t> ends;
    for (std::size_t k = 0; k < arrangement.points.size(); ++k) {
        if (arrangement.next[k].size() == 1) ends.push_back(k);
    }
    while (!ends.empty()) {
        const std::size_t k = ends.back();
        ends.pop_back();
        // An entry can be out of date: a piece standing alone puts both its ends on the stack, and
        // taking the first leaves the second with no neighbour.
        if (arrangement.next[k].size() != 1) continue;
        const std::size_t other = *arrangement.next[k].begin();
        arrangement.part(k, other);
        ++taken;
        // Passes the loose end along, so a run of three pieces off a room goes one by one from its
        // tip and counts 3.
        if (arrangement.next[other].size() == 1) ends.push_back(other);
    }
    return taken;
}

// Whether direction a comes before b counter-clockwise from the x axis.
bool before(Point a, Point b) {
    // Splits the turn into halves, the x axis itself in the upper one and its opposite in the
    // lower. Within a half, angles differ by less than a straight angle, so the cross product
    // alone orders them.
    const bool upperA = a.y > 0 || (a.y == 0 && a.x > 0);
    const bool upperB = b.y > 0 || (b.y == 0 && b.x > 0);
    if (upperA != upperB) return upperA;
    return a.x * b.y - a.y * b.x > 0;
}

struct Cycles {
    std::vector<std::vector<std::size_t>> cycles;  // the points round each
    std::vector<std::pair<std::size_t, std::size_t>> bridges;
};

// Every face's boundary, walked with the face on its left.
Cycles tracedCycles(const Arrangement& arrangement) {
    const std::size_t count = arrangement.points.size();
    std::vector<std::vector<std::size_t>> round(count);  // neighbours counter-clockwise
    for (std::size_t k = 0; k < count; ++k) {
        round[k].assign(arrangement.next[k].begin(), arrangement.next[k].end());
        const Point at = arrangement.points[k];
        std::sort(round[k].begin(), round[k].end(), [&](std::size_t p, std::size_t q) {
            const Point a{arrangement.points[p].x - at.x, arrangement.points[p].y - at.y};
            const Point b{arrangement.points[q].x - at.x, arrangement.points[q].y - at.y};
            return before(a, b);
        });
    }
    // Keyed by direction: a piece has one entry each way, and each entry belongs to one cycle.
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> cycleOf;
    Cycles cycles;
    for (std::size_t u = 0; u < count; ++u) {
        for (const std::size_t v0 : round[u]) {
            if (cycleOf.count({u, v0}) > 0) continue;
            const std::size_t id = cycles.cycles.size();
            std::vector<std::size_t> cycle;
            std::size_t from = u;
            std::size_t to = v0;
            // Ends when the starting piece comes up again in the same direction, not merely the
            // starting point, which a boundary may pass more than once.
            while (cycleOf.emplace(std::pair{from, to}, id).second) {
                cycle.push_back(from);
                const std::vector<std::size_t>& at = round[to];
                const std::size_t back =
                    static_cast<std::size_t>(std::find(at.begin(), at.end(), from) - at.begin());
                // The neighbour just clockwise of the way back, which keeps the face on the left.
                // At (1,0) of a unit square, coming from (0,0), the order is up, left; back is 1,
                // and the turn is up. Adding the size first keeps the unsigned index from wrapping
                // at 0.
                const std::size_t turn = at[(back + at.size() - 1) % at.size()];
                from = to;
                to = turn;
            }
            cycles.cycles.push_back(std::move(cycle));
        }
    }
    for (const auto& [edge, id] : cycleOf) {
        // The same cycle on both sides means the piece parts no two faces. The comparison lists it
        // once.
        if (edge.first < edge.second && cycleOf.at({edge.second, edge.first}) == id)
            cycles.bridges.push_back(edge);
    }
    return cycles;
}

}  // namespace

WallFaces facesOfWalls(const std::vector<WallSegment>& walls, double snap) {
    WallFaces result;
    Arrangement arrangement = arranged(walls, snap);
    if (arrangement.tooMany) {
        result.tooMany = true;
        return result;
    }
    result.loose += pruned(arrangement);
    Cycles cycles = tracedCycles(arrangement);
    // A single wall joining two separate rooms would tie both outlines into one boundary. Removing
    // it can leave new dead ends, hence the pruning and a fresh trace; each round takes at least
    // one piece, so the loop ends.
    while (!cycles.bridges.empty()) {
        for (const auto& [a, b] : cycles.bridges) arrangement.part(a, b);
        result.loose += cycles.bridges.size() + pruned(arrangement);
        cycles = tracedCycles(arrangement);
    }
    std::vector<Polygon> bounded;
    std::vector<Polygon> outer;
    for (const std::vector<std::size_t>& cycle : cycles.cycles) {
        Polygon ring;
        for (const std::size_t k : cycle) ring.push_back(arrangement.points[k]);
        // With the face on the left, a bounded face runs counter-clockwise and has positive area;
        // the outside of a connected group of walls runs the other way.
        const double area = ring.size() >= 3 ? signedArea(ring) : 0.0;
        if (area > 0) {
            bounded.push_back(std::move(ring));
        } else if (area < 0) {
            outer.push_back(std::move(ring));
        }
    }
    std::vector<double> areas;
    std::vector<Box> boxes;
    for (const Polygon& ring : bounded) {
        areas.push_back(signedArea(ring));
        boxes.push_back(boxOf(ring));
    }
    for (Polygon& ring : bounded) result.faces.push_back({std::move(ring), {}});
    // Walls standing free inside a face (a run of walls no wall joins to
    // the walls round it) are its holes: the smallest face round them.
    for (Polygon& ring : outer) {
        // One corner speaks for the whole ring, as walls were split wherever they meet and
        // separate groups do not cross.
        const Point p = ring.front();
        const double area = -signedArea(ring);
        std::size_t within = result.faces.size();
        for (std::size_t f = 0; f < result.faces.size(); ++f) {
            // A group's own faces are no larger than its outer ring, so the area test keeps it
            // from becoming a hole in itself. The box test spares the costlier polygon test.
            if (areas[f] <= area || p.x < boxes[f].left || p.x > boxes[f].right || p.y < boxes[f].bottom ||
                p.y > boxes[f].top || !insidePolygon(p, result.faces[f].outline))
                continue;
            // With faces of 100 and 30 both round a ring of 4, the hole goes to the 30.
            if (within == result.faces.size() || areas[f] < areas[within]) within = f;
        }
        if (within < result.faces.size()) result.faces[within].holes.push_back(std::move(ring));
    }
    return result;
}

std::vector<WallEnd> looseEnds(const std::vector<WallSegment>& walls, double snap) {
    const Arrangement arrangement = arranged(walls, snap);
    std::vector<WallEnd> ends;
    for (std::size_t k = 0; k < arrangement.points.size(); ++k) {
        if (arrangement.next[k].size() != 1) continue;
        const Point at = arrangement.points[k];
        const Point from = arrangement.points[*arrangement.next[k].begin()];
        // Not zero: a new point is made only farther than the snap from those before it. The
        // direction stored points out of the wall, so (0,0) to (4,0) gives (1,0) at its right end.
        const double length = distance(at, from);
        ends.push_back({at, {(at.x - from.x) / length, (at.y - from.y) / length}});
    }
    return ends;
}

}  // namespace sensor_layout
