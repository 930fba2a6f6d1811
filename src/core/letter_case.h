// Text compared as CAD programs and file systems of names compare it: the
// ASCII letters without their case, every other byte as it is (layers and
// file names are any UTF-8, and only their ASCII letters fold alike
// everywhere).
#pragma once

#include <string>
#include <string_view>

namespace sensor_layout {

// The text with its ASCII capitals small.
std::string asciiLowered(std::string_view text);

// Whether the two are the same but for the case of ASCII letters.
bool sameButCase(std::string_view a, std::string_view b);

}  // namespace sensor_layout
