#include "utf8.h"

namespace sensor_layout {

Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {1, lead};
    // The continuation bytes a lead byte needs, and the range the first of
    // them must fall in (which rules out overlong forms, surrogates and
    // code points past U+10FFFF).
    std::size_t more = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    char32_t point = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        more = 1;
        point = lead & 0x1fU;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        more = 2;
        point = lead & 0x0fU;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        more = 3;
        point = lead & 0x07U;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return {};
    }
    for (std::size_t k = 1; k <= more; ++k) {
        if (at + k >= text.size()) return {};
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return {};
        point = (point << 6) | (next & 0x3fU);
    }
    return {more + 1, point};
}

std::size_t firstInvalidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = utf8SequenceAt(text, i).length;
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace sensor_layout
