// The result block: totals, spacing and every position along both sides.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "layout.h"
#include "output.h"

namespace sensor_layout {

inline constexpr std::string_view kRuleLine =
    "____________________________________________________________________";

// Which position lines were written, and how many positions each held; a
// side whose list would never end is left out rather than looping for ever.
struct ReportOutcome {
    bool lengthListed = true;
    bool breadthListed = true;
    std::uint64_t lengthPositions = 0;
    std::uint64_t breadthPositions = 0;
};

// Told how far a position list has got, every kProgressStride positions.
class ListProgress {
public:
    static constexpr std::uint64_t kProgressStride = std::uint64_t{1} << 20;

    virtual ~ListProgress() = default;
    // A side's list starts; `expected` is how many positions it will hold.
    virtual void start(std::string_view side, std::uint64_t expected) = 0;
    virtual void advance(std::uint64_t written) = 0;
    // The list has ended (or stopped because output failed).
    virtual void finish() = 0;
};

// How many positions a side's list holds for `count`; 0 for an endless one.
std::uint64_t expectedPositions(float count);

// Writes the result block to `out`, ending every line with a flush. Stops
// listing positions as soon as `out` has failed.
ReportOutcome writeReport(OutputBuffer& out, const RoomLayout& layout, ListProgress* progress = nullptr);

// The text of `value` at `precision` significant digits in the report's
// number format, exponent width as PRINTF_EXPONENT_DIGITS says.
std::string formatNumber(float value, int precision);

// Least number of exponent digits: 2 when PRINTF_EXPONENT_DIGITS is set and
// starts with 0, 1 or 2; otherwise 3.
int exponentDigitsFromEnvironment();

}  // namespace sensor_layout
