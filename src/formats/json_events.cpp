/*
 * Walks a JSON text once and calls the receiver for each value, name and bracket as it is passed.
 * One loop holds the grammar: it knows whether a value is due and which containers are open, and
 * leaves names and scalars to helpers that move the shared position `at_` past what they accept.
 * The scans return the index of the byte at fault or `kRead`, which becomes a result counted from
 * byte 1. Events already told are not taken back when a later byte proves malformed, so what a
 * receiver gathered counts only once the result is in.
 */
#include "json_events.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace sensor_layout {
namespace {

// "No fault", where a scan returns an index: no position in a text reaches the largest size_t, so
// the two cannot be confused.
constexpr std::size_t kRead = std::numeric_limits<std::size_t>::max();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code point's UTF-8 bytes; how many.
std::size_t putUtf8(char* out, char32_t point) {
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (point < 0x80) {
        out[0] = byte(point);
        return 1;
    }
    // Five bits, then six: U+00E9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    if (point < 0x800) {
        out[0] = byte(0xC0 | (point >> 6));
        out[1] = byte(0x80 | (point & 0x3F));
        return 2;
    }
    if (point < 0x10000) {
        out[0] = byte(0xE0 | (point >> 12));
        out[1] = byte(0x80 | ((point >> 6) & 0x3F));
        out[2] = byte(0x80 | (point & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | (point >> 18));
    out[1] = byte(0x80 | ((point >> 12) & 0x3F));
    out[2] = byte(0x80 | ((point >> 6) & 0x3F));
    out[3] = byte(0x80 | (point & 0x3F));
    return 4;
}

// Views the text and refers to the receiver without owning either, so both must outlive it. It
// serves a single run: nothing sets `at_` back to the start.
class Reader {
public:
    Reader(std::string_view text, JsonEvents& events, JsonLimits limits)
        : text_(text), events_(events), limits_(limits) {}

    JsonRead run() {
        // Each open container: true for an array.
        std::vector<bool> open;
        // True where only a value may stand: at the start, after a name's colon, after an array's
        // comma or opening. Once a value has ended it is false, and a comma, a closing bracket or,
        // with nothing open, the end of the text may follow.
        bool wantValue = true;
        // A byte order mark, as some Windows programs write, is not text;
        // bytes are still counted from the file's first.
        if (!text_.empty() && text_[0] == '\xEF') {
            // The mark must be whole, as no JSON value begins with 0xEF: the bytes EF BB 20 are
            // refused at index 2, byte 3.
            for (const char mark : {'\xBB', '\xBF'}) {
                if (++at_ == text_.size() || text_[at_] != mark) return malformed(at_);
            }
            ++at_;
        }
        for (;;) {
            skipSpace();
            if (wantValue) {
                if (at_ == text_.size()) return malformed(at_);
                const char c = text_[at_];
                if (c == '{' || c == '[') {
                    const bool array = c == '[';
                    ++at_;
                    if (!(array ? events_.startArray() : events_.startObject())) return stopped();
                    // An empty container is settled here, the one place where a closing bracket
                    // may follow an opening one. After a comma a value is due instead, so "[1,]"
                    // takes its bracket to `scalar` and is refused at byte 4.
                    skipSpace();
                    if (at_ < text_.size() && text_[at_] == (array ? ']' : '}')) {
                        ++at_;
                        if (!(array ? events_.endArray() : events_.endObject())) return stopped();
                        wantValue = false;
                        continue;
                    }
                    // `wantValue` stays true for the first element. An object's first name and
                    // colon are read now, so that the loop finds a value next in either kind of
                    // container.
                    open.push_back(array);
                    if (!array) {
                        const JsonRead named = memberName();
                        if (named.end != JsonEnd::Read) return named;
                    }
                    continue;
                }
                const JsonRead scalar = this->scalar();
                if (scalar.end != JsonEnd::Read) return scalar;
                wantValue = false;
                continue;
            }
            // The document's one value is complete, so only space may have followed it.
            if (open.empty()) return at_ == text_.size() ? JsonRead{} : unexpected();
            if (at_ == text_.size()) return malformed(at_);
            const char c = text_[at_];
            const bool array = open.back();
            if (c == ',') {
                ++at_;
                if (!array) {
                    const JsonRead named = memberName();
                    if (named.end != JsonEnd::Read) return named;
                }
                wantValue = true;
            } else if (c == (array ? ']' : '}')) {
                ++at_;
                // `wantValue` is false already and stays so: a closed container is a finished
                // value of the one around it.
                open.pop_back();
                if (!(array ? events_.endArray() : events_.endObject())) return stopped();
            } else {
                return unexpected();
            }
        }
    }

private:
    static JsonRead malformed(std::size_t index) { return {JsonEnd::Malformed, index + 1}; }
    static JsonRead stopped() { return {JsonEnd::Stopped, 0}; }

    void skipSpace() {
        while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    }

    // `"name" :` after an object's opening or a comma within it.
    JsonRead memberName() {
        skipSpace();
        if (at_ == text_.size()) return malformed(at_);
        if (text_[at_] != '"') return unexpected();
        ++at_;
        key_.clear();
        bool whole = true;
        const std::size_t fault = string(&key_, limits_.longestKey, whole);
        if (fault != kRead) return malformed(fault);
        if (!whole) key_.clear();
        // The name is told before its colon is looked for, so a receiver may hear a name whose
        // member then proves malformed.
        if (!events_.key(key_)) return stopped();
        skipSpace();
        if (at_ == text_.size()) return malformed(at_);
        if (text_[at_] != ':') return unexpected();
        ++at_;
        return {};
    }

    // The caller has made sure that `at_` is not at the text's end.
    JsonRead scalar() {
        const char c = text_[at_];
        if (c == '"') {
            ++at_;
            value_.clear();
            bool whole = true;
            // Asked before the scan, which then copies nothing if the answer is no. The checks on
            // escapes and UTF-8 are the same either way.
            const bool keep = events_.keepsString();
            const std::size_t fault =
                string(keep ? &value_ : nullptr, std::numeric_limits<std::size_t>::max(), whole);
            if (fault != kRead) return malformed(fault);
            return events_.string(value_) ? JsonRead{} : stopped();
        }
        if (c == 't' || c == 'f' || c == 'n') {
            std::size_t end = 0;
            const std::size_t fault = literalEnd(end);
            if (fault != kRead) return malformed(fault);
            // What follows the word is not looked at here: "truex" tells true, then the main loop
            // refuses the x.
            at_ = end;
            const bool going = c == 'n' ? events_.null() : events_.boolean(c == 't');
            return going ? JsonRead{} : stopped();
        }
        if (c == '-' || isDigit(c)) return number();
        return malformed(at_);
    }

    // The string's bytes after its opening quote, up to and past its
    // closing one; kept in `into` (when given) while they number at most
    // `most`, else `whole` is cleared. The index of the byte at fault, or
    // kRead.
    std::size_t string(std::string* into, std::size_t most, bool& whole) {
        const char* const s = text_.data();
        const std::size_t n = text_.size();
        // `at_` moves only once the closing quote is found; a fault leaves it at the string's
        // first byte.
        std::size_t i = at_;
        // Once a piece would pass the limit, the target is emptied and dropped, so the later
        // pieces cost no copying while the scan goes on to the closing quote. With a limit of 256,
        // a name of 256 bytes is kept whole and one of 257 is not kept at all.
        const auto keep = [&](std::string_view piece) {
            if (into == nullptr) return;
            if (into->size() + piece.size() > most) {
                whole = false;
                into->clear();
                into = nullptr;
                return;
            }
            into->append(piece);
        };
        for (;;) {
            // Plain ASCII is gathered as a run and appended in one piece; a quote, a backslash, a
            // control byte or a byte from 0x80 up ends the run.
            const std::size_t run = i;
            while (i < n) {
                const auto c = static_cast<unsigned char>(s[i]);
                if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
                ++i;
            }
            keep({s + run, i - run});
            if (i == n) return n;
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '"') {
                at_ = i + 1;
                return kRead;
            }
            if (c < 0x20) return i;
            if (c == '\\') {
                if (i + 1 == n) return n;
                char32_t point = 0;
                switch (s[i + 1]) {
                    case '"': point = '"'; break;
                    case '\\': point = '\\'; break;
                    case '/': point = '/'; break;
                    case 'b': point = '\b'; break;
                    case 'f': point = '\f'; break;
                    case 'n': point = '\n'; break;
                    case 'r': point = '\r'; break;
                    case 't': point = '\t'; break;
                    case 'u': {
                        std::size_t fault = kRead;
                        point = hexEscape(i, fault);
                        if (fault != kRead) return fault;
                        // A low surrogate with no high one before it is refused at the last digit
                        // of its escape.
                        if (point >= 0xDC00 && point <= 0xDFFF) return i + 5;
                        if (point >= 0xD800 && point <= 0xDBFF) {
                            // A high surrogate takes an escaped low one after it.
                            const std::size_t low = i + 6;
                            if (low == n) return n;
                            if (s[low] != '\\') return low;
                            if (low + 1 == n) return n;
                            if (s[low + 1] != 'u') return low + 1;
                            const char32_t second = hexEscape(low, fault);
                            if (fault != kRead) return fault;
                            if (second < 0xDC00 || second > 0xDFFF) return low + 5;
                            point = 0x10000 + ((point - 0xD800) << 10) + (second - 0xDC00);
                            // The shared steps below then pass the second escape as they would a
                            // single one.
                            i = low;
                        }
                        i += 4;  // the rest of the escape, below
                        break;
                    }
                    default: return i + 1;
                }
                i += 2;
                if (into != nullptr) {
                    char bytes[4];
                    keep({bytes, putUtf8(bytes, point)});
                }
                continue;
            }
            // Well-formed UTF-8 only: no overlong forms, no surrogates,
            // nothing above U+10FFFF.
            std::size_t length = 0;
            // These bounds hold for the second byte alone. E0 needs at least A0 there and F0 at
            // least 90, or a shorter form would do; ED stops at 9F, before the surrogates, and F4
            // at 8F, as F4 90 would begin U+110000.
            unsigned char low = 0x80;
            unsigned char high = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3;
                if (c == 0xE0) low = 0xA0;
                if (c == 0xED) high = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4;
                if (c == 0xF0) low = 0x90;
                if (c == 0xF4) high = 0x8F;
            } else {
                return i;
            }
            for (std::size_t k = 1; k < length; ++k) {
                if (i + k == n) return n;
                const auto next = static_cast<unsigned char>(s[i + k]);
                if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return i + k;
            }
            keep({s + i, length});
            i += length;
        }
    }

