// The shortest coordinate text: it reads back as the very same float, and
// no text of fewer significant digits would.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "binary32.h"
#include "fuzz_support.h"
#include "number_format.h"
#include "shortest_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace sensor_layout;
    if (size < 4) return 0;
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const float value = binary32::floatOf(bits);
    char text[kMaxNumberChars + 1];
    char* end = writeShortestNumber(text, value);
    *end = '\0';
    const std::string detail = std::string(text) + " for bits " + std::to_string(bits);
    if (std::isnan(value)) {
        fuzzing::require(std::string(text) == "nan", "nan is written as nan", detail);
        return 0;
    }
    const float back = std::strtof(text, nullptr);
    fuzzing::require(binary32::bitsOf(back) == bits, "the text reads back as the same float", detail);
    // One significant digit fewer never reads back (finite values but zero;
    // a whole number below 10^9 is written in full, "10" for "1e+1").
    const bool whole = std::strpbrk(text, ".e") == nullptr;
    if (std::isfinite(value) && value != 0.0f && !whole) {
        std::string mantissa(text, static_cast<std::size_t>(end - text));
        mantissa.resize(std::min(mantissa.size(), mantissa.find('e')));
        std::string digits;
        for (const char c : mantissa) {
            if (c >= '0' && c <= '9') digits += c;
        }
        digits.erase(0, digits.find_first_not_of('0'));
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.size() > 1) {
            char shorter[64];
            std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2,
                          static_cast<double>(value));
            fuzzing::require(std::strtof(shorter, nullptr) != value, "no shorter text would do",
                             detail + " against " + shorter);
        }
    }
    return 0;
}
