/*
 * Cuts the text at semicolons, splits each part at its first blank and parses both halves as
 * finite doubles. Reading stops at the first bad corner and leaves those before it in the outline,
 * so the returned message decides whether the outline is complete. Blank text gives no message and
 * no corners.
 */
#include "outline_text.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <optional>
#include <system_error>

#include "plan_numbers.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A plain decimal, as a spreadsheet writes one: an optional sign, digits
// with a point, an optional exponent; no hex, infinity or NaN.
std::optional<double> coordinateOf(std::string_view text) {
    // from_chars takes no leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = fast_float::from_chars(text.data(), text.data() + text.size(), value,
                                                     fast_float::chars_format::general);
    // A parse that stops early is refused, as in "12m", and so are the infinity and NaN that
    // from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::string readOutlineText(std::string_view text, Polygon& outline) {
    outline.clear();
    std::size_t corner = 0;
    while (!trimmed(text).empty()) {
        const std::size_t semicolon = text.find(';');
        const std::string_view part = trimmed(text.substr(0, semicolon));
        // Without the npos case, npos + 1 would wrap to 0 and the same text would be read again
        // without end.
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
        ++corner;
        if (part.empty()) {
            return "corner " + std::to_string(corner) + " is empty: corners are \"x y\", a semicolon between";
        }
        std::size_t gap = 0;
        while (gap < part.size() && !isBlank(part[gap])) ++gap;
        const std::optional<double> x = coordinateOf(part.substr(0, gap));
        // For "5" the rest is empty and y fails; for "1 2 3" it is "2 3", refused at the inner
        // space.
        const std::optional<double> y = coordinateOf(trimmed(part.substr(gap)));
        if (!x || !y) {
            return "corner " + std::to_string(corner) + " is " + quotedStart(part, kQuotedArgumentChars) +
                   ": a corner is two numbers, x and y, with a space between";
        }
        outline.push_back({*x, *y});
    }
    return "";
}

}  // namespace sensor_layout
