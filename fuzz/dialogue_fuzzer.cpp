// Runs the whole dialogue, computation and report on the fuzzer's bytes as
// standard input, and checks what must hold for any input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <bit>
#include <cmath>
#include <cstring>

#include "dialogue.h"
#include "number_scanner.h"
#include "output.h"
#include "reference_format.h"
#include "report.h"
#include "report_numbers.h"

namespace {

using namespace sensor_layout;

// Lists can hold two billion positions; past this much output the in-memory
// sink fails like a full disk, which the program must handle as such.
constexpr std::size_t kOutputCap = std::size_t{1} << 16;
// A small buffer, so that output crosses block boundaries often.
constexpr std::size_t kBufferCapacity = 4096;

void require(bool condition, const char* what, const std::string& detail) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The three answers as GCC's standard library reads them, apart from the
// program: the values stored (0 where never assigned) and whether all three
// reads succeeded. Also checks the program's scanner against each of those
// reads: the same value, failure and characters taken.
struct ReferenceReading {
    float values[3] = {0, 0, 0};
    bool allRead = true;
};

ReferenceReading readLikeLibstdcxx(const std::string& input, const std::string& context) {
    ReferenceReading reading;
    std::istringstream reference(input);
    reference.imbue(std::locale::classic());
    std::stringbuf scanned(input);
    for (float& value : reading.values) {
        if (!reference.good()) {
            reading.allRead = false;
            break;
        }
        float read = std::nanf("");  // the extraction never stores a nan
        reference >> read;
        const ScannedNumber ours = scanNumber(scanned);
        const bool assigned = !std::isnan(read);
        require(ours.assigned() == assigned, "the scanner assigns when the library does", context);
        require(ours.failed() == reference.fail(), "the scanner fails when the library does", context);
        if (assigned) {
            require(std::bit_cast<std::uint32_t>(ours.value) == std::bit_cast<std::uint32_t>(read),
                    "the scanner stores the library's value", context);
            value = read;
        }
        // Where the library stopped; tellg answers only on a stream without
        // failure, so the state is set aside meanwhile.
        const std::ios::iostate state = reference.rdstate();
        reference.clear();
        const std::streamoff position = reference.tellg();
        reference.setstate(state);
        require(scanned.pubseekoff(0, std::ios::cur, std::ios::in) == position,
                "the scanner takes the characters the library takes", context);
        if ((state & std::ios::failbit) != 0) reading.allRead = false;
    }
    return reading;
}

// The whole output the program must write for `values`, worked out in plain
// float arithmetic and the C library's %g; empty when a list would never end.
std::string expectedOutput(const float values[3], int exponentDigits) {
    using testing::referenceFormat;
    const float s = values[0];
    const float l = values[1];
    const float b = values[2];
    const float ln = l / s;
    const float bn = b / s;
    const float tn = ln * bn;
    const float lslots = 1.0f + ln;
    const float bslots = 1.0f + bn;
    const float ls = l / lslots;
    const float bs = b / bslots;
    // Endless lists are refused, and lists longer than the output cap are
    // cut: neither has a whole text to compare.
    constexpr float kLongestCompared = 100000.0f;
    if (ln > kLongestCompared || bn > kLongestCompared) return "";
    const auto positions = [&](float count, float spacing) {
        std::string line = "\tat ";
        float position = spacing;
        line += referenceFormat(position, 4, exponentDigits) + "m";
        for (std::int32_t counter = 1; count > static_cast<float>(counter); ++counter) {
            position += spacing;
            line += ", " + referenceFormat(position, 4, exponentDigits) + "m";
        }
        return line + "\n";
    };
    const std::string rule(kRuleLine);
    return "Sensor Positioning for Rectangle Rooms\n" + rule + "\n" +
           "Input range of sensor (diameter): Input length of room: Input breath of room: " + rule + "\n" +
           "Total number of sensors required: " + referenceFormat(tn, 6, exponentDigits) + "\n" + "\t" +
           referenceFormat(ln, 6, exponentDigits) +
           " number of sensors required for length at intervals of " +
           referenceFormat(ls, 4, exponentDigits) + "m\n" + positions(ln, ls) + "\t" +
           referenceFormat(bn, 4, exponentDigits) +
           " number of sensors required for breath at intervals of " +
           referenceFormat(bs, 4, exponentDigits) + "m\n" + positions(bn, bs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    in.imbue(std::locale::classic());
    StringSink sink(kOutputCap);
    std::ostringstream diagnostics;
    int status = 0;
    {
        OutputBuffer out(sink, kBufferCapacity);
        status = runCalculator(in, out, diagnostics);
    }
    const std::string& text = sink.text();
    const std::string errors = diagnostics.str();
    const std::string context = "stdout: " + text.substr(0, 600) + "\nstderr: " + errors;

    require(status == 0 || status == 1, "exit status is 0 or 1", context);
    require(status == 0 || !errors.empty(), "a failure is always explained", context);
    require(status == 1 || errors.empty(), "success is silent", context);

    const std::string banner = "Sensor Positioning for Rectangle Rooms\n" + std::string(kRuleLine) + "\n";
    require(startsWith(text, banner.substr(0, text.size())), "output starts with the banner", context);

    if (sink.error() != 0) {
        // Output was cut short: the program must have noticed and failed.
        require(status == 1, "a failed write fails the run", context);
        require(errors.find("cannot write to standard output") != std::string::npos,
                "a failed write is reported", context);
        return 0;
    }

    require(!text.empty() && text.back() == '\n', "output ends with a newline", context);
    const ReferenceReading reference = readLikeLibstdcxx(input, context);
    const bool readFailed = errors.find("could not read the ") != std::string::npos;
    require(readFailed == !reference.allRead, "a failed read is reported exactly when one happens", context);
    const bool lengthEndless = errors.find("along the length") != std::string::npos;
    const bool breadthEndless = errors.find("along the breadth") != std::string::npos ||
                                errors.find("along the length and breadth") != std::string::npos;
    require(status == ((readFailed || lengthEndless || breadthEndless) ? 1 : 0),
            "status matches the problems", context);

    // The block's lines, in order.
    const std::vector<std::string_view> lines = linesOf(text);
    const std::size_t expectedLines = 8 - (lengthEndless ? 1 : 0) - (breadthEndless ? 1 : 0);
    require(lines.size() == expectedLines, "one line per report item", context);
    require(lines[2] == "Input range of sensor (diameter): Input length of room: Input breath of room: " +
                            std::string(kRuleLine),
            "the prompts run into the block's rule line", context);
    require(startsWith(lines[3], "Total number of sensors required: "), "total line", context);
    std::size_t next = 4;
    require(lines[next].find(" number of sensors required for length at intervals of ") !=
                    std::string_view::npos &&
                lines[next].back() == 'm',
            "length line", context);
    ++next;
    if (!lengthEndless) require(startsWith(lines[next++], "\tat "), "length positions", context);
    require(
        lines[next].find(" number of sensors required for breath at intervals of ") != std::string_view::npos,
        "breadth line", context);
    ++next;
    if (!breadthEndless) require(startsWith(lines[next++], "\tat "), "breadth positions", context);

    // Every number and every position, recomputed apart from the program.
    const std::string expected = expectedOutput(reference.values, exponentDigitsFromEnvironment());
    if (!expected.empty()) require(text == expected, "the report's numbers are exact", context);
    return 0;
}
