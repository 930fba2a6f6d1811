// An independent reference for the report's number format: the C library's
// %g conversion (exact for every double, so for every float widened to one),
// with its exponent re-padded and nan unsigned.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace sensor_layout::testing {

// The text of %g, which writes at least two exponent digits.
inline std::string referenceText(float value, int precision) {
    if (std::isnan(value)) return "nan";
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    return std::string(text, static_cast<std::size_t>(length));
}

// `text` from referenceText with its exponent padded to `exponentDigits`.
inline std::string withExponentDigits(const std::string& text, int exponentDigits) {
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return text;
    std::string digits = text.substr(e + 2);
    while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    const std::size_t width = static_cast<std::size_t>(exponentDigits);
    if (digits.size() < width) digits = std::string(width - digits.size(), '0') + digits;
    return text.substr(0, e + 2) + digits;
}

inline std::string referenceFormat(float value, int precision, int exponentDigits) {
    return withExponentDigits(referenceText(value, precision), exponentDigits);
}

}  // namespace sensor_layout::testing
