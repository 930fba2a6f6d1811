// Reading one number from a character stream: the calculator's own grammar,
// the same on every platform, converted once to the nearest binary32.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

namespace sensor_layout {

enum class ScanOutcome {
    Number,      // a whole number was read
    NoNumber,    // the first character after white space cannot start one; nothing taken
    Incomplete,  // a lone sign or point, or an exponent without digits; what was taken stays taken
    OutOfRange,  // too large in magnitude for a binary32
    InputEnded,  // the input ended before anything but white space
};

struct ScannedNumber {
    ScanOutcome outcome = ScanOutcome::InputEnded;
    // What a read stores: the number, 0 for NoNumber and Incomplete, the
    // largest finite float with the number's sign for OutOfRange. Not meant
    // to be stored for InputEnded.
    float value = 0.0f;
    // The input ended while the number was being read (or right after it).
    bool reachedEnd = false;
    // White space came before the number (or before what stopped it).
    bool spaceBefore = false;
    // The start of the characters taken, for messages; `textCut` when more
    // were taken than it holds.
    std::string text;
    bool textCut = false;

    bool assigned() const { return outcome != ScanOutcome::InputEnded; }
    bool failed() const { return outcome != ScanOutcome::Number; }
};

// Skips space, tab, newline, vertical tab, form feed and carriage return,
// then takes an optional sign, decimal digits with at most one point, and an
// optional exponent ("e" or "E" after at least one digit, an optional sign,
// digits). The first character that does not fit stays in `in`. The text is
// converted once, correctly rounded (ties to even) however many digits it
// has; values too small for a binary32 become 0 or a subnormal.
ScannedNumber scanNumber(std::streambuf& in);

// Up to `limit` characters from `in` that are already there to be read
// (never waiting for more), stopping before white space; `cut` tells whether
// more followed.
std::string takeAvailableWord(std::streambuf& in, std::size_t limit, bool& cut);

}  // namespace sensor_layout
