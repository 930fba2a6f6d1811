/*
 * Lowers only A to Z, independent of locale, for copying and comparing text; all other bytes stay
 * as they are.
 */
#include "letter_case.h"

#include <algorithm>

namespace sensor_layout {
namespace {

char small(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string asciiLowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = small(c);
    return out;
}

bool sameButCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal gets no end for b and would read past a shorter
    // one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return small(x) == small(y); });
}

}  // namespace sensor_layout
