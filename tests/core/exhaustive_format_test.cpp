// Every one of the 2^32 float bit patterns at four and six digits, against
// the C library's exact %g, with both exponent widths; and, in ascending bit
// order (ascending magnitude for each sign), where each text ends, which the
// position-list writer relies on. Takes about an hour on two cores, so it
// runs only when SENSOR_LAYOUT_EXHAUSTIVE is set.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "number_format.h"
#include "reference_format.h"
#include "text_runs.h"

namespace sensor_layout {
namespace {

using testing::referenceText;
using testing::withExponentDigits;

struct Mismatch {
    std::uint32_t bits;
    int precision;
    std::string what;
};

std::string text(const char* begin, const char* end) {
    return std::string(begin, static_cast<std::size_t>(end - begin));
}

std::string describe(const char* check, const std::string& got, const std::string& expected) {
    std::string what = check;
    what += ": got ";
    what += got;
    what += ", expected ";
    what += expected;
    return what;
}

// Checks the bit patterns [first, last] at one precision; returns the mismatches (at most a few).
std::vector<Mismatch> sweep(std::uint64_t first, std::uint64_t last, int precision,
                            std::atomic<std::uint64_t>& done) {
    std::vector<Mismatch> mismatches;
    // The position-list writer repeats a text up to the first float whose
    // text differs: that promise is checked for every float of the slice.
    float threshold = 0.0f;
    std::string promised;
    char buffer[kMaxNumberChars];
    for (std::uint64_t wide = first; wide <= last; ++wide) {
        const auto bits = static_cast<std::uint32_t>(wide);
        const float value = std::bit_cast<float>(bits);
        const std::string reference = referenceText(value, precision);
        const std::string three = text(buffer, writeNumber(buffer, value, precision, 3));
        const std::string two = text(buffer, writeNumber(buffer, value, precision, 2));
        const float magnitude = std::bit_cast<float>(bits & 0x7fffffffU);
        const std::string magnitudeText = text(buffer, writeNumber(buffer, magnitude, precision, 3));
        std::string textRun;
        if (magnitude < threshold) {
            if (magnitudeText != promised) textRun = describe("text run", magnitudeText, promised);
        } else {
            if (magnitude == threshold && magnitudeText == promised) {
                textRun = describe("text run end", magnitudeText, "another text");
            }
            threshold = firstMagnitudeWithOtherText(magnitude, precision);
            promised = magnitudeText;
        }
        std::string what;
        if (three != withExponentDigits(reference, 3))
            what = describe("three-digit exponent", three, reference);
        else if (two != withExponentDigits(reference, 2))
            what = describe("two-digit exponent", two, reference);
        else
            what = textRun;
        if (!what.empty() && mismatches.size() < 8) mismatches.push_back({bits, precision, what});
        if ((wide & 0xffffff) == 0) done += 0x1000000;
    }
    return mismatches;
}

TEST(ExhaustiveFormat, AllBitPatternsAtFourAndSixDigits) {
    if (std::getenv("SENSOR_LAYOUT_EXHAUSTIVE") == nullptr) {
        GTEST_SKIP() << "set SENSOR_LAYOUT_EXHAUSTIVE=1 to sweep all 2^32 floats";
    }
    const auto start = std::chrono::steady_clock::now();
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    // Work items: each sign half split in slices, each slice swept in
    // ascending order by one list writer.
    constexpr std::uint64_t kSlice = std::uint64_t{1} << 26;
    std::atomic<std::uint64_t> nextSlice{0};
    std::atomic<std::uint64_t> done{0};
    std::mutex lock;
    std::vector<Mismatch> mismatches;
    const std::uint64_t slices = (std::uint64_t{1} << 32) / kSlice;
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::uint64_t slice; (slice = nextSlice++) < slices;) {
                for (const int precision : {4, 6}) {
                    std::vector<Mismatch> found =
                        sweep(slice * kSlice, (slice + 1) * kSlice - 1, precision, done);
                    const std::lock_guard<std::mutex> guard(lock);
                    mismatches.insert(mismatches.end(), found.begin(), found.end());
                }
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::printf("slice %s of %s done, %.0f s\n", std::to_string(slice + 1).c_str(),
                            std::to_string(slices).c_str(), seconds);
                std::fflush(stdout);
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("checked %s formats (2^32 floats x 2 precisions) on %u threads in %.0f s\n",
                std::to_string(done.load()).c_str(), threads, seconds);
    for (const Mismatch& m : mismatches) {
        ADD_FAILURE() << "bits 0x" << std::hex << m.bits << std::dec << " at " << m.precision
                      << " digits: " << m.what;
    }
    EXPECT_TRUE(mismatches.empty());
}

}  // namespace
}  // namespace sensor_layout
