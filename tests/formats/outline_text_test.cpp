// Outlines as a schedule's field holds them: "x y; x y; ...".
#include "outline_text.h"

#include <gtest/gtest.h>

#include <string>

namespace sensor_layout {
namespace {

// The same polygon is passed to each call, so this also checks that a reading replaces the corners
// of the one before.
TEST(OutlineText, CornersWithBlanksSignsAndExponents) {
    Polygon outline;
    // Tabs count as blanks, and 4e1 is 40. The last semicolon has only a tab after it and does not
    // start a fourth corner.
    EXPECT_EQ(readOutlineText(" 0 0 ;4e1\t-0.5; +40   3.25;\t", outline), "");
    EXPECT_EQ(outline, (Polygon{{0, 0}, {40, -0.5}, {40, 3.25}}));
    // Survey coordinates keep every digit a double holds.
    EXPECT_EQ(readOutlineText("512345.678 7034567.25; 512350 7034567.25; 512350 7034570", outline), "");
    EXPECT_EQ(outline[0], (Point{512345.678, 7034567.25}));
    EXPECT_EQ(readOutlineText("", outline), "");
    // Empty text is an empty outline and no problem, unlike an empty corner between two others.
    EXPECT_TRUE(outline.empty());
}

// Corners are counted from 1 and quoted without the blanks around them: " 4" is reported as "4".
// The forms inf, 0x10 and 1e999 are ones strtod would take, the last as infinity.
TEST(OutlineText, WhatIsNotACorner) {
    struct Row {
        const char* text;
        const char* problem;
    };
    const Row rows[] = {
        {"0 0; 4", "corner 2 is \"4\": a corner is two numbers, x and y, with a space between"},
        {"0 0; 4 0 1", "corner 2 is \"4 0 1\": a corner is two numbers, x and y, with a space between"},
        {"0,0; 4 0", "corner 1 is \"0,0\": a corner is two numbers, x and y, with a space between"},
        {"0 0; inf 0", "corner 2 is \"inf 0\": a corner is two numbers, x and y, with a space between"},
        {"0 0; 0x10 0", "corner 2 is \"0x10 0\": a corner is two numbers, x and y, with a space between"},
        {"0 0; 1e999 0", "corner 2 is \"1e999 0\": a corner is two numbers, x and y, with a space between"},
        {"0 0;  ; 4 0", "corner 2 is empty: corners are \"x y\", a semicolon between"},
    };
    for (const Row& row : rows) {
        Polygon outline;
        EXPECT_EQ(readOutlineText(row.text, outline), row.problem) << row.text;
    }
}

}  // namespace
}  // namespace sensor_layout
