#include "quoted_text.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

#include "utf8.h"

namespace sensor_layout {
namespace {

std::atomic<bool> lettersShown{false};

// Characters that print nothing or change how the rest of a line shows:
// C1 controls, the line and paragraph separators, zero-width and direction
// marks, and noncharacters. Shown escaped, so that a name cannot hide or
// reorder a message's text.
bool printsAsWritten(char32_t point) {
    if (point < 0xa0) return false;
    if (point == 0xad || point == 0x061c || point == 0x180e || point == 0xfeff) return false;
    if (point >= 0x200b && point <= 0x200f) return false;
    if (point >= 0x2028 && point <= 0x202e) return false;
    if (point >= 0x2060 && point <= 0x206f) return false;
    if (point >= 0xfff9 && point <= 0xfffb) return false;
    if (point >= 0xfdd0 && point <= 0xfdef) return false;
    if ((point & 0xfffeU) == 0xfffeU) return false;
    return true;
}

}  // namespace

void showLettersAsWritten(bool shown) { lettersShown.store(shown, std::memory_order_relaxed); }

bool environmentIsUtf8() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);  // NOLINT(concurrency-mt-unsafe): read-only
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    if (name == nullptr) return false;
    // The codeset follows the dot: "da_DK.UTF-8", "C.utf8".
    std::string codeset;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '@') break;
        if (*c == '.') {
            codeset.clear();
            for (const char* d = c + 1; *d != '\0' && *d != '@'; ++d) {
                if (*d != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(*d)));
            }
            break;
        }
    }
    return codeset == "utf8";
}

namespace {

// Each byte of `text` as a message shows it, onto `result`; `quoting`: with
// quotes and backslashes escaped, for text between quotes.
void appendShown(std::string& result, std::string_view text, bool quoting) {
    static constexpr char kHex[] = "0123456789abcdef";
    const bool letters = lettersShown.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (quoting && (c == '"' || c == '\\')) {
            result += '\\';
            result += c;
            ++i;
        } else if (byte >= 0x20 && byte < 0x7f) {
            result += c;
            ++i;
        } else if (const Utf8Sequence sequence =
                       letters && byte >= 0x80 ? utf8SequenceAt(text, i) : Utf8Sequence{};
                   sequence.length > 1 && printsAsWritten(sequence.point)) {
            result.append(text.substr(i, sequence.length));
            i += sequence.length;
        } else {
            result += "\\x";
            result += kHex[byte >> 4];
            result += kHex[byte & 0xf];
            ++i;
        }
    }
}

}  // namespace

std::string quotedText(std::string_view text, bool cut) {
    std::string result = "\"";
    appendShown(result, text, true);
    if (cut) result += "...";
    result += '"';
    return result;
}

std::string escapedText(std::string_view text) {
    std::string result;
    appendShown(result, text, false);
    return result;
}

std::string quotedStart(std::string_view text, std::size_t limit) {
    return quotedText(text.substr(0, limit), text.size() > limit);
}

}  // namespace sensor_layout
