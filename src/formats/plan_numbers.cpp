#include "plan_numbers.h"

#include <cmath>
#include <sstream>
#include <string>

#include "number_scanner.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

std::string quoted(const std::string& text) { return quotedStart(text, kQuotedArgumentChars); }

// Whether the digits before any exponent hold something other than zeros:
// a number that was typed above 0 even if it reads as 0.
bool hasNonZeroDigit(const std::string& text) {
    for (const char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

}  // namespace

// One whole number, read as the calculator reads its answers; an empty
// string when it is fine, else what is wrong with it.
std::string readPlanNumber(const std::string& text, std::string_view name, float& value) {
    std::stringbuf source(text);
    const ScannedNumber scanned = scanNumber(source);
    if (text.empty() || scanned.spaceBefore || scanned.outcome == ScanOutcome::NoNumber ||
        scanned.outcome == ScanOutcome::Incomplete || scanned.outcome == ScanOutcome::InputEnded ||
        source.sgetc() != std::char_traits<char>::eof()) {
        return std::string(name) + " must be a number, not " + quoted(text);
    }
    if (scanned.outcome == ScanOutcome::OutOfRange) {
        return std::string(name) + " " + quoted(text) +
               " is beyond the largest value a 32-bit float can hold";
    }
    if (scanned.value == 0.0f && !std::signbit(scanned.value) && hasNonZeroDigit(text)) {
        return std::string(name) + " " + quoted(text) + " is too small for a 32-bit float";
    }
    if (!(scanned.value > 0.0f)) return std::string(name) + " must be above 0, not " + quoted(text);
    value = scanned.value;
    return "";
}

}  // namespace sensor_layout
