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

#include "dialogue.h"
#include "output.h"
#include "report.h"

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

// Whether three formatted float reads of `input` all succeed, worked out
// apart from the program.
bool allThreeReadable(const std::string& input) {
    std::istringstream in(input);
    in.imbue(std::locale::classic());
    float value = 0;
    in >> value >> value >> value;
    return !in.fail();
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
    const bool readFailed = errors.find("could not read the ") != std::string::npos;
    require(readFailed == !allThreeReadable(input), "a failed read is reported exactly when one happens",
            context);
    const bool lengthEndless = errors.find("along the length") != std::string::npos;
    const bool breadthEndless = errors.find("along the breadth") != std::string::npos;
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
    return 0;
}
