// The running sum of a side's positions in closed form: within one binade
// every step adds the same number of units in the last place, so the
// positions come in arithmetic runs of bit patterns that need no loop.
#pragma once

#include <cstdint>

namespace sensor_layout {

// Exactly how many positions sidePositions yields for `count`: the first
// always, then one more while the count exceeds the 32-bit counter converted
// to float. Only for counts that are not endless (positionsAreEndless).
std::uint64_t positionCount(float count);

// How many positions a side's list holds for `count`; 0 for an endless one.
std::uint64_t expectedPositions(float count);

// `length` consecutive positions, all of one sign, whose magnitudes' bit
// patterns are firstBits, firstBits + stepBits, ... (stepBits may be 0: the
// sum has stopped growing).
struct PositionRun {
    std::uint32_t firstBits = 0;
    std::uint32_t stepBits = 0;
    std::uint64_t length = 0;
    bool negative = false;
};

// Splits a side's positions into runs, the same positions in the same order
// as the plain running sum. Spacings the closed form does not cover (zero,
// subnormal, infinite, nan) come one position per run.
class PositionRuns {
public:
    PositionRuns(float count, float spacing);
    // The next run; false once every position has been given.
    bool next(PositionRun& run);

private:
    float spacing_;
    float last_ = 0.0f;  // the last position given
    std::uint64_t remaining_;
    bool started_ = false;
    bool closedForm_;
};

}  // namespace sensor_layout
