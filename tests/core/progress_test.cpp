// The progress line's text: share, counts and rate.
#include "progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

namespace sensor_layout {
namespace {

TEST(ProgressLine, ShowsShareCountsAndRate) {
    struct Case {
        std::uint64_t written;
        std::uint64_t expected;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, 5000000, 0.0, "sensor-layout: listing length positions 0.0% (0 of 5000000)"},
        // Shares round down: 100% only once everything is written.
        {4999999, 5000000, 2.0,
         "sensor-layout: listing length positions 99.9% (4999999 of 5000000, 2 million a second)"},
        {5000000, 5000000, 0.5,
         "sensor-layout: listing length positions 100.0% (5000000 of 5000000, 10 million a second)"},
        // More written than expected is shown as done, never past it.
        {6000000, 5000000, 1.0,
         "sensor-layout: listing length positions 100.0% (6000000 of 5000000, 6 million a second)"},
        {10, 0, 1.0, "sensor-layout: listing length positions 0.0% (10 of 0, 0 million a second)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progressLine("sensor-layout", "listing length positions", c.written, c.expected, c.seconds),
                  c.text);
    }
    EXPECT_EQ(progressLine("sensor-plan", "writing sensors", 1, 4, 0.0),
              "sensor-plan: writing sensors 25.0% (1 of 4)");
}

// A log hears of a long run once it has gone on for `after`, then every
// `after`, and never twice within a second.
TEST(ProgressLog, LinesComeOnlyWhenDue) {
    using std::chrono::milliseconds;
    const struct {
        milliseconds after;
        std::vector<std::pair<int, bool>> asked;  // milliseconds in, due
    } cases[] = {
        {milliseconds(5000),
         {{0, false},
          {4999, false},
          {5000, true},
          {5001, false},
          {9999, false},
          {10000, true},
          {30000, true},
          {30500, false}}},
        {milliseconds(0), {{0, true}, {999, false}, {1000, true}, {1500, false}, {2000, true}}},
        {milliseconds(2500), {{2499, false}, {2600, true}, {5099, false}, {5100, true}}},
    };
    for (const auto& c : cases) {
        ProgressLog log;
        log.after = c.after;
        for (const auto& [at, due] : c.asked) {
            EXPECT_EQ(progressLineDue(log, log.started + milliseconds(at)), due)
                << "after " << c.after.count() << " ms, at " << at << " ms";
        }
    }
}

}  // namespace
}  // namespace sensor_layout
