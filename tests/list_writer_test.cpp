// The list writer copies the text of repeated numbers: it must never copy a
// text that writeNumber would not write.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "layout.h"
#include "number_format.h"
#include "written_number.h"

namespace sensor_layout {
namespace {

using testing::writtenNumber;

// Writes `values` through one list writer and compares each with writeNumber.
void expectSameAsPlain(const std::vector<float>& values, int precision, int exponentDigits = 3) {
    ListNumberWriter writer(precision, exponentDigits);
    int mismatches = 0;
    for (const float value : values) {
        char text[kMaxNumberChars];
        const char* end = writer.write(text, value);
        const std::string listed(text, static_cast<std::size_t>(end - text));
        const std::string expected = writtenNumber(value, precision, exponentDigits);
        if (listed != expected && ++mismatches <= 5) {
            ADD_FAILURE() << std::hexfloat << value << ": listed " << listed << ", expected " << expected;
        }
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

TEST(ListNumberWriter, PositionListsOfEverySize) {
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
        expectSameAsPlain(values, 4);
        expectSameAsPlain(values, 6, 2);
    }
}

TEST(ListNumberWriter, EveryFloatAcrossTextBoundaries) {
    for (const float first : {0.99f, 9.99f, 9999.0f, 99999.0f, 0.0000999f, 1e7f}) {
        SCOPED_TRACE(first);
        expectSameAsPlain(consecutiveFloats(first, 200000), 4);
        expectSameAsPlain(consecutiveFloats(first, 200000), 6);
        expectSameAsPlain(consecutiveFloats(-first, 200000), 4);
    }
}

TEST(ListNumberWriter, RunningSumThatStopsGrowing) {
    // Past 2^24 x spacing the sum no longer moves: the same float repeats.
    std::vector<float> values;
    float position = 1.0f;
    for (int i = 0; i < 20000000; ++i) {
        if (i % 100 == 0) values.push_back(position);
        position += 1.0f;
    }
    expectSameAsPlain(values, 4);
    expectSameAsPlain(std::vector<float>(1000, 16777216.0f), 6);
}

TEST(ListNumberWriter, MixedAndSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    expectSameAsPlain(
        {5.0f, 5.0f, 5.0f, -5.0f, -5.0f,   -5.0f,   5.0f,   0.0f,   0.0f,  -0.0f, -0.0f,   nan,
         nan,  inf,  inf,  -inf,  5.0001f, 5.0002f, 1e-40f, 1e-40f, 3e38f, 3e38f, 4.9999f, 5.0f},
        4);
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
    expectSameAsPlain(values, 4);
    expectSameAsPlain(values, 6);
}

}  // namespace
}  // namespace sensor_layout
