#include "plan_text.h"

#include <cmath>

#include "number_format.h"
#include "shortest_number.h"

namespace sensor_layout {

void putShortest(OutputBuffer& out, float value) {
    char* at = out.reserve(kMaxNumberChars);
    out.commit(writeShortestNumber(at, value));
}

std::string shortestText(float value) {
    char text[kMaxNumberChars];
    return {text, writeShortestNumber(text, value)};
}

std::string readableText(float value, int digits) {
    constexpr int kExponentDigits = 3;
    char text[kMaxNumberChars];
    return {text, writeNumber(text, value, digits, kExponentDigits)};
}

std::string percentText(double share) {
    const auto tenths = static_cast<long long>(std::llround(share * 1000.0));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

}  // namespace sensor_layout
