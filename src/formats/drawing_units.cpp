#include "drawing_units.h"

namespace sensor_layout {
namespace {

// The units a drawing names and a RANGE may carry: $INSUNITS, short name
// and metres.
struct Unit {
    int code;
    const char* name;
    double metres;
};
constexpr Unit kUnits[] = {{1, "in", 0.0254}, {2, "ft", 0.3048}, {3, "mi", 1609.344}, {4, "mm", 0.001},
                           {5, "cm", 0.01},   {6, "m", 1.0},     {7, "km", 1000.0},   {10, "yd", 0.9144}};
// Those a RANGE may carry.
constexpr int kRangeUnits[] = {1, 2, 4, 5, 6};

}  // namespace

std::string unitName(int units) {
    for (const Unit& unit : kUnits) {
        if (unit.code == units) return unit.name;
    }
    return "";
}

int unitOfName(std::string_view name) {
    for (const int code : kRangeUnits) {
        if (name == unitName(code)) return code;
    }
    return 0;
}

double metresPerUnit(int units) {
    for (const Unit& unit : kUnits) {
        if (unit.code == units) return unit.metres;
    }
    return 0.0;
}

}  // namespace sensor_layout
