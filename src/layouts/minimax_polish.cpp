#include "minimax_polish.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bounded_simplex.h"

namespace sensor_layout {
namespace {

// A cell's corner and the two lines it lies on, each either a wall
// (kWall - w for wall w) or the bisector with another sensor (its index).
constexpr std::int64_t kWall = -1;

struct Corner {
    Point at;
    std::int64_t before = kWall;  // the line of the edge that ends here
    std::int64_t after = kWall;   // the line of the edge that starts here
};

using LabelledCell = std::vector<Corner>;

// Keeps the part of `cell` no farther from p than from q (sensor `other`),
// labelling the new edge with `other`.
void clipLabelled(LabelledCell& cell, LabelledCell& scratch, Point p, Point q, std::int64_t other) {
    const Bisector bisector(p, q);
    scratch.clear();
    const std::size_t count = cell.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Corner& a = cell[i];
        const Corner& b = cell[(i + 1) % count];
        const double sa = bisector.side(a.at);
        const double sb = bisector.side(b.at);
        // Each corner kept gets the line its edge leaves along; the line it
        // arrives along is its predecessor's, filled in below.
        if (sa <= 0) {
            // From a corner on the bisector the edge runs along it when the
            // next one is cut off.
            scratch.push_back({a.at, kWall, sa == 0 && sb > 0 ? other : a.after});
        }
        if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
            const Point at = Bisector::crossing(a.at, b.at, sa, sb);
            // Leaving the kept side the edge turns along the bisector;
            // coming back it goes on along the old edge.
            scratch.push_back({at, kWall, sa < 0 ? other : a.after});
        }
    }
    const std::size_t kept = scratch.size();
    for (std::size_t i = 0; i < kept; ++i) scratch[i].before = scratch[(i + kept - 1) % kept].after;
    cell.swap(scratch);
}

double farthestCorner(const LabelledCell& cell, Point p) {
    double farthest = 0.0;
    for (const Corner& c : cell) farthest = std::max(farthest, distance(c.at, p));
    return farthest;
}

// Every sensor's cell, clipped by each sensor near enough to cut it.
std::vector<LabelledCell> labelledCells(const std::vector<Point>& sensors, double length, double breadth) {
    const LabelledCell room = {{{0.0, 0.0}, kWall - 3, kWall - 0},
                               {{length, 0.0}, kWall - 0, kWall - 1},
                               {{length, breadth}, kWall - 1, kWall - 2},
                               {{0.0, breadth}, kWall - 2, kWall - 3}};
    std::vector<LabelledCell> cells(sensors.size());
    LabelledCell scratch;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        LabelledCell cell = room;
        const Point p = sensors[i];
        double reach = farthestCorner(cell, p);
        for (std::size_t j = 0; j < sensors.size() && !cell.empty(); ++j) {
            const Point q = sensors[j];
            if (j == i) continue;
            // A sensor farther than twice the cell's reach cannot cut it;
            // of sensors at one place the first takes the cell.
            if (distance(p, q) > 2 * reach) continue;
            if (q == p) {
                if (j < i) cell.clear();
                continue;
            }
            clipLabelled(cell, scratch, p, q, static_cast<std::int64_t>(j));
            reach = farthestCorner(cell, p);
        }
        cells[i] = std::move(cell);
    }
    return cells;
}

double reachOf(const std::vector<LabelledCell>& cells, const std::vector<Point>& sensors) {
    double reach = 0.0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        reach = std::max(reach, farthestCorner(cells[i], sensors[i]));
    return reach;
}

// A line n · x = c through which a corner's position depends on the sensors.
struct Line {
    Point normal;
    std::int64_t other = kWall;  // the bisector's other sensor, or a wall
};

Line lineOf(std::int64_t label, std::size_t owner, const std::vector<Point>& sensors) {
    if (label >= 0) {
        const Point p = sensors[owner];
        const Point q = sensors[static_cast<std::size_t>(label)];
        return {{q.x - p.x, q.y - p.y}, label};
    }
    const bool upright = label == kWall - 1 || label == kWall - 3;  // x = length or x = 0
    return {upright ? Point{1.0, 0.0} : Point{0.0, 1.0}, label};
}

// A corner's distance from its cell's sensor as a linear function of the
// sensors' moves: the value and the gradient on each sensor it depends on.
struct Constraint {
    double value = 0.0;
    std::size_t sensors[3] = {0, 0, 0};
    Point gradient[3];
    int count = 0;
};

bool linearise(const Corner& corner, std::size_t owner, const std::vector<Point>& sensors, Constraint& out) {
    const Point p = sensors[owner];
    const double d = distance(corner.at, p);
    if (!(d > 0.0)) return false;
    const Line first = lineOf(corner.before, owner, sensors);
    const Line second = lineOf(corner.after, owner, sensors);
    const Point n1 = first.normal;
    const Point n2 = second.normal;
    const double det = n1.x * n2.y - n1.y * n2.x;
    const double scale = std::sqrt((n1.x * n1.x + n1.y * n1.y) * (n2.x * n2.x + n2.y * n2.y));
    // Lines (nearly) parallel do not fix the corner: it is left out, and a
    // step it would spoil is refused by the exact check.
    if (!(std::fabs(det) > 1e-9 * scale)) return false;
    const Point u{(corner.at.x - p.x) / d, (corner.at.y - p.y) / d};
    // The corner x solves [n1; n2] x = c; with w = [n1; n2]^-T u, the
    // distance moves by w · (dc - d[n1; n2] x) - u · dp.
    const double w[2] = {(u.x * n2.y - u.y * n2.x) / det, (n1.x * u.y - n1.y * u.x) / det};
    out = {};
    out.value = d;
    out.sensors[0] = owner;
    out.gradient[0] = {-u.x, -u.y};
    out.count = 1;
    const std::int64_t others[2] = {first.other, second.other};
    for (int r = 0; r < 2; ++r) {
        if (others[r] < 0) continue;
        const auto q = static_cast<std::size_t>(others[r]);
        // The bisector (q - p) · x = (|q|² - |p|²) / 2 moves x by (x - p) · dp + (q - x) · dq.
        out.gradient[0].x += w[r] * (corner.at.x - p.x);
        out.gradient[0].y += w[r] * (corner.at.y - p.y);
        const Point pq = sensors[q];
        int slot = 1;
        while (slot < out.count && out.sensors[slot] != q) ++slot;
        if (slot == out.count) {
            out.sensors[slot] = q;
            out.gradient[slot] = {0.0, 0.0};
            ++out.count;
        }
        out.gradient[slot].x += w[r] * (pq.x - corner.at.x);
        out.gradient[slot].y += w[r] * (pq.y - corner.at.y);
    }
    return true;
}

