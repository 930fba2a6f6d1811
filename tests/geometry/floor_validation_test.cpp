// Floors a drawing can hold, and the message for each that cannot be planned.
#include "floor_validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "unit_sequence.h"

namespace sensor_layout {
namespace {

Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// A regular polygon of `count` corners.
Polygon manyCorners(std::size_t count) {
    Polygon ring;
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2 * 3.141592653589793 * static_cast<double>(i) / static_cast<double>(count);
        ring.push_back({100 * std::cos(angle), 100 * std::sin(angle)});
    }
    return ring;
}

const Polygon kL = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};

TEST(FloorValidation, FloorsThatCanBePlanned) {
    const std::vector<Floor> floors = {
        {kL, {}},
        // Closed as drawings close them, a corner twice, a corner on a
        // straight wall, and turning the other way.
        {{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}}, {}},
        {{{0, 0}, {4, 0}, {4, 0}, {4, 3}, {0, 3}}, {}},
        {{{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}}, {}},
        {{{0, 3}, {4, 3}, {4, 0}, {0, 0}}, {}},
        {kL, {rectangle(1, 1, 2, 2), rectangle(6, 1, 7, 2), {{3, 4}, {4, 5}, {3, 6}}}},
        {manyCorners(kMostCorners), {}},
        {{{512345.678, 7034567.25}, {512355.678, 7034567.25}, {512355.678, 7034577.25}}, {}},
    };
    for (const Floor& floor : floors)
        EXPECT_EQ(floorProblem(floor), "") << floor.outline.size() << " corners";
}

TEST(FloorValidation, EachProblemIsNamed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        Floor floor;
        const char* message;
    } cases[] = {
        {{{{0, 0}, {4, 4}, {4, 0}, {0, 3}}, {}}, "the outline crosses itself: edges 1 and 3"},
        // A spike that runs back along its own wall.
        {{{{0, 0}, {6, 0}, {3, 0}, {3, 3}, {0, 3}}, {}}, "the outline crosses itself: edges 1 and 2"},
        // A corner that comes back to touch a wall.
        {{{{0, 0}, {6, 0}, {6, 4}, {3, 0}, {0, 4}}, {}}, "the outline crosses itself: edges 1 and 3"},
        {{{{0, 0}, {4, 0}, {0, 0}}, {}}, "the outline has fewer than three distinct corners"},
        {{{{0, 0}, {2, 0}, {4, 0}}, {}}, "the outline encloses no area"},
        {{{{0, 0}, {4, 0}, {4, nan}}, {}}, "the outline's corner 3 is not a number"},
        {{{{0, 0}, {4e10, 0}, {4, 3}}, {}},
         "the outline's corner 2 lies farther than 10^10 from the drawing's origin"},
        {{kL, {rectangle(4, 2.5, 6, 3.5)}}, "column 1 touches or crosses a wall"},
        {{kL, {rectangle(4, 1, 5, 3)}}, "column 1 touches or crosses a wall"},
        {{kL, {rectangle(1, 1, 2, 2), rectangle(8, 4, 9, 5)}}, "column 2 lies outside the outline"},
        {{kL, {rectangle(1, 1, 3, 2), rectangle(2, 1.5, 4, 2.5)}}, "columns 1 and 2 touch or cross"},
        {{kL, {rectangle(1, 1, 4, 2.5), rectangle(2, 1.5, 3, 2)}},
         "columns 1 and 2 lie one inside the other"},
        {{kL, {{{1, 1}, {2, 1}}}}, "column 1 has fewer than three distinct corners"},
        {{manyCorners(kMostCorners + 1), {}},
         "the outline has 10001 corners, more than the 10000 a room or column may have"},
    };
    for (const auto& each : cases) EXPECT_EQ(floorProblem(each.floor), each.message);
}

// Columns are compared only with those whose boxes meet theirs: the first
// pair found wrong is the one comparing every pair in order finds, each
// pair checked on a floor of its own.
TEST(FloorValidation, ColumnsAreComparedWithEveryColumnTheyMayMeet) {
    const Polygon outline = rectangle(0, 0, 60, 60);
    int refused = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        UnitSequence next(seed);
        std::vector<Polygon> columns;
        // Squares and triangles on a half-unit grid, so that some share an
        // edge or a corner, some lie inside others, most stand apart.
        const std::size_t count = 5 + static_cast<std::size_t>(next() * 40);
        // Half the floors are lattices of columns about as wide as the
        // grid's cells, so that many cross a cell's edge.
        const bool lattice = seed % 2 == 0;
        for (std::size_t i = 0; i < 361 && lattice; ++i) {
            const std::size_t column = i % 19;
            const std::size_t row = i / 19;
            const double x = 1 + 3.0 * static_cast<double>(column) + (next() < 0.3 ? 0.5 : 0.0);
            const double y = 1 + 3.0 * static_cast<double>(row) + (next() < 0.3 ? 0.5 : 0.0);
            const double size = next() < 0.97 ? 2 : 2.5;
            columns.push_back(rectangle(x, y, x + size, y + size));
        }
        for (std::size_t i = 0; i < count && !lattice; ++i) {
            const double x = 1 + std::floor(next() * 112) / 2;
            const double y = 1 + std::floor(next() * 112) / 2;
            const double size = next() < 0.1 ? 3 : 0.5 + std::floor(next() * 3) / 2;
            if (next() < 0.5) {
                columns.push_back(rectangle(x, y, std::min(x + size, 59.0), std::min(y + size, 59.0)));
            } else {
                columns.push_back({{x, y}, {std::min(x + size, 59.0), y}, {x, std::min(y + size, 59.0)}});
            }
        }
        std::string expected;
        for (std::size_t c = 0; c < columns.size() && expected.empty(); ++c) {
            for (std::size_t other = 0; other < c && expected.empty(); ++other) {
                const std::string pair = floorProblem({outline, {columns[other], columns[c]}});
                if (pair.empty()) continue;
                ASSERT_EQ(pair.rfind("columns 1 and 2 ", 0), 0U) << pair;
                expected = "columns " + std::to_string(other + 1) + " and " + std::to_string(c + 1) +
                           pair.substr(std::string("columns 1 and 2").size());
            }
        }
        EXPECT_EQ(floorProblem({outline, columns}), expected) << seed;
        refused += expected.empty() ? 0 : 1;
    }
    // Both kinds of floor were tried.
    EXPECT_GT(refused, 5);
    EXPECT_LT(refused, 35);
}

}  // namespace
}  // namespace sensor_layout
