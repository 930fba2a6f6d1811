// The shortest text that reads back as exactly the same float: for data
// files, where every bit of a coordinate must survive.
#pragma once

namespace sensor_layout {

// Writes the shortest text in the calculator's style (exponents with as few
// digits as they need) that reads back as exactly `value`, and returns its
// end. `out` must have kMaxNumberChars bytes of room.
char* writeShortestNumber(char* out, float value);

}  // namespace sensor_layout
