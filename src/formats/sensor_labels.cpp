/*
 * Builds sensor labels from a prefix and a number and reads the number back, so numbering can go
 * on from labels already given.
 */
#include "sensor_labels.h"

namespace sensor_layout {

std::string sensorLabel(std::string_view prefix, std::uint64_t number) {
    std::string digits = std::to_string(number);
    // Pads only short numbers: 7 becomes "007", while 1234 keeps its four digits.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    std::string label(prefix);
    label += digits;
    return label;
}

std::string layoutLabel(const FloorLayout& layout, std::size_t i, std::string_view prefix,
                        std::uint64_t number) {
    if (i < layout.labels.size() && !layout.labels[i].empty()) return layout.labels[i];
    return sensorLabel(prefix, number);
}

std::uint64_t labelNumber(std::string_view label, std::string_view prefix) {
    if (label.size() <= prefix.size() || label.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = label.substr(prefix.size());
    // Eighteen digits stay below 10^18, so the sum below cannot overflow 64 bits.
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    std::uint64_t number = 0;
    for (const char digit : digits) number = number * 10 + static_cast<std::uint64_t>(digit - '0');
    return number;
}

}  // namespace sensor_layout