// The best step within `radius` (each coordinate) by the linearised
// corners at least `reach - band`; empty when none gains.
std::vector<Point> linearStep(const std::vector<LabelledCell>& cells, const std::vector<Point>& sensors,
                              double length, double breadth, double reach, double radius, double band,
                              double& predicted) {
    std::vector<Constraint> constraints;
    constexpr std::size_t kUnused = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> slot(sensors.size(), kUnused);
    std::vector<std::size_t> moved;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (const Corner& corner : cells[i]) {
            if (distance(corner.at, sensors[i]) < reach - band) continue;
            // A corner shared by several cells is one function of the
            // sensors: only the cell of the lowest-numbered sensor gives it.
            const auto index = static_cast<std::int64_t>(i);
            if ((corner.before >= 0 && corner.before < index) || (corner.after >= 0 && corner.after < index))
                continue;
            Constraint c;
            if (!linearise(corner, i, sensors, c)) continue;
            for (int k = 0; k < c.count; ++k) {
                if (slot[c.sensors[k]] == kUnused) {
                    slot[c.sensors[k]] = moved.size();
                    moved.push_back(c.sensors[k]);
                }
            }
            constraints.push_back(c);
        }
    }
    // Variables: per moved sensor, its move in x and in y, each between the
    // trust region and the walls, then t's drop below the reach.
    LinearProgram program;
    program.variables = 2 * moved.size() + 1;
    const std::size_t drop = 2 * moved.size();
    program.objective.assign(program.variables, 0.0);
    program.objective[drop] = 1.0;
    program.upper.assign(program.variables, 0.0);
    program.lower.assign(program.variables, 0.0);
    for (std::size_t k = 0; k < moved.size(); ++k) {
        const Point p = sensors[moved[k]];
        program.upper[2 * k + 0] = std::min(radius, length - p.x);
        program.lower[2 * k + 0] = -std::min(radius, p.x);
        program.upper[2 * k + 1] = std::min(radius, breadth - p.y);
        program.lower[2 * k + 1] = -std::min(radius, p.y);
    }
    program.upper[drop] = reach;
    program.rows.assign(constraints.size() * program.variables, 0.0);
    for (std::size_t r = 0; r < constraints.size(); ++r) {
        const Constraint& c = constraints[r];
        double* const row = &program.rows[r * program.variables];
        for (int k = 0; k < c.count; ++k) {
            const std::size_t base = 2 * slot[c.sensors[k]];
            row[base + 0] += c.gradient[k].x;
            row[base + 1] += c.gradient[k].y;
        }
        row[drop] = 1.0;
        program.limits.push_back(std::max(0.0, reach - c.value));
    }
    const LinearSolution solution = maximise(program);
    predicted = solution.x.empty() ? 0.0 : solution.x[drop];
    std::vector<Point> next = sensors;
    for (std::size_t k = 0; k < moved.size(); ++k) {
        Point& p = next[moved[k]];
        p.x = std::clamp(p.x + solution.x[2 * k + 0], 0.0, length);
        p.y = std::clamp(p.y + solution.x[2 * k + 1], 0.0, breadth);
    }
    return next;
}

}  // namespace

double layoutReach(const std::vector<Point>& sensors, double length, double breadth) {
    return reachOf(labelledCells(sensors, length, breadth), sensors);
}

double polishReach(std::vector<Point>& sensors, double length, double breadth, int steps, double goal) {
    if (sensors.empty()) return layoutReach(sensors, length, breadth);
    std::vector<LabelledCell> cells = labelledCells(sensors, length, breadth);
    double reach = reachOf(cells, sensors);
    // The trust region starts at a twentieth of the reach, grows after a step
    // that delivers most of its promise and shrinks after one refused.
    double radius = 0.05 * reach;
    for (int step = 0; step < steps && reach > goal; ++step) {
        // Corners a step can lift to the top: each moves at most a few
        // times the step, or more only near parallel lines, which the exact
        // check catches.
        const double band = 4 * radius;
        double predicted = 0.0;
        std::vector<Point> trial =
            linearStep(cells, sensors, length, breadth, reach, radius, band, predicted);
        if (!(predicted > 1e-12 * reach)) break;  // no gain to first order: a local optimum
        std::vector<LabelledCell> trialCells = labelledCells(trial, length, breadth);
        const double trialReach = reachOf(trialCells, trial);
        if (trialReach < reach) {
            if (reach - trialReach > 0.5 * predicted) radius = std::min(2 * radius, reach);
            sensors = std::move(trial);
            cells = std::move(trialCells);
            reach = trialReach;
        } else {
            radius *= 0.25;
        }
        if (radius < 1e-10 * reach) break;
    }
    return reach;
}

}  // namespace sensor_layout
