// The closed-form position runs against the plain running-sum loop over a
// wide sample of spacings and counts.
#include "position_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "binary32.h"
#include "layout.h"
#include "position_samples.h"

namespace sensor_layout {
namespace {

using testing_samples::describe;
using testing_samples::sampleCounts;
using testing_samples::sampleSpacings;

TEST(PositionRuns, GiveThePlainRunningSum) {
    for (const float spacing : sampleSpacings()) {
        for (const float count : sampleCounts(65536.5f)) {
            std::vector<std::uint32_t> plain;
            for (const float position : sidePositions(count, spacing)) {
                plain.push_back(binary32::bitsOf(position));
            }
            std::vector<std::uint32_t> runs;
            PositionRuns source(count, spacing);
            PositionRun run;
            while (source.next(run)) {
                ASSERT_GT(run.length, 0u);
                for (std::uint64_t i = 0; i < run.length; ++i) {
                    const auto bits = static_cast<std::uint32_t>(run.firstBits + i * run.stepBits);
                    runs.push_back(bits | (run.negative ? binary32::kSignBit : 0U));
                }
            }
            ASSERT_EQ(runs, plain) << describe(count, spacing);
        }
    }
}

}  // namespace
}  // namespace sensor_layout
