// Where a floor goes on a printed sheet: the sheet's size, the largest
// standard scale at which the floor fits, and a scale bar's length.
#pragma once

#include <cstdint>
#include <string_view>

namespace sensor_layout {

// ISO 216 sheets, landscape.
enum class Sheet { A4, A3, A1 };

struct SheetSize {
    double width = 0.0;  // millimetres
    double height = 0.0;
    std::string_view name;
};
SheetSize sheetSize(Sheet sheet);

// How many millimetres a drawing's unit is ($INSUNITS), or 0 when it names
// none a scale can be drawn in.
double millimetresPerUnit(int units);

// The largest standard scale 1:N (N one, two or five times a power of ten,
// from 1:1) at which `width` by `height` millimetres fit in `areaWidth` by
// `areaHeight`; 0 when they fit at none up to kLargestScale.
inline constexpr std::uint64_t kLargestScale = 5'000'000'000'000ULL;
std::uint64_t standardScale(double width, double height, double areaWidth, double areaHeight);

// The longest round length (one, two or five times a power of ten) of at
// most `most`, for a scale bar.
double roundLength(double most);

}  // namespace sensor_layout
