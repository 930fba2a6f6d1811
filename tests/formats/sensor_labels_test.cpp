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
    for (const auto& each : cases) {
        // The two functions take their arguments in opposite orders: the prefix comes first when
        // writing, the label first when reading.
        EXPECT_EQ(sensorLabel(each.prefix, each.number), each.label);
        // Read back, each gives its number.
        EXPECT_EQ(labelNumber(each.label, each.prefix), each.number) << each.label;
    }
}

// Zero means that the label has no number under this prefix. The prefix must match in case, and
// only digits may follow it, with no sign or blank. Eighteen digits are read; nineteen give 0,
// although 10^18 would still fit in 64 bits.
TEST(SensorLabels, OnlyTheirPrefixsNumbersCount) {
    const struct {
        const char* label;
        std::uint64_t number;
    } cases[] = {
        {"S-014", 14},
        {"SD-014", 0},
        {"S-", 0},
        {"S-1a", 0},
        {"S- 12", 0},
        {"s-012", 0},
        {"S-+12", 0},
        {"X-012", 0},
        {"", 0},
        {"S-999999999999999999", 999999999999999999U},
        {"S-1000000000000000000", 0},
    };
    for (const auto& each : cases) EXPECT_EQ(labelNumber(each.label, "S-"), each.number) << each.label;
}

}  // namespace
}  // namespace sensor_layout
