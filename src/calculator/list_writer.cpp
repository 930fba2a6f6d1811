/*
 * Writes a side's position list while formatting far fewer numbers than it has positions.
 * PositionRuns yields runs of floats whose bit patterns lie a fixed step apart. Within a run the
 * code works out how many neighbours round to the same text, formats that text once and lets the
 * buffer repeat it. Progress is optional: it is started before the first run, advanced by
 * positions written, and finished even when output has failed.
 */
#include "list_writer.h"
#include "binary32.h"

#include <cstring>

#include "layout.h"
#include "number_format.h"
#include "position_runs.h"
#include "progress.h"
#include "report_numbers.h"
#include "text_runs.h"

namespace sensor_layout {
namespace {

constexpr int kListPrecision = kDetailPrecision;
constexpr std::string_view kSeparator = ", ";
constexpr char kUnit = 'm';

// ", <text>m": room for the longest number and its frame.
struct Item {
    // The three extra characters are the two of the separator and the unit; no terminating null is
    // stored, so size alone marks the end.
    char text[kMaxNumberChars + 3];
    std::size_t size = 0;

    std::string_view withSeparator() const { return {text, size}; }
    // Skips the separator for the list's first item. Both views point into this Item and must not
    // outlive it.
    std::string_view alone() const { return {text + kSeparator.size(), size - kSeparator.size()}; }
};

Item itemFor(float value, int exponentDigits) {
    Item item;
    std::memcpy(item.text, kSeparator.data(), kSeparator.size());
    char* end = writeNumber(item.text + kSeparator.size(), value, kListPrecision, exponentDigits);
    *end++ = kUnit;
    item.size = static_cast<std::size_t>(end - item.text);
    return item;
}

}  // namespace

std::uint64_t writePositionList(OutputBuffer& out, float count, float spacing, int exponentDigits,
                                std::string_view side, ListProgress* progress) {
    if (progress != nullptr) progress->start(side, positionCount(count));
    std::uint64_t written = 0;
    std::uint64_t nextProgress = ListProgress::kProgressStride;
    PositionRuns runs(count, spacing);
    PositionRun run;
    while (out.good() && runs.next(run)) {
        const std::uint32_t sign = run.negative ? binary32::kSignBit : 0U;
        std::uint64_t done = 0;
        while (done < run.length && out.good()) {
            // Steps are taken on the magnitude's bits; the sign is added only for the formatted
            // value.
            const auto bits = static_cast<std::uint32_t>(run.firstBits + done * run.stepBits);
            const float magnitude = binary32::floatOf(bits);
            // How many of the run's next positions share this text.
            std::uint64_t same = 1;
            if (run.stepBits == 0) {
                same = run.length - done;
            } else {
                const float otherText = firstMagnitudeWithOtherText(magnitude, kListPrecision);
                // If no larger boundary is found, same stays 1 and the loop still moves on.
                if (otherText > magnitude) {
                    const std::uint32_t otherBits = binary32::bitsOf(otherText);
                    // Division rounded up: with the boundary 10 bit steps away and stepBits 4, (10
                    // + 3) / 4 = 3, for the positions at 0, 4 and 8.
                    same = (otherBits - bits + run.stepBits - 1) / run.stepBits;
                    // The boundary may lie beyond the end of the run.
                    if (same > run.length - done) same = run.length - done;
                }
            }
            const Item item = itemFor(binary32::floatOf(bits | sign), exponentDigits);
            // In pieces of at most a progress stride, so that even one text
            // repeated a billion times shows its progress.
            for (std::uint64_t left = same; left > 0 && out.good();) {
                const std::uint64_t piece =
                    left < ListProgress::kProgressStride ? left : ListProgress::kProgressStride;
                std::uint64_t repeats = piece;
                // True only for the first piece, which holds at least one position, so repeats
                // cannot drop below 0.
                if (written == 0) {
                    out.put(item.alone());
                    --repeats;
                }
                out.putRepeated(item.withSeparator(), repeats);
                written += piece;
                left -= piece;
                if (progress != nullptr && written >= nextProgress) {
                    progress->advance(written);
                    // The next multiple of the stride above written: at two and a half strides, it
                    // is three.
                    nextProgress =
                        (written / ListProgress::kProgressStride + 1) * ListProgress::kProgressStride;
                }
            }
            done += same;
        }
    }
    if (progress != nullptr) progress->finish();
    return written;
}

}  // namespace sensor_layout
