#include "setting_out.h"

#include <gtest/gtest.h>

namespace sensor_layout {
namespace {

// A corridor 1.2 wide and 8 long, with a column: a sensor 0.5 from its west
// wall is 0.7 from the east one, which runs the same way; the second wall
// it is set out from runs across, the south one.
TEST(SettingOut, FromTheNearestWallAndTheNearestAcrossIt) {
    const Floor corridor{{{0, 0}, {1.2, 0}, {1.2, 8}, {0, 8}},
                         {{{0.4, 6}, {0.8, 6}, {0.8, 6.4}, {0.4, 6.4}}}};
    const struct {
        Point sensor;
        double first;
        Point toward;
        double second;
        Point across;
    } cases[] = {
        {{0.5, 2.5}, 0.5, {-1, 0}, 2.5, {0, -1}},
        // Nearer the column's south face than the south wall.
        {{0.5, 5}, 0.5, {-1, 0}, 1, {0, 1}},
        // On the west wall: 0 from it, its normal either way.
        {{0, 2}, 0, {0, 1}, 2, {0, -1}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.sensor.x << ", " << each.sensor.y);
        const auto offsets = settingOut(corridor, each.sensor);
        ASSERT_TRUE(offsets[0].found);
        ASSERT_TRUE(offsets[1].found);
        EXPECT_DOUBLE_EQ(offsets[0].distance, each.first);
        EXPECT_DOUBLE_EQ(offsets[1].distance, each.second);
        if (each.first > 0) {
            EXPECT_EQ(offsets[0].toward, each.toward);
        }
        EXPECT_EQ(offsets[1].toward, each.across);
    }
}

TEST(SettingOut, ASlantWallIsMeasuredSquareOff) {
    // A right triangle: the hypotenuse from (4, 0) to (0, 4).
    const Floor triangle{{{0, 0}, {4, 0}, {0, 4}}, {}};
    const auto offsets = settingOut(triangle, {2, 1.5});
    EXPECT_NEAR(offsets[0].distance, 0.5 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(offsets[0].toward.x, 1 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(offsets[1].distance, 1.5, 1e-12);  // the south wall, 45 degrees off
    EXPECT_FALSE(settingOut(Floor{}, {0, 0})[0].found);
}

}  // namespace
}  // namespace sensor_layout
