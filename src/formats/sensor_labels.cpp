#include "sensor_labels.h"

namespace sensor_layout {

std::string sensorLabel(std::string_view prefix, std::uint64_t number) {
    std::string digits = std::to_string(number);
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

}  // namespace sensor_layout
