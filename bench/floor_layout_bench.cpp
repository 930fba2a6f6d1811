// Prints, for floors of several outlines, the sensors the covering and
// fewest layouts need beside the lower bound, with the time each takes;
// and a rectangle given as an outline, straight and turned into survey
// coordinates, beside the rectangle's own fewest layout; rooms whose walls
// and columns block the view, under each rule; and small rooms of
// any outline beside their lower bounds, some at a count known by
// construction.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "covering_bounds.h"
#include "floor_layout.h"
#include "rectangle_plan.h"
#include "turned_polygon.h"
#include "unit_sequence.h"

namespace {

namespace sl = sensor_layout;

sl::Polygon scaled(const sl::Polygon& polygon, double factor) {
    sl::Polygon result;
    for (const sl::Point p : polygon) result.push_back({p.x * factor, p.y * factor});
    return result;
}

struct Timed {
    std::size_t count = 0;
    double seconds = 0.0;
};

Timed timed(const sl::Floor& floor, double radius, sl::PlanLayout layout, double clearance = 0.0) {
    const auto started = std::chrono::steady_clock::now();
    const sl::FloorLayout planned =
        sl::planFloor(floor, radius, layout, sl::kDefaultEffort, sl::kDefaultMaxSensors, clearance);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return {planned.coverage.fullyCovered ? planned.sensors.size() : 0, took.count()};
}

void row(const char* name, const sl::Floor& floor, double radius) {
    const Timed covering = timed(floor, radius, sl::PlanLayout::Covering);
    const Timed fewest = timed(floor, radius, sl::PlanLayout::Fewest);
    const std::uint64_t bound = sl::floorLowerBound(floor, radius);
    // The area over the inscribed hexagon's: a bound for convex floors, and
    // the figure the best coverings of large floors approach.
    const double hexagons = std::ceil(sl::floorArea(floor) / sl::hexagonArea(radius));
    std::printf("%-34s %8llu %9zu %7.2f %8zu %7.2f %8.3f %8.3f\n", name,
                static_cast<unsigned long long>(bound), covering.count, covering.seconds, fewest.count,
                fewest.seconds, static_cast<double>(fewest.count) / static_cast<double>(bound),
                static_cast<double>(fewest.count) / hexagons);
}

sl::Polygon regular(std::size_t corners, double radius, sl::Point centre = {}) {
    sl::Polygon ring;
    for (std::size_t i = 0; i < corners; ++i) {
        const double angle =
            0.3 + 2 * std::acos(-1.0) * static_cast<double>(i) / static_cast<double>(corners);
        ring.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return ring;
}

// Small rooms of any outline: the fewest found beside the lower bound,
// whether that proves it the fewest, the count known by construction
// (- where no one knows it) and the time, at range 2; at the default
// effort, then at effort 8, which spends its steps on the proof too.
void smallRooms() {
    std::printf("\n%-34s %8s %8s %7s %7s %7s %8s %8s %7s %7s\n", "small rooms (range 2)", "fewest", "bound",
                "proved", "known", "s", "fewest 8", "bound 8", "proved", "s");
    const double pentagonSide = 2.3 / (2 * std::sin(std::acos(-1.0) / 5));
    const struct {
        const char* name;
        sl::Floor floor;
        int known;
    } rooms[] = {
        {"pentagon within the disc", {regular(5, 0.999), {}}, 1},
        {"octagon within the disc", {regular(8, 0.999), {}}, 1},
        {"12-gon within the disc", {regular(12, 0.999), {}}, 1},
        {"32-gon within the disc, far away", {regular(32, 0.999, {512345.678, 7034567.25}), {}}, 1},
        {"triangle of side 1.7", {{{0, 0}, {1.7, 0}, {0.85, 1.7 * std::sqrt(3.0) / 2}}, {}}, 1},
        {"triangle of side 3.3", {{{0, 0}, {3.3, 0}, {1.65, 3.3 * std::sqrt(3.0) / 2}}, {}}, 3},
        {"pentagon of side 2.3", {regular(5, pentagonSide), {}}, 5},
        {"hexagon of side 2", {regular(6, 2.0), {}}, -1},
        {"L of 6 x 4 less 3 x 2", {{{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}}, {}}, -1},
        {"room 5 x 4 with a column",
         {{{0, 0}, {5, 0}, {5, 4}, {0, 4}}, {{{2, 1.5}, {3, 1.5}, {3, 2.5}, {2, 2.5}}}},
         -1},
        {"room 5 x 4 turned, far away",
         {sl::turnedPolygon({{0, 0}, {5, 0}, {5, 4}, {0, 4}}, 0.7, {512345.678, 7034567.25}), {}},
         -1},
        {"room 5 x 4, column of 0.5",
         {{{0, 0}, {5, 0}, {5, 4}, {0, 4}}, {{{2.25, 1.75}, {2.75, 1.75}, {2.75, 2.25}, {2.25, 2.25}}}},
         -1},
        {"four sides, about 4.9 x 2.5",
         {{{2.445, 1.137}, {0.523, 2.514}, {-0.048, 1.847}, {0.409, -2.359}}, {}},
         -1},
        // At range 3 the square's radius is 1.5 of the others' 1: drawn
        // two thirds the size, it is the same room.
        {"square 10 x 10 at range 3", {{{0, 0}, {20.0 / 3, 0}, {20.0 / 3, 20.0 / 3}, {0, 20.0 / 3}}, {}}, -1},
    };
    int proved = 0;
    int provedHarder = 0;
    std::uint64_t gap = 0;
    std::uint64_t gapHarder = 0;
    for (const auto& room : rooms) {
        const auto started = std::chrono::steady_clock::now();
        const sl::FloorLayout planned = sl::planFloor(room.floor, 1.0, sl::PlanLayout::Fewest,
                                                      sl::kDefaultEffort, sl::kDefaultMaxSensors);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        const bool isProved = planned.sensors.size() == planned.lowerBound;
        proved += isProved ? 1 : 0;
        const auto again = std::chrono::steady_clock::now();
        const sl::FloorLayout harder =
            sl::planFloor(room.floor, 1.0, sl::PlanLayout::Fewest, 8, sl::kDefaultMaxSensors);
        const std::chrono::duration<double> tookHarder = std::chrono::steady_clock::now() - again;
        const bool harderProved = harder.sensors.size() == harder.lowerBound;
        provedHarder += harderProved ? 1 : 0;
        gap += planned.sensors.size() - planned.lowerBound;
        gapHarder += harder.sensors.size() - harder.lowerBound;
        std::printf("%-34s %8zu %8llu %7s %7s %7.2f %8zu %8llu %7s %7.2f\n", room.name,
                    planned.sensors.size(), static_cast<unsigned long long>(planned.lowerBound),
                    isProved ? "yes" : "no", room.known < 0 ? "-" : std::to_string(room.known).c_str(),
                    took.count(), harder.sensors.size(), static_cast<unsigned long long>(harder.lowerBound),
                    harderProved ? "yes" : "no", tookHarder.count());
    }
    std::printf(
        "%d of %zu small rooms proved at their fewest, %d at effort 8; the rest %llu sensors above "
        "their bounds, %llu at effort 8\n",
        proved, std::size(rooms), provedHarder, static_cast<unsigned long long>(gap),
        static_cast<unsigned long long>(gapHarder));
}

}  // namespace

int main() {
    const sl::Polygon l = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};
    const sl::Polygon u = {{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}};
    const sl::Polygon t = {{0, 4}, {4, 4}, {4, 0}, {7, 0}, {7, 4}, {11, 4}, {11, 7}, {0, 7}};
    std::printf("%-34s %8s %9s %7s %8s %7s %8s %8s\n", "floor (range 2)", "bound", "covering", "s", "fewest",
                "s", "x bound", "x area/hex");
    for (const double factor : {1.0, 4.0, 10.0}) {
        row(("L x" + std::to_string(static_cast<int>(factor))).c_str(), {scaled(l, factor), {}}, 1.0);
        row(("U x" + std::to_string(static_cast<int>(factor))).c_str(), {scaled(u, factor), {}}, 1.0);
        row(("T x" + std::to_string(static_cast<int>(factor))).c_str(), {scaled(t, factor), {}}, 1.0);
    }
    const sl::Polygon hall = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    std::vector<sl::Polygon> columns;
    for (int i = 1; i < 8; ++i) {
        for (int j = 1; j < 4; ++j) {
            columns.push_back({{i * 5.0 - 0.3, j * 5.0 - 0.3},
                               {i * 5.0 + 0.3, j * 5.0 - 0.3},
                               {i * 5.0 + 0.3, j * 5.0 + 0.3},
                               {i * 5.0 - 0.3, j * 5.0 + 0.3}});
        }
    }
    row("hall 40 x 20, 21 columns", {hall, columns}, 1.0);

