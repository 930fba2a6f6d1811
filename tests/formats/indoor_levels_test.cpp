// Levels as OpenStreetMap writes them, read as a person would.
#include "indoor_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sensor_layout {
namespace {

TEST(IndoorLevels, OpenStreetMapLevels) {
    using Levels = std::vector<std::string>;
    const struct {
        const char* value;
        Levels levels;
    } cases[] = {
        {"0", {"0"}},
        {"-1", {"-1"}},
        {"-0", {"0"}},
        {"01.50", {"1.5"}},
        {"2.0", {"2"}},
        {"0;1", {"0", "1"}},
        {" 1 ; 0 ;1", {"1", "0"}},
        // Stairs from the basement up: every level the range spans.
        {"-1-2", {"-1", "0", "1", "2"}},
        {"-3--1", {"-3", "-2", "-1"}},
        {"0-1;3", {"0", "1", "3"}},
        // Not whole numbers, backwards or too many: the text as it is.
        {"0.5-1", {"0.5-1"}},
        {"3-1", {"3-1"}},
        {"0-100000", {"0-100000"}},
        {"B1", {"B1"}},
        {"1e3", {"1e3"}},
        {"+1", {"+1"}},
        {"", {}},
        {";", {}},
    };
    for (const auto& each : cases) EXPECT_EQ(osmLevels(each.value), each.levels) << each.value;
}

TEST(IndoorLevels, NumbersAreWrittenAsLevelsAre) {
    EXPECT_EQ(levelOfNumber(0), "0");
    EXPECT_EQ(levelOfNumber(-0.0), "0");
    EXPECT_EQ(levelOfNumber(-2), "-2");
    EXPECT_EQ(levelOfNumber(1.5), "1.5");
    EXPECT_EQ(levelOfNumber(0.1), "0.1");
    EXPECT_EQ(levelOfNumber(12), "12");
}

TEST(IndoorLevels, NumbersFromTheLowestThenNamesAsMet) {
    LevelCounts levels{{"B1", 1}, {"10", 2}, {"2", 3}, {"-1", 4}, {"Roof", 5}, {"1.5", 6}};
    sortLevels(levels);
    EXPECT_EQ(levels, (LevelCounts{{"-1", 4}, {"1.5", 6}, {"2", 3}, {"10", 2}, {"B1", 1}, {"Roof", 5}}));
}

}  // namespace
}  // namespace sensor_layout
