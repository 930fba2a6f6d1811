#include "sheet_layout.h"

#include <cmath>

namespace sensor_layout {

SheetSize sheetSize(Sheet sheet) {
    switch (sheet) {
        case Sheet::A4: return {297.0, 210.0, "A4"};
        case Sheet::A1: return {841.0, 594.0, "A1"};
        case Sheet::A3: break;
    }
    return {420.0, 297.0, "A3"};
}

double millimetresPerUnit(int units) {
    switch (units) {
        case 1: return 25.4;    // inches
        case 2: return 304.8;   // feet
        case 4: return 1.0;     // millimetres
        case 5: return 10.0;    // centimetres
        case 6: return 1000.0;  // metres
        case 7: return 1.0e6;   // kilometres
        case 10: return 914.4;  // yards
        case 14: return 100.0;  // decimetres
        default: return 0.0;
    }
}

std::uint64_t standardScale(double width, double height, double areaWidth, double areaHeight) {
    // 1, 2, 5, 10, 20, 50, ...: whole numbers, so exact in doubles.
    for (std::uint64_t decade = 1; decade <= 1'000'000'000'000ULL; decade *= 10) {
        for (const std::uint64_t step : {1ULL, 2ULL, 5ULL}) {
            const auto n = static_cast<double>(decade * step);
            if (width / n <= areaWidth && height / n <= areaHeight) return decade * step;
        }
    }
    return 0;
}

double roundLength(double most) {
    if (!(most > 0) || !std::isfinite(most)) return 0.0;
    double decade = 1.0;
    while (decade > most) decade /= 10;
    while (decade * 10 <= most) decade *= 10;
    for (const double step : {5.0, 2.0, 1.0}) {
        if (decade * step <= most) return decade * step;
    }
    return decade;
}

}  // namespace sensor_layout