    // An office floor of 50 rooms: rectangles and L's of 3 to 9 m, every
    // fifth with a column, at range 4 (reach 2), at the default effort.
    {
        double seconds = 0.0;
        std::size_t total = 0;
        std::uint64_t bounds = 0;
        sl::UnitSequence next(5);
        for (int room = 0; room < 50; ++room) {
            const double width = 3 + 6 * next();
            const double depth = 3 + 6 * next();
            const sl::Point at{(room % 10) * 10.0, (room / 10) * 10.0};
            sl::Floor floor;
            if (room % 3 == 0) {
                floor.outline = {at,
                                 {at.x + width, at.y},
                                 {at.x + width, at.y + depth / 2},
                                 {at.x + width / 2, at.y + depth / 2},
                                 {at.x + width / 2, at.y + depth},
                                 {at.x, at.y + depth}};
            } else {
                floor.outline = {
                    at, {at.x + width, at.y}, {at.x + width, at.y + depth}, {at.x, at.y + depth}};
            }
            if (room % 5 == 0) {
                floor.columns.push_back({{at.x + 1, at.y + 1},
                                         {at.x + 1.4, at.y + 1},
                                         {at.x + 1.4, at.y + 1.4},
                                         {at.x + 1, at.y + 1.4}});
            }
            const Timed planned = timed(floor, 2.0, sl::PlanLayout::Fewest);
            seconds += planned.seconds;
            total += planned.count;
            bounds += sl::floorLowerBound(floor, 2.0);
        }
        std::printf("\n%-34s %8llu %9s %7s %8zu %7.2f %8.3f\n", "office floor, 50 rooms (range 4)",
                    static_cast<unsigned long long>(bounds), "", "", total, seconds,
                    static_cast<double>(total) / static_cast<double>(bounds));
    }

