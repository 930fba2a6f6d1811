// sensor-plan's readers of outside numbers: the three plan numbers and
// --max-sensors. An accepted number is what strtof/strtoull read from the
// same text (the grammar is plain decimal), and above 0; a refusal quotes
// the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "plan_command_line.h"
#include "plan_numbers.h"
#include "quoted_text.h"

namespace {

using namespace sensor_layout;
using fuzzing::require;

void checkPlanNumber(const std::string& text) {
    float value = -1.0f;
    const std::string problem = readPlanNumber(text, "RANGE", value);
    const std::string context = quotedText(text, false);
    if (!problem.empty()) {
        require(problem.rfind("RANGE ", 0) == 0, "a refusal names the argument", problem);
        require(problem.find(quotedStart(text, kQuotedArgumentChars)) != std::string::npos,
                "a refusal quotes what was given", problem + "\n" + context);
        require(value == -1.0f, "a refused number leaves the value alone", context);
        return;
    }
    require(value > 0.0f && std::isfinite(value), "an accepted number is above 0 and finite", context);
    require(text.find_first_not_of("0123456789.eE+-") == std::string::npos, "plain decimal only", context);
    require(std::strtof(text.c_str(), nullptr) == value, "the nearest float, as strtof reads it", context);
}

void checkLimit(const std::string& text) {
    const char* argv[] = {"sensor-plan", "--max-sensors", text.c_str(), "--format", "csv", "3", "10", "10"};
    const CommandLine command = readCommandLine(8, argv, "0");
    // Leading zeros are allowed; past nine significant digits it is too many.
    const bool allDigits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t firstDigit = text.find_first_not_of('0');
    const bool digits = allDigits && (firstDigit == std::string::npos || text.size() - firstDigit <= 9);
    const std::uint64_t expected = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    const bool valid = digits && expected >= 1 && expected <= kLargestMaxSensors;
    require((command.action == CommandAction::Run) == valid, "exactly the whole numbers 1 to the largest",
            quotedText(text, false) + ": " + command.text);
    if (valid) require(command.request.input.maxSensors == expected, "the number given", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Strings hold no NUL on a command line.
    if (text.find('\0') != std::string::npos) return 0;
    if ((data[0] & 1) == 0) {
        checkPlanNumber(text);
    } else {
        checkLimit(text);
    }
    return 0;
}
