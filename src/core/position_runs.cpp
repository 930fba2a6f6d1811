#include "position_runs.h"
#include "binary32.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "layout.h"

namespace sensor_layout {
namespace {

std::uint32_t magnitudeBits(float value) { return binary32::bitsOf(value) & binary32::kMagnitudeMask; }

}  // namespace

std::uint64_t positionCount(float count) {
    if (!(count > 1.0f)) return 1;  // nan and counts up to 1 list one position
    constexpr float kExactCounters =
        binary32::kLargestExactInteger;  // every counter up to it converts exactly
    if (count <= kExactCounters) return static_cast<std::uint64_t>(std::ceil(count));
    // Above 2^24 counters convert with rounding: the list ends at the first
    // counter whose float is not below the count. The conversion is monotonic.
    std::int64_t low = 16777216;     // float(low) < count
    std::int64_t high = 2147483647;  // float(high) = 2^31 >= count
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        if (count > static_cast<float>(static_cast<std::int32_t>(middle))) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return static_cast<std::uint64_t>(high);
}

PositionRuns::PositionRuns(float count, float spacing)
    : spacing_(spacing), remaining_(positionCount(count)), closedForm_(std::isnormal(spacing)) {}

bool PositionRuns::next(PositionRun& run) {
    if (remaining_ == 0) return false;
    const bool negative = std::signbit(spacing_);
    if (!started_) {
        // The first position is the spacing itself, not the result of a sum.
        started_ = true;
        last_ = spacing_;
        run = {magnitudeBits(spacing_), 0, 1, negative};
        --remaining_;
        return true;
    }
    const float first = last_ + spacing_;
    if (!closedForm_ || remaining_ == 1) {
        last_ = first;
        run = {magnitudeBits(first), 0, 1, std::signbit(first)};
        --remaining_;
        return true;
    }
    // Within a binade each step adds the same units in the last place, but
    // for a spacing of a whole and a half units the rounding (ties to even)
    // depends on the parity the sum has reached: an odd start takes one
    // step of another size first. Two equal steps in a row show that the
    // parity has settled and every later step in the binade is the same.
    const float second = first + spacing_;
    const float third = second + spacing_;
    const std::uint32_t firstBits = magnitudeBits(first);
    const std::uint32_t secondBits = magnitudeBits(second);
    const std::uint32_t thirdBits = magnitudeBits(third);
    const std::uint32_t binade = firstBits >> binary32::kStoredSignificandBits;
    std::uint64_t length = 1;
    std::uint32_t step = 0;
    if ((thirdBits >> binary32::kStoredSignificandBits) == binade && secondBits >= firstBits &&
        thirdBits - secondBits == secondBits - firstBits) {
        step = secondBits - firstBits;
        if (step == 0) {
            length = remaining_;  // the sum no longer grows
        } else {
            const std::uint32_t binadeEnd =
                (binade << binary32::kStoredSignificandBits) | binary32::kSignificandMask;
            length = (binadeEnd - firstBits) / step + 1;
        }
    }
    if (length > remaining_) length = remaining_;
    run = {firstBits, step, length, negative};
    const auto lastBits = static_cast<std::uint32_t>(firstBits + (length - 1) * step);
    last_ = binary32::floatOf(lastBits | (negative ? binary32::kSignBit : 0U));
    remaining_ -= length;
    return true;
}

std::uint64_t expectedPositions(float count) { return positionsAreEndless(count) ? 0 : positionCount(count); }

}  // namespace sensor_layout
