// Reading a whole floor file into memory, up to a size no floor plan nears.
#pragma once

#include <cstddef>
#include <string>

namespace sensor_layout {

// A floor plan larger than this is refused: no drawing of a floor comes
// near it, and it is read whole into memory.
constexpr std::size_t kLargestFloorFile = std::size_t{256} << 20;

// Reads the whole file at `path` ("-": standard input) into `text`; "" or
// what went wrong, naming the file as `what` ("the floor").
std::string readWhole(const std::string& path, std::string& text, const std::string& what = "the floor");

}  // namespace sensor_layout
