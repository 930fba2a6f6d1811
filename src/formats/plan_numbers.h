// Reading the numbers a plan is made from, on the command line or in a
// room schedule: plain decimals above 0, read as the calculator reads its
// answers, with a message that quotes what was given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sensor_layout {

// How much of an argument or field a message quotes.
inline constexpr std::size_t kQuotedArgumentChars = 24;

// Reads `text` into `value`; returns "" when it is a number above 0 that a
// float holds, else what is wrong, starting with `name` ("RANGE must be a
// number, not \"3m\"").
std::string readPlanNumber(const std::string& text, std::string_view name, float& value);

}  // namespace sensor_layout
