// The scale a floor prints at: the largest standard one that fits, at its
// boundary too; and a scale bar's round length.
#include "sheet_layout.h"

#include <gtest/gtest.h>

namespace sensor_layout {
namespace {

TEST(SheetLayout, TheLargestStandardScaleThatFits) {
    const struct {
        double width;
        double height;
        double areaWidth;
        double areaHeight;
        std::uint64_t scale;
    } cases[] = {
        {18400, 11300, 400, 247, 50},    // an office in millimetres on A3
        {18400, 11300, 277, 160, 100},   // on A4
        {40000, 24700, 400, 247, 100},   // the whole area at 1:100 exactly
        {20000, 10000, 400, 247, 50},    // 400 mm exactly at 1:50: it fits
        {20001, 10000, 400, 247, 100},   // a hair wider does not
        {10000, 24701, 400, 247, 200},   // the height decides
        {300, 200, 400, 247, 1},         // smaller than the sheet: full size
        {3e9, 1e9, 400, 247, 10000000},  // a country
        {2e15, 1e15, 400, 247, kLargestScale},
        {2.1e15, 1e15, 400, 247, 0},  // fits at no standard scale: none
    };
    for (const auto& each : cases) {
        EXPECT_EQ(standardScale(each.width, each.height, each.areaWidth, each.areaHeight), each.scale)
            << each.width << " x " << each.height;
    }
}

TEST(SheetLayout, SheetsUnitsAndRoundLengths) {
    EXPECT_EQ(sheetSize(Sheet::A3).width, 420.0);
    EXPECT_EQ(sheetSize(Sheet::A3).height, 297.0);
    EXPECT_EQ(sheetSize(Sheet::A4).name, "A4");
    EXPECT_EQ(sheetSize(Sheet::A1).width, 841.0);
    EXPECT_EQ(millimetresPerUnit(4), 1.0);
    EXPECT_EQ(millimetresPerUnit(6), 1000.0);
    EXPECT_EQ(millimetresPerUnit(2), 304.8);
    EXPECT_EQ(millimetresPerUnit(0), 0.0);
    const struct {
        double most;
        double length;
    } lengths[] = {{8000, 5000}, {5000, 5000}, {4999, 2000}, {1999, 1000}, {0.3, 0.2}, {100, 100}, {0, 0}};
    for (const auto& each : lengths) EXPECT_EQ(roundLength(each.most), each.length) << each.most;
}

}  // namespace
}  // namespace sensor_layout
