#include "floor_validation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sensor_layout {
namespace {

// Which side of a -> b the point c is: +1 left, -1 right, 0 on the line.
// Long double keeps more of the products' digits; the sign of an exact
// zero is what matters for corners that share a line.
int side(Point a, Point b, Point c) {
    const long double value = static_cast<long double>(b.x - a.x) * static_cast<long double>(c.y - a.y) -
                              static_cast<long double>(b.y - a.y) * static_cast<long double>(c.x - a.x);
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// Whether c, on the line through a and b, lies between them (ends included).
bool between(Point a, Point b, Point c) {
    return std::fmin(a.x, b.x) <= c.x && c.x <= std::fmax(a.x, b.x) && std::fmin(a.y, b.y) <= c.y &&
           c.y <= std::fmax(a.y, b.y);
}

// Whether the closed segments ab and cd share a point.
bool meet(Point a, Point b, Point c, Point d) {
    const int abc = side(a, b, c);
    const int abd = side(a, b, d);
    const int cda = side(c, d, a);
    const int cdb = side(c, d, b);
    if (abc * abd < 0 && cda * cdb < 0) return true;
    return (abc == 0 && between(a, b, c)) || (abd == 0 && between(a, b, d)) ||
           (cda == 0 && between(c, d, a)) || (cdb == 0 && between(c, d, b));
}

std::string number(std::size_t index) { return std::to_string(index + 1); }

// Edges i and j (i < j) of one ring: neighbours share a corner and may not
// meet anywhere else (a spike that doubles back does).
std::string selfCrossing(const Polygon& ring) {
    const std::size_t count = ring.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point a = ring[i];
        const Point b = ring[(i + 1) % count];
        for (std::size_t j = i + 1; j < count; ++j) {
            const Point c = ring[j];
            const Point d = ring[(j + 1) % count];
            const bool next = j == i + 1;
            const bool wraps = i == 0 && j == count - 1;
            if (next || wraps) {
                // Sharing a corner is what neighbours do; lying along each
                // other is not.
                const Point shared = next ? b : a;
                const Point far1 = next ? a : b;
                const Point far2 = next ? d : c;
                if (side(far1, shared, far2) == 0 && !between(far1, far2, shared)) {
                    return "edges " + number(i) + " and " + number(j);
                }
                continue;
            }
            if (meet(a, b, c, d)) return "edges " + number(i) + " and " + number(j);
        }
    }
    return "";
}

// The problem with one ring on its own, named `what` ("the outline",
// "column 2").
std::string ringProblem(const Polygon& ring, const std::string& what) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point p = ring[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return what + "'s corner " + number(i) + " is not a number";
        }
        if (std::fabs(p.x) > kLargestCoordinate || std::fabs(p.y) > kLargestCoordinate) {
            return what + "'s corner " + number(i) + " lies farther than 10^10 from the drawing's origin";
        }
    }
    if (ring.size() < 3) return what + " has fewer than three distinct corners";
    if (ring.size() > kMostCorners) {
        return what + " has " + std::to_string(ring.size()) + " corners, more than the " +
               std::to_string(kMostCorners) + " a room or column may have";
    }
    if (signedArea(ring) == 0.0) return what + " encloses no area";
    if (const std::string crossing = selfCrossing(ring); !crossing.empty()) {
        return what + " crosses itself: " + crossing;
    }
    return "";
}

