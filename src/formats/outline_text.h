// A room's outline written in one field of a schedule: its corners in
// order, "x y" each, separated by semicolons ("0 0; 12 0; 12 3; 5 3; 5 7;
// 0 7"), in the same unit as the room's range.
#pragma once

#include <string>
#include <string_view>

#include "geometry.h"

namespace sensor_layout {

// Reads `text` into `outline`; "" when every corner is two numbers, else
// what is wrong, naming the corner ("corner 3 is \"5\": ..."). A
// semicolon after the last corner and blanks around numbers are allowed;
// whether the corners make a room is the floor's own check.
std::string readOutlineText(std::string_view text, Polygon& outline);

}  // namespace sensor_layout
