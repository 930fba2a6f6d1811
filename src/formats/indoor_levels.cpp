/*
 * Brings level names to one spelling, so that they can be compared as text, and splits and sorts
 * them. decimal() is the common ground: level values and JSON numbers are written through it, and
 * sorting takes as numbers only those texts it leaves unchanged. Text that is no number is kept as
 * a name, not refused.
 */
#include "indoor_levels.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "plan_text.h"

namespace sensor_layout {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A decimal number as levels are written: an optional minus, digits, and
// an optional point with digits; nothing else (no exponent, no plus).
std::optional<std::string> decimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Without a point, substr takes the whole text. A second point stays in `part`, where the
    // digit test refuses it.
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view part = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Refuses ".5", "5." and a lone "-".
    if (whole.empty() || (point != std::string_view::npos && part.empty())) return std::nullopt;
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(whole) || !digits(part)) return std::nullopt;
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    while (!part.empty() && part.back() == '0') part.remove_suffix(1);
    std::string written;
    // Zero loses its minus: "-0.0" is by now "0" with an empty part, while "-0.5" keeps its sign
    // because of the part.
    if (negative && (whole != "0" || !part.empty())) written.push_back('-');
    written.append(whole);
    if (!part.empty()) {
        written.push_back('.');
        written.append(part);
    }
    return written;
}

// At most nine characters, so the value fits a long of 32 bits, and so does the difference of two
// such values that range() takes.
std::optional<long> wholeNumber(const std::string& written) {
    if (written.find('.') != std::string::npos || written.size() > 9) return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), value);
    if (error != std::errc() || end != written.data() + written.size()) return std::nullopt;
    return value;
}

// A range "A-B" of whole numbers, each possibly negative ("-2--1").
std::optional<std::pair<long, long>> range(std::string_view text) {
    // Starts at 1, as a dash in front can only be a minus. In "-2--1" the dash at 2 splits the
    // text into "-2" and "-1", giving the range from -2 to -1.
    for (std::size_t dash = 1; dash + 1 < text.size(); ++dash) {
        if (text[dash] != '-') continue;
        const std::optional<std::string> from = decimal(trimmed(text.substr(0, dash)));
        const std::optional<std::string> to = decimal(trimmed(text.substr(dash + 1)));
        if (!from || !to) continue;
        const std::optional<long> low = wholeNumber(*from);
        const std::optional<long> high = wholeNumber(*to);
        // "0-199" is 200 levels and passes; "0-200" and "3-0" do not, and osmLevels then keeps
        // them as names.
        if (low && high && *low <= *high && *high - *low < kMostLevelsInRange) return std::pair{*low, *high};
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> osmLevels(std::string_view value) {
    std::vector<std::string> levels;
    // A level named twice is kept once, where it was first met: "0;0-1" gives "0" and "1".
    const auto add = [&](std::string level) {
        if (std::find(levels.begin(), levels.end(), level) == levels.end())
            levels.push_back(std::move(level));
    };
    while (true) {
        const std::size_t semicolon = value.find(';');
        const std::string_view item = trimmed(value.substr(0, semicolon));
        // Empty items, as in "0;;1" or after a last semicolon, name no level.
        if (!item.empty()) {
            if (const std::optional<std::string> number = decimal(item)) {
                add(*number);
            } else if (const auto span = range(item)) {
                for (long level = span->first; level <= span->second; ++level) add(std::to_string(level));
            } else {
                add(std::string(item));
            }
        }
        // Must leave before the prefix is removed: npos + 1 wraps to 0, so the last item would be
        // read again without end.
        if (semicolon == std::string_view::npos) break;
        value.remove_prefix(semicolon + 1);
    }
    return levels;
}

std::string levelOfNumber(double value) {
    // The empty text is also what a level without an ordinal has.
    if (!std::isfinite(value)) return "";
    const std::string written = shortestDoubleText(value);
    // Text that decimal() refuses, such as one with an exponent, is kept as it stands.
    return decimal(written).value_or(written);
}

void sortLevels(LevelCounts& levels) {
    // Only a level written as osmLevels writes a number is one.
    const auto number = [](const std::string& level) -> std::optional<double> {
        // An empty optional equals no string, so this turns away both names and numbers in another
        // spelling, such as "01".
        if (decimal(level) != level) return std::nullopt;
        double value = 0.0;
        fast_float::from_chars(level.data(), level.data() + level.size(), value);
        return value;
    };
    // Two names compare as equal, and the stable sort leaves them in the order met: "B", "2",
    // "-1", "A" becomes "-1", "2", "B", "A".
    std::stable_sort(levels.begin(), levels.end(), [&](const auto& a, const auto& b) {
        const std::optional<double> x = number(a.first);
        const std::optional<double> y = number(b.first);
        if (x && y) return *x < *y;
        return x.has_value() && !y.has_value();
    });
}

}  // namespace sensor_layout
