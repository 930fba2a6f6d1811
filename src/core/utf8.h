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

// The length of the well-formed UTF-8 sequence at `at` (1 for ASCII), and
// its code point; 0 when the bytes there are not one.
struct Utf8Sequence {
    std::size_t length = 0;
    char32_t point = 0;
};
Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at);

}  // namespace sensor_layout
