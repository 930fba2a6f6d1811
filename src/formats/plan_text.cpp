#include "plan_text.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string_view>

#include "number_format.h"
#include "portable_trig.h"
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

void putCsvText(OutputBuffer& out, std::string_view text, bool toTerminal) {
    if (toTerminal) {
        // Shown as messages show them, so that a name cannot move the
        // cursor, retitle the window or sound the bell.
        std::string shown;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(text[i + 1]) <= 0x9F;
            if (byte < 0x20 || byte == 0x7F || c1) {
                static constexpr char kHex[] = "0123456789abcdef";
                const auto shownByte = c1 ? static_cast<unsigned char>(text[++i]) : byte;
                shown += "\\x";
                shown += kHex[shownByte >> 4];
                shown += kHex[shownByte & 0xF];
                continue;
            }
            shown += text[i];
        }
        putCsvText(out, shown, false);
        return;
    }
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (quote) out.put('"');
    if (formula) out.put('\'');
    for (const char c : text) {
        if (c == '"') out.put('"');
        out.put(c);
    }
    if (quote) out.put('"');
}

void putJsonText(OutputBuffer& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.put('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.put('\\');
            out.put(c);
        } else if (byte < 0x20 || byte == 0x7f) {
            out.put("\\u00");
            out.put(kHex[byte >> 4]);
            out.put(kHex[byte & 0xf]);
        } else {
            out.put(c);
        }
    }
    out.put('"');
}

std::string lengthText(float value, const std::string& unit) {
    // A length of ten thousand units or more (15 m in millimetres) reads as
    // a whole number, not as 1.5e+004: its units are as fine as a length
    // needs. Below, four significant digits.
    const double length = static_cast<double>(value);
    const double most = std::pow(10.0, kLengthDigits);
    std::string text;
    if (std::fabs(length) >= most && std::fabs(length) < 1e15) {
        char whole[32];
        std::snprintf(whole, sizeof whole, "%.0f", length);
        text = whole;
    } else {
        text = readableText(value, kLengthDigits);
    }
    return text + (unit.empty() ? "" : " " + unit);
}

std::string counted(std::uint64_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string shortestDoubleText(double value) {
    // The fewest significant digits that read back as the same double;
    // printf rounds correctly in every C library the programs are built
    // with, and the check reads with fast_float, whatever the locale.
    char text[32];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        double back = 0.0;
        const char* end = text + std::strlen(text);
        fast_float::from_chars(text, end, back);
        if (back == value || digits == 17) break;
    }
    return text;
}

std::string compassSide(Point toward) {
    static const char* const kSides[] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
    double angle = portable::atan2(toward.y, toward.x) * 4 / std::numbers::pi;  // in eighths of a turn
    if (angle < 0) angle += 8;
    return kSides[static_cast<int>(std::floor(angle + 0.5)) % 8];
}

int millimetreDecimals(double metres) {
    int decimals = 0;
    for (double step = metres; step > 0.001 * (1 + 1e-9) && decimals < 9; step /= 10) ++decimals;
    return decimals;
}

std::string roundedText(double value, int decimals) {
    double scale = 1.0;  // exactly, on every platform
    for (int k = 0; k < decimals; ++k) scale *= 10.0;
    return shortestDoubleText(std::round(value * scale) / scale + 0.0);
}

}  // namespace sensor_layout