    // The four hex digits of the `\u` escape at `i`.
    char32_t hexEscape(std::size_t i, std::size_t& fault) const {
        char32_t point = 0;
        // The caller has seen both the backslash and the `u`, so `k` starts no farther than the
        // text's end and the test for equality catches every short escape.
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            if (k == text_.size()) {
                fault = k;
                return 0;
            }
            const int digit = hexValue(text_[k]);
            if (digit < 0) {
                fault = k;
                return 0;
            }
            point = point * 16 + static_cast<char32_t>(digit);
        }
        return point;
    }

    // The number at `at_`, to `end`; the index of the byte at fault, or
    // kRead.
    std::size_t numberEnd(std::size_t& end, bool& whole) const {
        const char* const s = text_.data();
        const std::size_t n = text_.size();
        std::size_t i = at_;
        if (s[i] == '-') ++i;
        if (i == n) return n;
        // A leading zero stands alone: "012" ends as a number after its 0, and the main loop then
        // refuses the "12" that follows, at byte 3.
        if (s[i] == '0') {
            ++i;
        } else if (isDigit(s[i])) {
            while (i < n && isDigit(s[i])) ++i;
        } else {
            return i;
        }
        // It is the spelling that decides, not the value: "1.0" and "1e2" are both told as
        // doubles.
        whole = true;
        const auto digits = [&]() -> bool {
            if (i == n || !isDigit(s[i])) return false;
            while (i < n && isDigit(s[i])) ++i;
            return true;
        };
        if (i < n && s[i] == '.') {
            ++i;
            whole = false;
            if (!digits()) return i;
        }
        if (i < n && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            whole = false;
            if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
            if (!digits()) return i;
        }
        end = i;
        return kRead;
    }

    // The literal (true, false or null) its first letter at `at_` begins,
    // to `end`; the index of the byte at fault, or kRead.
    std::size_t literalEnd(std::size_t& end) const {
        const char c = text_[at_];
        const std::string_view word = c == 't' ? "true" : c == 'f' ? "false" : "null";
        // The fault is the first letter that differs: "trie" is refused at its third byte.
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (at_ + k == text_.size() || text_[at_ + k] != word[k]) return at_ + k;
        }
        end = at_ + word.size();
        return kRead;
    }

    // A token where none of its kind may stand ("[1 2]"), refused past its
    // end, or at a fault within it: where another reader would say.
    JsonRead unexpected() {
        const char c = text_[at_];
        std::size_t fault = kRead;
        std::size_t end = at_ + 1;
        if (c == '"') {
            ++at_;
            bool whole = true;
            fault = string(nullptr, 0, whole);
            end = at_;
        } else if (c == 't' || c == 'f' || c == 'n') {
            fault = literalEnd(end);
        } else if (c == '-' || isDigit(c)) {
            bool whole = true;
            fault = numberEnd(end, whole);
        }
        // `end` is used without adding one, so the byte named is the token's last, counted from 1:
        // "[1 23]" gives 5.
        return fault != kRead ? malformed(fault) : JsonRead{JsonEnd::Malformed, end};
    }

    JsonRead number() {
        const char* const s = text_.data();
        const std::size_t start = at_;
        std::size_t i = at_;
        bool whole = true;
        const std::size_t fault = numberEnd(i, whole);
        if (fault != kRead) return malformed(fault);
        const bool negative = s[start] == '-';
        at_ = i;
        const char* const first = s + start;
        const char* const last = s + i;
        if (whole) {
            // Past 64 bits, a whole number is read as a double, as a
            // fraction would be.
            if (negative) {
                std::int64_t value = 0;
                const auto [end, error] = std::from_chars(first, last, value);
                if (error == std::errc() && end == last)
                    return events_.integer(value) ? JsonRead{} : stopped();
            } else {
                std::uint64_t value = 0;
                const auto [end, error] = std::from_chars(first, last, value);
                // 18446744073709551615 still fits; one more is out of range and falls through to
                // the double below.
                if (error == std::errc() && end == last) {
                    return events_.unsignedInteger(value) ? JsonRead{} : stopped();
                }
            }
        }
        double value = 0.0;
        // The spelling was checked by `numberEnd`, so only the size is left to test: 1e400 becomes
        // infinity and is reported at the number's first byte.
        fast_float::from_chars(first, last, value);
        if (std::isinf(value)) return {JsonEnd::TooLarge, start + 1};
        return events_.number(value) ? JsonRead{} : stopped();
    }

    std::string_view text_;
    JsonEvents& events_;
    JsonLimits limits_;
    // Index from 0 of the next byte to read, at most the text's size.
    std::size_t at_ = 0;
    // This buffer and the next are reused for each name and string, and are lent to the receiver
    // by reference: what it wants to keep it must copy or move out during the call.
    std::string key_;
    std::string value_;
};

}  // namespace

JsonRead readJson(std::string_view text, JsonEvents& events, JsonLimits limits) {
    return Reader(text, events, limits).run();
}

}  // namespace sensor_layout
