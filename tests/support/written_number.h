// The text writeNumber writes, as a string, for tests.
#pragma once

#include <string>

#include "number_format.h"

namespace sensor_layout::testing {

inline std::string writtenNumber(float value, int precision, int exponentDigits = 3) {
    char text[kMaxNumberChars];
    const char* end = writeNumber(text, value, precision, exponentDigits);
    return std::string(text, static_cast<std::size_t>(end - text));
}

}  // namespace sensor_layout::testing
