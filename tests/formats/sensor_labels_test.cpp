// Labels count as they sort: three digits at least, more past 999.
#include "sensor_labels.h"

#include <gtest/gtest.h>

namespace sensor_layout {
namespace {

TEST(SensorLabels, CountAsTheySort) {
    const struct {
        const char* prefix;
        std::uint64_t number;
        const char* label;
    } cases[] = {
        {"S-", 1, "S-001"},     {"S-", 42, "S-042"}, {"S-", 999, "S-999"},
        {"S-", 1000, "S-1000"}, {"", 7, "007"},      {"FA/", 12345, "FA/12345"},
    };
    for (const auto& each : cases) EXPECT_EQ(sensorLabel(each.prefix, each.number), each.label);
}

}  // namespace
}  // namespace sensor_layout
