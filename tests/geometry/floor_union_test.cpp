#include "floor_union.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sensor_layout {
namespace {

// A hall of 10 x 6 with a column, and an annex of 6 x 3 reaching 2 into it.
TEST(FloorUnion, RoomsOverEachOtherBecomeTheFloorEitherCovers) {
    const Floor hall{{{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {{{2, 2}, {3, 2}, {3, 3}, {2, 3}}}};
    const Floor annex{{{8, 2}, {14, 2}, {14, 5}, {8, 5}}, {}};
    const std::optional<Floor> joined = floorUnion(hall, annex);
    ASSERT_TRUE(joined.has_value());
    EXPECT_DOUBLE_EQ(floorArea(*joined), 60.0 - 1.0 + 18.0 - 6.0);
    ASSERT_EQ(joined->columns.size(), 1U);
    // Drawn the other way round, the same floor.
    Floor reversed = annex;
    std::reverse(reversed.outline.begin(), reversed.outline.end());
    EXPECT_DOUBLE_EQ(floorArea(*floorUnion(reversed, hall)), floorArea(*joined));
    // Where the other room's floor lies over a column, the union is floor.
    const Floor over{{{1, 1}, {4, 1}, {4, 4}, {1, 4}}, {}};
    const std::optional<Floor> filled = floorUnion(hall, over);
    ASSERT_TRUE(filled.has_value());
    EXPECT_TRUE(filled->columns.empty());
    EXPECT_DOUBLE_EQ(floorArea(*filled), 60.0);
}

TEST(FloorUnion, RoomsApartHaveNoOneUnion) {
    const Floor a{{{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {}};
    const Floor b{{{5, 0}, {9, 0}, {9, 3}, {5, 3}}, {}};
    EXPECT_FALSE(floorUnion(a, b).has_value());
}

}  // namespace
}  // namespace sensor_layout