    // Sensors kept from the walls: the price of a clearance of a quarter
    // and half of the reach.
    std::printf("\n%-34s %8s %7s %8s %7s %8s %7s\n", "fewest with a wall clearance", "none", "s", "0.25", "s",
                "0.5", "s");
    for (const auto& [name, outline] : {std::pair{"L x4", l}, std::pair{"U x4", u}, std::pair{"T x4", t}}) {
        const sl::Floor floor{scaled(outline, 4.0), {}};
        const Timed none = timed(floor, 1.0, sl::PlanLayout::Fewest);
        const Timed quarter = timed(floor, 1.0, sl::PlanLayout::Fewest, 0.25);
        const Timed half = timed(floor, 1.0, sl::PlanLayout::Fewest, 0.5);
        std::printf("%-34s %8zu %7.2f %8zu %7.2f %8zu %7.2f\n", name, none.count, none.seconds, quarter.count,
                    quarter.seconds, half.count, half.seconds);
    }

    // Walls and columns that block the view: count and time under each
    // rule.
    std::printf("\n%-34s %8s %7s %8s %7s %8s %7s\n", "fewest when walls block", "none", "s", "walls", "s",
                "+columns", "s");
    std::vector<sl::Polygon> hallColumns;
    for (int i = 1; i < 4; ++i) {
        for (int j = 1; j < 3; ++j) {
            hallColumns.push_back({{i * 5.0 - 0.3, j * 4.0 - 0.3},
                                   {i * 5.0 + 0.3, j * 4.0 - 0.3},
                                   {i * 5.0 + 0.3, j * 4.0 + 0.3},
                                   {i * 5.0 - 0.3, j * 4.0 + 0.3}});
        }
    }
    const sl::Polygon hairpin = {{0, 0}, {20, 0}, {20, 4.2}, {0, 4.2}, {0, 2.2}, {18, 2.2}, {18, 2}, {0, 2}};
    // A hall of 50 x 40 columns 0.4 a side, 4 apart: at range 7.5 a
    // sensor sees past few of them.
    std::vector<sl::Polygon> manyColumns;
    for (int i = 1; i <= 50; ++i) {
        for (int j = 1; j <= 40; ++j) {
            manyColumns.push_back({{i * 4.0 - 0.2, j * 4.0 - 0.2},
                                   {i * 4.0 + 0.2, j * 4.0 - 0.2},
                                   {i * 4.0 + 0.2, j * 4.0 + 0.2},
                                   {i * 4.0 - 0.2, j * 4.0 + 0.2}});
        }
    }
    // A 10 x 5 room whose bottom wall is traced with 2,000 corners on its
    // line, and a comb of 200 teeth 0.5 wide and 3 long, 0.5 apart.
    sl::Polygon traced;
    for (int i = 0; i < 2000; ++i) traced.push_back({10.0 * i / 2000, 0});
    for (const sl::Point p : {sl::Point{10, 0}, sl::Point{10, 5}, sl::Point{0, 5}}) traced.push_back(p);
    sl::Polygon comb{{0, 0}, {200, 0}, {200, 2}};
    for (int i = 0; i < 200; ++i) {
        const double x = 200.0 - i;
        comb.push_back({x, 5});
        comb.push_back({x - 0.5, 5});
        comb.push_back({x - 0.5, 2});
        if (i < 199) comb.push_back({x - 1, 2});
    }
    comb.push_back({0, 2});
    // A square spiral corridor 1.2 wide, its walls 0.4 thick, of 12 turns
    // (98 corners): every row and column of the floor crosses every turn.
    std::vector<sl::Point> middle{{0, 0}};
    const sl::Point heading[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int arm = 0; arm < 48; ++arm) {
        const double length = 1.6 * static_cast<double>(arm / 2 + 1);  // two arms a length
        middle.push_back(
            {middle.back().x + heading[arm % 4].x * length, middle.back().y + heading[arm % 4].y * length});
    }
    sl::Polygon left;
    sl::Polygon right;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        // Each corner 0.6 either side, mitred where the corridor turns.
        double x = 0.0;
        double y = 0.0;
        for (const std::size_t from : {i - 1, i}) {
            if (from >= middle.size() - 1) continue;
            const double dx = middle[from + 1].x - middle[from].x;
            const double dy = middle[from + 1].y - middle[from].y;
            const double length = std::hypot(dx, dy);
            x += -dy / length;
            y += dx / length;
        }
        left.push_back({middle[i].x + 0.6 * x, middle[i].y + 0.6 * y});
        right.push_back({middle[i].x - 0.6 * x, middle[i].y - 0.6 * y});
    }
    sl::Polygon spiral = left;
    spiral.insert(spiral.end(), right.rbegin(), right.rend());
    const struct {
        const char* name;
        sl::Floor floor;
        double radius;
    } sighted[] = {
        {"L x1, range 2", {l, {}}, 1.0},
        {"U x1, range 2", {u, {}}, 1.0},
        {"T x1, range 2", {t, {}}, 1.0},
        {"hairpin 20 x 4.2, range 7.5", {hairpin, {}}, 3.75},
        {"hall 20 x 12, 6 columns, range 5", {{{0, 0}, {20, 0}, {20, 12}, {0, 12}}, hallColumns}, 2.5},
        {"U x4, range 2", {scaled(u, 4.0), {}}, 1.0},
        {"hall 40 x 20, 21 columns, range 2", {hall, columns}, 1.0},
        {"hall 204 x 164, 2,000 columns, 7.5", {{{0, 0}, {204, 0}, {204, 164}, {0, 164}}, manyColumns}, 3.75},
        {"10 x 5, 2,000 corners a wall, 2", {traced, {}}, 1.0},
        {"comb of 200 teeth, range 3", {comb, {}}, 1.5},
        {"spiral corridor, 12 turns, range 2", {spiral, {}}, 1.0},
    };
    for (const auto& [name, floor, radius] : sighted) {
        Timed rules[3];
        const sl::SightRule each[] = {sl::SightRule::None, sl::SightRule::Walls,
                                      sl::SightRule::WallsAndColumns};
        for (int k = 0; k < 3; ++k) {
            const auto began = std::chrono::steady_clock::now();
            const sl::FloorLayout planned =
                sl::planFloor(floor, radius, sl::PlanLayout::Fewest, sl::kDefaultEffort,
                              sl::kDefaultMaxSensors, 0.0, nullptr, each[k]);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
            rules[k] = {planned.coverage.fullyCovered ? planned.sensors.size() : 0, spent.count()};
        }
        std::printf("%-34s %8zu %7.2f %8zu %7.2f %8zu %7.2f\n", name, rules[0].count, rules[0].seconds,
                    rules[1].count, rules[1].seconds, rules[2].count, rules[2].seconds);
    }

    std::printf("\n%-34s %9s %8s\n", "rectangle 17 x 9 (range 2)", "sensors", "s");
    sl::PlanInput input;
    input.range = 2;
    input.length = 17;
    input.breadth = 9;
    input.layout = sl::PlanLayout::Fewest;
    const auto started = std::chrono::steady_clock::now();
    const sl::PlanOutcome own = sl::makePlan(input);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("%-34s %9llu %8.2f\n", "the rectangle's own fewest",
                static_cast<unsigned long long>(own.plan.sensorCount()), took.count());
    const sl::Polygon rectangle = {{0, 0}, {17, 0}, {17, 9}, {0, 9}};
    const Timed straight = timed({rectangle, {}}, 1.0, sl::PlanLayout::Fewest);
    std::printf("%-34s %9zu %8.2f\n", "as an outline", straight.count, straight.seconds);
    for (const double angle : {0.3, 1.1, 2.5}) {
        const Timed moved = timed({sl::turnedPolygon(rectangle, angle, {512345.678, 7034567.25}), {}}, 1.0,
                                  sl::PlanLayout::Fewest);
        std::printf("turned %.1f rad, at (512345.678, ...)  %9zu %8.2f\n", angle, moved.count, moved.seconds);
    }
    smallRooms();
    return 0;
}
