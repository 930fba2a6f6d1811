#include "fewest_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include "covering_bounds.h"
#include "lattice_farthest.h"
#include "rectangle_plan.h"
#include "test_sizes.h"

namespace sensor_layout {
namespace {

PlanInput fewestInput(float range, float length, float breadth, int effort = kDefaultEffort) {
    PlanInput input;
    input.range = range;
    input.length = length;
    input.breadth = breadth;
    input.layout = PlanLayout::Fewest;
    input.effort = effort;
    return input;
}

Plan fewestPlan(float range, float length, float breadth, int effort = kDefaultEffort) {
    const PlanOutcome outcome = makePlan(fewestInput(range, length, breadth, effort));
    EXPECT_EQ(outcome.error, "");
    return outcome.plan;
}

std::vector<Point> asPoints(const Plan& plan) {
    std::vector<Point> points;
    forEachSensor(plan, [&points](float x, float y) {
        points.push_back({static_cast<double>(x), static_cast<double>(y)});
        return true;
    });
    return points;
}

// Every fewest layout covers the floor as written, by an independent check
// too, and never needs more sensors than the covering grid.
TEST(Fewest, CoversAndNeverBeatsTheGridByLosing) {
    const float rooms[][3] = {{3, 10, 10},     {2, 10, 6}, {2, 6, 10},    {2, 30, 8}, {1, 7.5f, 4},
                              {0.5f, 2, 1.5f}, {10, 6, 8}, {2, 40, 1.5f}, {4, 3, 17}, {1, 4, 2}};
    for (const auto& room : rooms) {
        const Plan plan = fewestPlan(room[0], room[1], room[2]);
        const double radius = static_cast<double>(room[0]) / 2;
        SCOPED_TRACE(testing::Message() << room[0] << " " << room[1] << " " << room[2]);
        ASSERT_GT(plan.sensorCount(), 0U);
        EXPECT_TRUE(plan.coverage.fullyCovered);
        EXPECT_LE(plan.sensorCount(), plan.fullCoverage.nx * plan.fullCoverage.ny);
        EXPECT_GE(plan.sensorCount(), plan.lowerBound);
        const std::vector<Point> points = asPoints(plan);
        EXPECT_LE(latticeFarthest(points, static_cast<double>(room[1]), static_cast<double>(room[2]), 200),
                  radius);
        for (const Point p : points) {
            EXPECT_TRUE(p.x >= 0 && p.x <= static_cast<double>(room[1]) && p.y >= 0 &&
                        p.y <= static_cast<double>(room[2]));
        }
    }
}

TEST(Fewest, FindsTheProvenSmallCoveringsOfASquare) {
    // Range just above twice the optimal radius for n discs: n sensors suffice.
    const std::pair<int, double> optimal[] = {
        {2, std::sqrt(5.0) / 4}, {3, std::sqrt(65.0) / 16}, {4, std::sqrt(2.0) / 4},
        {5, 0.326160584},        {6, 0.298727062},          {7, 0.274291885},
        {9, 0.230636928},        {10, 0.218233513},         {13, 0.194312371}};
    for (const auto& [n, radius] : optimal) {
        const Plan plan = fewestPlan(static_cast<float>(2 * radius * 1.01), 1, 1);
        EXPECT_EQ(plan.sensorCount(), static_cast<std::uint64_t>(n)) << n;
    }
}

// Within two thousandths of the best known reach, where moving each sensor
// to the centre of its cell's smallest circle stalls a sensor short (11 and
// 17 took 12 and 18): the exact steps reach the best known counts.
TEST(Fewest, ReachesTheBestKnownCountsJustAboveTheirReach) {
    const std::pair<int, double> best[] = {{8, 0.260300106}, {11, 0.212516016}, {17, 0.165448170}};
    for (const auto& [n, radius] : best) {
        const Plan plan = fewestPlan(static_cast<float>(2 * radius * 1.002), 1, 1);
        EXPECT_EQ(plan.sensorCount(), static_cast<std::uint64_t>(n)) << n;
        EXPECT_TRUE(plan.coverage.fullyCovered) << n;
    }
}

// A larger effort repeats a smaller one's restarts before its own, so it
// never ends with more sensors, in rooms where the search decides the count.
TEST(Fewest, MoreEffortNeverMeansMoreSensors) {
    const float rooms[][3] = {{static_cast<float>(2 * 0.179239337 * 1.002), 1, 1},
                              {static_cast<float>(2 * 0.212516016 * 1.001), 1, 1}};
    for (const auto& room : rooms) {
        SCOPED_TRACE(testing::Message() << room[0] << " " << room[1] << " " << room[2]);
        std::uint64_t before = 0;
        for (const int effort : {0, 1, 2}) {
            const Plan plan = fewestPlan(room[0], room[1], room[2], effort);
            EXPECT_TRUE(plan.coverage.fullyCovered);
            if (before != 0) {
                EXPECT_LE(plan.sensorCount(), before) << "effort " << effort;
            }
            before = plan.sensorCount();
        }
    }
}

// Rows of more sensors than the first effort searches end in sensors on the
// walls, half their discs outside; the slack left by rounding the rows to
// whole counts lets the others close up round one of those taken out (an
// inner one leaves a gap they cannot close: 83 x 33 would stay at 1089).
// Where a zigzag beats the rows, the thinning starts from it: 120 x 25 takes
// rows of 1198 thinned to 1190, or a zigzag of 1190 thinned to 1189.
// Covered as written, by an independent check too.
TEST(Fewest, LargeLayoutsAreThinnedBelowTheirRows) {
    const struct {
        float length;
        float breadth;
        std::uint64_t rows;
        std::uint64_t thinned;
    } rooms[] = {{30, 8, 105, 104}, {83, 33, 1089, 1084}, {120, 25, 1190, 1189}};
    // Rooms of a thousand sensors and more are searched at full size only.
    for (const auto& room : std::span(rooms).first(test_sizes::smallerTests() ? 1 : std::size(rooms))) {
        SCOPED_TRACE(testing::Message() << room.length << " x " << room.breadth);
        EXPECT_EQ(fewestPlan(2, room.length, room.breadth, 0).sensorCount(), room.rows);
        const Plan plan = fewestPlan(2, room.length, room.breadth, 1);
        EXPECT_EQ(plan.sensorCount(), room.thinned);
        EXPECT_TRUE(plan.coverage.fullyCovered);
        EXPECT_LE(latticeFarthest(asPoints(plan), static_cast<double>(room.length),
                                  static_cast<double>(room.breadth), 150),
                  1.0);
    }
    // The first effort that searches the smaller room starts from there.
    EXPECT_LE(fewestPlan(2, 30, 8, 2).sensorCount(), 104U);
}

TEST(Fewest, ACorridorTakesOneRowOfTheFewestSensors) {
    // ceil(L / √(4r² − W²)): 40 / √(4 − 2.25) = 30.24, so 31.
    EXPECT_EQ(corridorCount(40, 1.5, 1), 31U);
    EXPECT_EQ(corridorCount(1.5, 40, 1), 31U);
    EXPECT_EQ(corridorCount(40, 1.75, 1), 0U);  // broader than √3 r
    const Plan plan = fewestPlan(2, 40, 1.5f);
    EXPECT_EQ(plan.sensorCount(), 31U);
    EXPECT_EQ(plan.lowerBound, 31U);
}

// A corridor a little wider than √3 r takes two rows in a zigzag, each
// row's first or last sensor on an end wall in turn: a sensor fewer than
// rows of n and n + 1 where the length is just past a whole number of
// spacings. Covered as written, by an independent check too, either way round.
TEST(Fewest, ACorridorJustTooWideForOneRowTakesAZigzag) {
    const float corridors[][3] = {{101.3f, 1.9f, 108}, {101.3f, 2.05f, 110}, {101.3f, 2.3f, 114}};
    for (const auto& [length, breadth, count] : corridors) {
        SCOPED_TRACE(testing::Message() << length << " x " << breadth);
        for (const bool turned : {false, true}) {
            const Plan plan = turned ? fewestPlan(2, breadth, length) : fewestPlan(2, length, breadth);
            EXPECT_EQ(plan.sensorCount(), static_cast<std::uint64_t>(count));
            EXPECT_TRUE(plan.coverage.fullyCovered);
            EXPECT_LE(latticeFarthest(asPoints(plan), static_cast<double>(turned ? breadth : length),
                                      static_cast<double>(turned ? length : breadth), 500),
                      1.0);
        }
    }
}

// Staggered rows and corridor rows are tried both ways round: a room and
// the same room turned need as many sensors, with or without the search.
TEST(Fewest, ARoomAndTheSameRoomTurnedNeedAsMany) {
    const float rooms[][3] = {{2, 10, 6}, {2, 30, 8}, {1.2f, 7.5f, 4}, {3, 20, 4}, {4, 3, 17}, {2, 40, 1.5f}};
    for (const auto& room : rooms) {
        for (const int effort : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << room[0] << " " << room[1] << " " << room[2] << " effort " << effort);
            const Plan along = fewestPlan(room[0], room[1], room[2], effort);
            const Plan across = fewestPlan(room[0], room[2], room[1], effort);
            EXPECT_EQ(along.sensorCount(), across.sensorCount());
            EXPECT_EQ(along.lowerBound, across.lowerBound);
        }
    }
    // The walls bound a narrow room either way round: 17 / √(16 − 9) = 6.4.
    EXPECT_EQ(coveringLowerBound(3, 17, 2), 7U);
    EXPECT_EQ(coveringLowerBound(17, 3, 2), 7U);
}

// The search runs for layouts of up to 100 sensors, with 100 restarts for
// each count, a unit of effort. A unit square at 1% above the best known
// reach of 16 discs starts from 18 staggered sensors; the search finds 16.
TEST(Fewest, SearchesAsLongAsTheEffortSays) {
    const auto range = static_cast<float>(2 * 0.169427052 * 1.01);
    EXPECT_EQ(fewestPlan(range, 1, 1, 0).sensorCount(), 18U);
    EXPECT_EQ(fewestPlan(range, 1, 1, 1).sensorCount(), 16U);
}

// A layout of exactly the limit is planned; one over it is not.
TEST(Fewest, TheLimitItselfIsAllowed) {
    PlanInput input = fewestInput(3, 10, 10);
    // Staggered rows alone (no search) take 22 here.
    input.effort = kLeastEffort;
    input.maxSensors = 22;
    const PlanOutcome planned = makePlan(input);
    EXPECT_EQ(planned.error, "");
    EXPECT_EQ(planned.plan.sensorCount(), 22U);
    input.maxSensors = 21;
    const PlanOutcome refused = makePlan(input);
    EXPECT_EQ(refused.error, "covering the floor needs more than the 21 sensors --max-sensors allows");
    EXPECT_EQ(refused.plan.sensorCount(), 0U);
    // The search starts from those 22 even when the limit is below them,
    // and finds 21 within it.
    input.effort = kDefaultEffort;
    const PlanOutcome searched = makePlan(input);
    EXPECT_EQ(searched.error, "");
    EXPECT_EQ(searched.plan.sensorCount(), 21U);
    EXPECT_TRUE(searched.plan.coverage.fullyCovered);
    input.maxSensors = 20;
    EXPECT_EQ(makePlan(input).error,
              "covering the floor needs more than the 20 sensors --max-sensors allows");
}

TEST(Fewest, TheSameArgumentsGiveTheSameLayout) {
    const Plan first = fewestPlan(3, 10, 10);
    const Plan second = fewestPlan(3, 10, 10);
    EXPECT_EQ(first.points, second.points);
}

TEST(Fewest, RefusesBeforeSearchingWhenTheBoundPassesTheLimit) {
    const PlanInput input = fewestInput(1, 1000, 1000);
    EXPECT_EQ(makePlan(input).error,
              "covering the floor needs at least 1539601 sensors, more than the 100000 sensors --max-sensors "
              "allows");
}

TEST(LowerBound, AreaAndWallBounds) {
    // Area: 100 / (3√3/2 · 2.25) = 17.1.
    EXPECT_EQ(coveringLowerBound(10, 10, 1.5), 18U);
    // One hexagon's area, but its long walls need 2.598 / √3 = 1.5 discs.
    EXPECT_EQ(coveringLowerBound(hexagonArea(1.0), 1.0, 1.0), 2U);
    // A square of one hexagon's area is wider than one disc can reach across.
    EXPECT_EQ(coveringLowerBound(std::sqrt(hexagonArea(1.0)), std::sqrt(hexagonArea(1.0)), 1.0), 2U);
    EXPECT_EQ(coveringLowerBound(0.5, 0.5, 1.0), 1U);
    // Walls: a 30 x 8 room at r = 1 needs 30 / 1 along its long walls.
    EXPECT_EQ(coveringLowerBound(30, 8, 1), 93U);
}

}  // namespace
}  // namespace sensor_layout