// The columns' boxes in the cells of a grid over the floor.
class ColumnGrid {
public:
    ColumnGrid(const std::vector<Polygon>& columns, const Box& floor) {
        for (const Polygon& column : columns) boxes_.push_back(boxOf(column));
        const double width = floor.right - floor.left;
        const double height = floor.top - floor.bottom;
        const double count = static_cast<double>(std::max<std::size_t>(columns.size(), 1));
        // About one column a cell, but never so fine that a column spans
        // many cells, nor so many cells that they outnumber the columns
        // by far.
        double cell = std::sqrt(width * height / count);
        for (const Box& box : boxes_)
            cell = std::max(cell, std::max(box.right - box.left, box.top - box.bottom));
        if (!(cell > 0) || !std::isfinite(cell)) cell = 1.0;
        cell_ = cell;
        left_ = floor.left;
        bottom_ = floor.bottom;
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            const Box& box = boxes_[i];
            if (!(box.left <= box.right) || !std::isfinite(box.left + box.right + box.bottom + box.top)) {
                unplaced_.push_back(i);
                continue;
            }
            const auto [x0, x1, y0, y1] = span(box);
            for (long x = x0; x <= x1; ++x) {
                for (long y = y0; y <= y1; ++y) cells_[{x, y}].push_back(i);
            }
        }
    }

    // The columns before `c` whose boxes meet its box, in their order.
    void earlierMeeting(std::size_t c, std::vector<std::size_t>& out) const {
        out.clear();
        const Box& box = boxes_[c];
        const auto add = [&](std::size_t other) {
            if (other < c && boxes_[other].meets(box)) out.push_back(other);
        };
        for (const std::size_t other : unplaced_) add(other);
        if (box.left <= box.right && std::isfinite(box.left + box.right + box.bottom + box.top)) {
            const auto [x0, x1, y0, y1] = span(box);
            for (long x = x0; x <= x1; ++x) {
                for (long y = y0; y <= y1; ++y) {
                    const auto found = cells_.find({x, y});
                    if (found == cells_.end()) continue;
                    for (const std::size_t other : found->second) add(other);
                }
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    std::array<long, 4> span(const Box& box) const {
        const auto at = [](double value) {
            return static_cast<long>(std::floor(std::clamp(value, -1e15, 1e15)));
        };
        return {at((box.left - left_) / cell_), at((box.right - left_) / cell_),
                at((box.bottom - bottom_) / cell_), at((box.top - bottom_) / cell_)};
    }

    std::vector<Box> boxes_;
    std::vector<std::size_t> unplaced_;  // boxes of no size or not numbers: compared with all
    std::map<std::pair<long, long>, std::vector<std::size_t>> cells_;
    double cell_ = 1.0;
    double left_ = 0.0;
    double bottom_ = 0.0;
};

}  // namespace

bool ringsMeet(const Polygon& first, const Polygon& second) {
    for (std::size_t i = 0; i < first.size(); ++i) {
        for (std::size_t j = 0; j < second.size(); ++j) {
            if (meet(first[i], first[(i + 1) % first.size()], second[j], second[(j + 1) % second.size()])) {
                return true;
            }
        }
    }
    return false;
}

Polygon withoutRepeats(const Polygon& ring) {
    Polygon result;
    result.reserve(ring.size());
    for (const Point p : ring) {
        if (result.empty() || !(result.back() == p)) result.push_back(p);
    }
    while (result.size() > 1 && result.back() == result.front()) result.pop_back();
    return result;
}

std::string floorProblem(const Floor& floor) {
    const Polygon outline = withoutRepeats(floor.outline);
    if (std::string problem = ringProblem(outline, "the outline"); !problem.empty()) return problem;
    std::vector<Polygon> columns;
    columns.reserve(floor.columns.size());
    for (const Polygon& column : floor.columns) columns.push_back(withoutRepeats(column));
    // Two columns can touch, or lie one in the other, only where their
    // boxes meet: each is compared with those sharing a cell of a grid
    // about a column's spacing wide, not with every other.
    ColumnGrid grid(columns, boxOf(outline));
    std::vector<std::size_t> near;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string name = "column " + number(c);
        if (std::string problem = ringProblem(columns[c], name); !problem.empty()) return problem;
        if (ringsMeet(columns[c], outline)) return name + " touches or crosses a wall";
        if (!insidePolygon(columns[c].front(), outline)) return name + " lies outside the outline";
        grid.earlierMeeting(c, near);
        for (const std::size_t other : near) {
            const std::string pair = "columns " + number(other) + " and " + number(c);
            if (ringsMeet(columns[other], columns[c])) return pair + " touch or cross";
            if (insidePolygon(columns[c].front(), columns[other]) ||
                insidePolygon(columns[other].front(), columns[c])) {
                return pair + " lie one inside the other";
            }
        }
    }
    return "";
}

}  // namespace sensor_layout
