// Checking that outside text is UTF-8 before it goes into a file whose
// format demands it (JSON, SVG).
#pragma once

#include <cstddef>
#include <string_view>

namespace sensor_layout {

// The offset of the first byte that does not belong to well-formed UTF-8
// (no overlong forms, no surrogates, nothing above U+10FFFF), or npos when
// all of `text` is.
std::size_t firstInvalidUtf8(std::string_view text);

}  // namespace sensor_layout
