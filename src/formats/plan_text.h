// How every file sensor-plan writes puts its numbers: coordinates and
// inputs as the shortest text that reads back as the same float, figures a
// person reads in the calculator's own style, shares as percentages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry.h"
#include "output.h"

namespace sensor_layout {

// Significant digits of figures a person reads: the calculator's counts
// (its default precision) and the picture's lengths (its report's four).
inline constexpr int kCountDigits = 6;
inline constexpr int kLengthDigits = 4;

// The shortest text that reads back as exactly `value`.
void putShortest(OutputBuffer& out, float value);
std::string shortestText(float value);

// `value` to `digits` significant digits, exponents of three digits as the
// calculator writes them by default: never dependent on the environment.
std::string readableText(float value, int digits);

// A length a person reads, to kLengthDigits significant digits, then its
// unit after a space when one is named ("2.5", "2500 mm").
std::string lengthText(float value, const std::string& unit = "");
inline std::string lengthText(double value, const std::string& unit = "") {
    return lengthText(static_cast<float>(value), unit);
}

// "1 room", "2 rooms".
std::string counted(std::uint64_t count, std::string_view noun);

// The shortest text (of 15 to 17 significant digits) that reads back as
// exactly `value`, for coordinates a drawing gives in double precision.
std::string shortestDoubleText(double value);

// A CSV field, quoted when it must be. A name that a spreadsheet would run
// as a formula (starting with =, +, -, @, a tab or a carriage return) gets a
// leading apostrophe, which spreadsheets show as text and do not run.
// `toTerminal`: control characters (C0, DEL, C1) are shown as \xhh, as
// messages show them, where a terminal would act on them.
void putCsvText(OutputBuffer& out, std::string_view text, bool toTerminal = false);

// A JSON string. Names reach the writers as UTF-8 only, so bytes from 0x80
// up pass as they are.
void putJsonText(OutputBuffer& out, std::string_view text);

// A share (0..1) as a percentage with one decimal, "81.0%", rounded half
// away from zero.
std::string percentText(double share);

// The side of a point another lies on, of eight, y north: "N", "NE", "E"...
// `toward` a unit direction.
std::string compassSide(Point toward);

// The fewest decimals of a unit of `metres` whose step is a millimetre or
// less (0 for mm, 3 for m, 3 for ft, 2 for in).
int millimetreDecimals(double metres);

// A length rounded to `decimals` places, written shortest.
std::string roundedText(double value, int decimals);

}  // namespace sensor_layout
