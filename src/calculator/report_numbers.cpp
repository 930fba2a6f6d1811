/*
 * Turns one float into text, looking up the exponent width in the environment afresh on each call.
 */
#include "report_numbers.h"

#include <cstdlib>

#include "number_format.h"

namespace sensor_layout {

int exponentDigitsFromEnvironment() {
    const char* setting = std::getenv("PRINTF_EXPONENT_DIGITS");  // NOLINT(concurrency-mt-unsafe)
    // Only the first character counts: "10" gives 2, an empty setting 3.
    if (setting != nullptr && setting[0] >= '0' && setting[0] <= '2') return 2;
    return 3;
}

std::string formatNumber(float value, int precision) {
    char text[kMaxNumberChars];
    char* end = writeNumber(text, value, precision, exponentDigitsFromEnvironment());
    return std::string(text, end);
}

}  // namespace sensor_layout
