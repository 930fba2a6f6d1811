#include "number_scanner.h"

#include <cstdint>
#include <limits>

#include <fast_float/fast_float.h>

namespace sensor_layout {
namespace {

using Traits = std::streambuf::traits_type;

constexpr bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// How much of the taken text a message may quote.
constexpr std::size_t kTextKept = 24;

// Significant digits kept for the conversion. A binary32 halfway point has
// fewer than 120 significant digits, so beyond this many only whether any
// further digit is nonzero can matter; that is kept as one extra digit.
// Memory stays bounded however long the number is.
constexpr std::size_t kDigitsKept = 200;

// Exponents past this are saturated: the value is far outside binary32
// either way.
constexpr std::int64_t kExponentLimit = 1000000;

// A number taken apart as it is read: value = 0.digits x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;   // significant digits, no leading zeros
    bool sticky = false;  // a nonzero digit beyond those kept
    std::int64_t exponent = 0;

    void addDigit(char digit, bool beforePoint) {
        if (digits.empty() && digit == '0') {
            if (!beforePoint) --exponent;  // 0.00d: the point moves right
            return;
        }
        if (digits.size() < kDigitsKept) {
            digits += digit;
        } else {
            sticky = sticky || digit != '0';
        }
        if (beforePoint && exponent < kExponentLimit) ++exponent;
    }
};

float convert(const Decimal& decimal, bool& overflow) {
    overflow = false;
    const float zero = decimal.negative ? -0.0f : 0.0f;
    if (decimal.digits.empty()) return zero;
    // 0.d x 10^e lies in [10^(e-1), 10^e): far ends need no conversion.
    if (decimal.exponent > 40) {
        overflow = true;
        return decimal.negative ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    if (decimal.exponent < -50) return zero;
    std::string text = decimal.negative ? "-0." : "0.";
    text += decimal.digits;
    if (decimal.sticky) text += '1';
    text += 'e';
    text += std::to_string(decimal.exponent);
    float value = 0.0f;
    fast_float::from_chars(text.data(), text.data() + text.size(), value);
    if (value == std::numeric_limits<float>::infinity() || value == -std::numeric_limits<float>::infinity()) {
        overflow = true;
        return decimal.negative ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    return value;
}

}  // namespace

ScannedNumber scanNumber(std::streambuf& in) {
    ScannedNumber result;
    int c = in.sgetc();
    while (c != Traits::eof() && isSpace(c)) {
        result.spaceBefore = true;
        c = in.snextc();
    }
    if (c == Traits::eof()) {
        result.reachedEnd = true;
        return result;  // InputEnded
    }

    Decimal decimal;
    bool foundDigit = false;
    bool foundPoint = false;
    bool foundExponent = false;
    bool exponentDigits = false;
    bool exponentNegative = false;
    std::int64_t exponent = 0;

    const auto take = [&](int taken) {
        if (result.text.size() < kTextKept) {
            result.text += static_cast<char>(taken);
        } else {
            result.textCut = true;
        }
        c = in.snextc();
    };

    if (c == '+' || c == '-') {
        decimal.negative = c == '-';
        take(c);
    }
    while (c != Traits::eof()) {
        if (isDigit(c)) {
            if (foundExponent) {
                exponentDigits = true;
                if (exponent < kExponentLimit) exponent = exponent * 10 + (c - '0');
            } else {
                foundDigit = true;
                decimal.addDigit(static_cast<char>(c), !foundPoint);
            }
            take(c);
        } else if (c == '.' && !foundPoint && !foundExponent) {
            foundPoint = true;
            take(c);
        } else if ((c == 'e' || c == 'E') && foundDigit && !foundExponent) {
            foundExponent = true;
            take(c);
            if (c == '+' || c == '-') {
                exponentNegative = c == '-';
                take(c);
            }
        } else {
            break;
        }
    }
    result.reachedEnd = c == Traits::eof();

    if (result.text.empty()) {
        result.outcome = ScanOutcome::NoNumber;
        return result;
    }
    if (!foundDigit || (foundExponent && !exponentDigits)) {
        result.outcome = ScanOutcome::Incomplete;
        return result;
    }
    decimal.exponent += exponentNegative ? -exponent : exponent;
    bool overflow = false;
    result.value = convert(decimal, overflow);
    result.outcome = overflow ? ScanOutcome::OutOfRange : ScanOutcome::Number;
    return result;
}

std::string takeAvailableWord(std::streambuf& in, std::size_t limit, bool& cut) {
    std::string word;
    cut = false;
    while (in.in_avail() > 0) {
        const int c = in.sgetc();
        if (c == Traits::eof() || isSpace(c)) break;
        if (word.size() == limit) {
            cut = true;
            break;
        }
        word += static_cast<char>(c);
        in.sbumpc();
    }
    return word;
}

}  // namespace sensor_layout
