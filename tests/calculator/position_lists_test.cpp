// The list writer, built on the closed-form position runs, against the
// plain running-sum loop over a wide sample of spacings and counts.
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
#include "position_samples.h"

namespace sensor_layout {
namespace {

using testing_samples::describe;
using testing_samples::sampleCounts;
using testing_samples::sampleSpacings;

// Folds everything written into a hash: long lists compared in flat memory.
class HashSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        // Each byte is xored in before the multiplication, so the hash depends on the order of the
        // bytes but not on how they were split into writes: two writers may fill their buffers
        // differently and still agree. The cast keeps a byte of 0x80 or more from being
        // sign-extended into the upper bits where char is signed.
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        size += bytes.size();
        return true;
    }
    // No error to report, since write accepts everything.
    int error() const override { return 0; }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Total bytes received, compared beside the hash so that a text of the wrong length shows as
    // such.
    std::uint64_t size = 0;
};

TEST(ListWriter, ListsAroundTwoToTheTwentyFourAndStalledSums) {
    // Spacing 1 stops growing at 2^24; spacing 0.75 rounds in ties near it.
    const float counts[] = {16777215.0f, 16777220.0f};
    // With spacing 1 a float sum stays at 16777216, because 16777217 has no float and the tie
    // rounds to the even neighbour. The negative spacing takes the sums below zero.
    const float spacings[] = {1.0f, 0.75f, -3.0f};
    for (const float count : counts) {
        for (const float spacing : spacings) {
            HashSink plain;
            HashSink fast;
            {
                OutputBuffer out(plain);
                // Both writers are held to the same positionCount, so they must agree on the
                // number of positions as well as on the bytes.
                EXPECT_EQ(testing::writePositionListPlainly(out, count, spacing, 3), positionCount(count));
                // Hands the sink what is still buffered; without it the comparison below would
                // miss the end of the list.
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
    // The width changes the text of large and small values: 1e+06 with two digits, 1e+006 with
    // three.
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
                // Whole texts are kept here, so a mismatch can be read directly; the assertion
                // ends the test at the first one.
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
            // Dividing by one more than the count keeps the exact last position just under 100: a
            // count of 1000000 gives steps of about 0.0001. The fast writer gets the same
            // expression, hence the same rounded float.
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
