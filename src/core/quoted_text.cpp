#include "quoted_text.h"

namespace sensor_layout {

std::string quotedText(std::string_view text, bool cut) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string result = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            result += c;
        } else {
            result += "\\x";
            result += kHex[byte >> 4];
            result += kHex[byte & 0xf];
        }
    }
    if (cut) result += "...";
    result += '"';
    return result;
}

std::string quotedStart(std::string_view text, std::size_t limit) {
    return quotedText(text.substr(0, limit), text.size() > limit);
}

}  // namespace sensor_layout
