#include "shortest_number.h"

#include <algorithm>
#include <cstdint>

#include <fast_float/fast_float.h>

#include "binary32.h"
#include "number_format.h"

namespace sensor_layout {

char* writeShortestNumber(char* out, float value) {
    const std::uint32_t bits = binary32::bitsOf(value);
    char* end = out;
    for (int precision = kMinPrecision; precision <= kMaxPrecision; ++precision) {
        end = writeNumber(out, value, precision, 1);
        float back = 0.0f;
        fast_float::from_chars(out, end, back);
        if (binary32::bitsOf(back) == bits || (value != value && back != back)) break;
    }
    // Nine digits always read back. A whole number written with an exponent
    // ("1e+1") reads better in full ("10"): the extra digits are exact.
    const char* exponent = std::find(out, end, 'e');
    if (exponent != end && exponent[1] == '+' && end - exponent == 3 && exponent[2] <= '8') {
        end = writeNumber(out, value, exponent[2] - '0' + 1, 1);
    }
    return end;
}

}  // namespace sensor_layout
