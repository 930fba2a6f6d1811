// The list writer repeats a text up to the first float whose text differs:
// that float must be exactly where writeNumber's text changes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "layout.h"
#include "number_format.h"
#include "text_runs.h"
#include "written_number.h"

namespace sensor_layout {
namespace {

using testing::writtenNumber;

// For consecutive floats, the first float with another text is exactly
// where writeNumber's text changes, whenever it is worked out.
void expectTextRunsEndWhereTextChanges(const std::vector<float>& values, int precision,
                                       bool nearlyAllAnswered = true) {
    int mismatches = 0;
    // Inside the integer route's range (2^-40 to 2^62, a step in from each
    // end) the answer is worked out for nearly every float of a list's
    // sizes; an answer of 0 there too often would leave every list to the
    // slow writer, and would pass every check below.
    std::size_t inRange = 0;
    std::size_t unanswered = 0;
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const float magnitude = std::fabs(values[i]);
        const float otherText = firstMagnitudeWithOtherText(magnitude, precision);
        if (magnitude >= 0x1p-39f && magnitude < 0x1p61f) {
            ++inRange;
            if (otherText == 0.0f) ++unanswered;
        }
        if (otherText == 0.0f) continue;
        // Rounding is monotonic: the same text just below the answer means
        // the same text all the way up to it.
        const std::string here = writtenNumber(magnitude, precision);
        const bool changes = writtenNumber(otherText, precision) != here;
        const bool lastSame = writtenNumber(std::nextafter(otherText, 0.0f), precision) == here;
        if ((!changes || !lastSame) && ++mismatches <= 5) {
            ADD_FAILURE() << std::hexfloat << magnitude << ": text ends at " << otherText;
        }
    }
    if (nearlyAllAnswered) {
        EXPECT_LE(unanswered * 100, inRange) << unanswered << " of " << inRange << " unanswered";
    }
}

std::vector<float> positionsOf(const RoomInput& input) {
    const RoomLayout layout = computeLayout(input);
    std::vector<float> values;
    for (const float position : sidePositions(layout.ln, layout.ls)) values.push_back(position);
    return values;
}

// Consecutive floats from `first` on, by bit pattern: every text boundary in
// the range is crossed one float at a time.
std::vector<float> consecutiveFloats(float first, std::uint32_t count) {
    std::vector<float> values;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(first);
    for (std::uint32_t i = 0; i < count; ++i) values.push_back(std::bit_cast<float>(bits + i));
    return values;
}

TEST(TextRuns, PositionListsOfEverySize) {
    const RoomInput rooms[] = {
        {0.0005f, 5000, 0},                                    // fixed notation, long repeats
        {1, 2000000, 0},                                       // into exponent notation
        {3, 10, 10},        {0.25f, 50, 0}, {-1, -300000, 0},  // negative positions, growing in magnitude
        {1e-7f, 1e-1f, 0},                                     // tiny spacing
        {7e-4f, 9e3f, 0},
    };
    for (const RoomInput& room : rooms) {
        SCOPED_TRACE(::testing::Message() << "range " << room.s << ", length " << room.l);
        const std::vector<float> values = positionsOf(room);
        expectTextRunsEndWhereTextChanges(values, 4);
        expectTextRunsEndWhereTextChanges(values, 6);
    }
}

TEST(TextRuns, EveryFloatAcrossTextBoundaries) {
    // 2^63 and 2^-40 are where the integer route ends: a text run must not
    // end there just because the next float is worked out another way.
    for (const float first :
         {0.99f, 9.99f, 9999.0f, 99999.0f, 0.0000999f, 1e7f, 0x1.fff0p62f, 0x1.fff0p-41f}) {
        SCOPED_TRACE(first);
        expectTextRunsEndWhereTextChanges(consecutiveFloats(first, 200000), 4);
        expectTextRunsEndWhereTextChanges(consecutiveFloats(first, 200000), 6);
        expectTextRunsEndWhereTextChanges(consecutiveFloats(-first, 200000), 4);
    }
}

TEST(TextRuns, RunningSumThatStopsGrowing) {
    // Past 2^24 x spacing the sum no longer moves: the same float repeats.
    std::vector<float> values;
    float position = 1.0f;
    for (int i = 0; i < 20000000; ++i) {
        if (i % 100 == 0) values.push_back(position);
        position += 1.0f;
    }
    expectTextRunsEndWhereTextChanges(values, 4);
    expectTextRunsEndWhereTextChanges(std::vector<float>(1000, 16777216.0f), 6);
}

TEST(TextRuns, MixedAndSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    expectTextRunsEndWhereTextChanges(
        {5.0f, 5.0f, 5.0f, -5.0f, -5.0f,   -5.0f,   5.0f,   0.0f,   0.0f,  -0.0f, -0.0f,   nan,
         nan,  inf,  inf,  -inf,  5.0001f, 5.0002f, 1e-40f, 1e-40f, 3e38f, 3e38f, 4.9999f, 5.0f},
        4, false);
    // Random values, increasing and decreasing, with runs of near neighbours.
    std::mt19937 random(12345);
    std::vector<float> values;
    for (int run = 0; run < 20000; ++run) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        const int direction = (random() & 1) != 0 ? 1 : -1;
        for (int i = 0; i < 8; ++i) {
            values.push_back(value);
            value =
                std::bit_cast<float>(std::bit_cast<std::uint32_t>(value) +
                                     static_cast<std::uint32_t>(direction * static_cast<int>(random() % 64)));
        }
    }
    // Random sizes reach past where texts are worked out (above about 10^15).
    expectTextRunsEndWhereTextChanges(values, 4, false);
    expectTextRunsEndWhereTextChanges(values, 6, false);
}

}  // namespace
}  // namespace sensor_layout
