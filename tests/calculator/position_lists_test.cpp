// The closed-form position runs and the list writer built on them, against
// the plain running-sum loop over a wide sample of spacings and counts.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "environment.h"
#include "layout.h"
#include "list_writer.h"
#include "output.h"
#include "plain_position_list.h"
#include "position_runs.h"

namespace sensor_layout {
namespace {

// Folds everything written into a hash: long lists compared in flat memory.
class HashSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        size += bytes.size();
        return true;
    }
    int error() const override { return 0; }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    std::uint64_t size = 0;
};

bool bigSweep() { return testing::environmentVariable("SENSOR_LAYOUT_EXHAUSTIVE").has_value(); }

// Spacings of every binade, both signs, with significands that make ties,
// exact steps, drifting steps and stalls; and the special values.
std::vector<float> sampleSpacings() {
    std::vector<float> spacings;
    const float significands[] = {1.0f, 1.5f, 1.0000001f, 1.3333334f, 1.9999999f, 1.2345678f, 1.6f};
    for (int exponent = -126; exponent <= 127; exponent += bigSweep() ? 1 : 7) {
        for (const float significand : significands) {
            const float spacing = std::ldexp(significand, exponent);
            if (!std::isfinite(spacing)) continue;
            spacings.push_back(spacing);
            spacings.push_back(-spacing);
        }
    }
    const float special[] = {0.0f,
                             -0.0f,
                             0x1p-149f,
                             -0x1p-140f,
                             0x1.8p-127f,
                             0.1f,
                             0.0005f,
                             2.3076925f,
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::max()};
    spacings.insert(spacings.end(), std::begin(special), std::end(special));
    return spacings;
}

std::vector<float> sampleCounts(float longest) {
    std::vector<float> counts = {
        std::numeric_limits<float>::quiet_NaN(), -5, 0, 0.5f, 1, 1.0001f, 2, 3.5f, 97, 1000, longest};
    if (bigSweep()) counts.push_back(3000000);
    return counts;
}

std::string describe(float count, float spacing) {
    char text[96];
    std::snprintf(text, sizeof text, "count %a, spacing %a", static_cast<double>(count),
                  static_cast<double>(spacing));
    return text;
}

TEST(PositionRuns, GiveThePlainRunningSum) {
    for (const float spacing : sampleSpacings()) {
        for (const float count : sampleCounts(65536.5f)) {
            std::vector<std::uint32_t> plain;
            for (const float position : sidePositions(count, spacing)) {
                plain.push_back(std::bit_cast<std::uint32_t>(position));
            }
            std::vector<std::uint32_t> runs;
            PositionRuns source(count, spacing);
            PositionRun run;
            while (source.next(run)) {
                ASSERT_GT(run.length, 0u);
                for (std::uint64_t i = 0; i < run.length; ++i) {
                    const auto bits = static_cast<std::uint32_t>(run.firstBits + i * run.stepBits);
                    runs.push_back(bits | (run.negative ? 0x80000000U : 0U));
                }
            }
            ASSERT_EQ(runs, plain) << describe(count, spacing);
        }
    }
}

TEST(PositionRuns, ListsAroundTwoToTheTwentyFourAndStalledSums) {
    // Spacing 1 stops growing at 2^24; spacing 0.75 rounds in ties near it.
    const float counts[] = {16777215.0f, 16777220.0f};
    const float spacings[] = {1.0f, 0.75f, -3.0f};
    for (const float count : counts) {
        for (const float spacing : spacings) {
            HashSink plain;
            HashSink fast;
            {
                OutputBuffer out(plain);
                EXPECT_EQ(testing::writePositionListPlainly(out, count, spacing, 3), positionCount(count));
                out.flush();
            }
            {
                OutputBuffer out(fast);
                EXPECT_EQ(writePositionList(out, count, spacing, 3, "length", nullptr), positionCount(count));
                out.flush();
            }
            EXPECT_EQ(fast.size, plain.size) << describe(count, spacing);
            EXPECT_EQ(fast.hash, plain.hash) << describe(count, spacing);
        }
    }
}

TEST(ListWriter, WritesThePlainLoopsText) {
    for (const int exponentDigits : {2, 3}) {
        for (const float spacing : sampleSpacings()) {
            for (const float count : sampleCounts(5000.5f)) {
                StringSink plain;
                StringSink fast;
                {
                    OutputBuffer out(plain, 4096);
                    testing::writePositionListPlainly(out, count, spacing, exponentDigits);
                    out.flush();
                }
                {
                    OutputBuffer out(fast, 4096);
                    writePositionList(out, count, spacing, exponentDigits, "length", nullptr);
                    out.flush();
                }
                ASSERT_EQ(fast.text(), plain.text()) << describe(count, spacing);
            }
        }
    }
}

TEST(ListWriter, LongRunsOfOneTextAcrossManyBuffers) {
    // 0.0001 steps near 100: each text stands for a thousand positions,
    // several buffers' worth with a small buffer.
    for (const float count : {1000000.0f, 1234567.0f}) {
        HashSink plain;
        HashSink fast;
        {
            OutputBuffer out(plain, 1000);
            testing::writePositionListPlainly(out, count, 100.0f / (1.0f + count), 3);
            out.flush();
        }
        {
            OutputBuffer out(fast, 1000);
            writePositionList(out, count, 100.0f / (1.0f + count), 3, "length", nullptr);
            out.flush();
        }
        EXPECT_EQ(fast.size, plain.size);
        EXPECT_EQ(fast.hash, plain.hash);
    }
}

}  // namespace
}  // namespace sensor_layout
