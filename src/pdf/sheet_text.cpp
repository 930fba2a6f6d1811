#include "sheet_text.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace sensor_layout {
namespace {

// The bytes of the UTF-8 character that begins at `at`.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - at);
}

char32_t codePoint(std::string_view character) {
    const auto byte = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(character[k]));
    };
    switch (character.size()) {
        case 1: return byte(0);
        case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        default:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                   (byte(3) & 0x3F);
    }
}

// Whether the context's font draws the character, rather than its
// missing-glyph box.
bool fontHas(cairo_t* cr, std::string_view character) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(cr), 0, 0, character.data(), static_cast<int>(character.size()), &glyphs,
        &count, nullptr, nullptr, nullptr);
    const bool has = status == CAIRO_STATUS_SUCCESS && count > 0 && glyphs[0].index != 0;
    cairo_glyph_free(glyphs);
    return has;
}

// The fonts found for characters the sheet's font lacks, by the file and
// face fontconfig names, kept for the run: a PDF embeds each once.
class FallbackFonts {
public:
    FallbackFonts(const FallbackFonts&) = delete;
    FallbackFonts& operator=(const FallbackFonts&) = delete;
    static FallbackFonts& shared() {
        static FallbackFonts fonts;
        return fonts;
    }
    // A face that has `character` in the weight asked for, or null when
    // no font on the machine has it.
    cairo_font_face_t* face(char32_t character, bool bold) {
        // fontconfig's match costs a walk of every font: once a character.
        const auto asked = byCharacter_.find({character, bold});
        if (asked != byCharacter_.end()) return asked->second;
        cairo_font_face_t* found = match(character, bold);
        byCharacter_.emplace(std::pair{character, bold}, found);
        return found;
    }

private:
    cairo_font_face_t* match(char32_t character, bool bold) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, static_cast<FcChar32>(character));
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        FcCharSetDestroy(wanted);
        if (match == nullptr) return nullptr;
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) != FcResultMatch ||
            FcCharSetHasChar(has, static_cast<FcChar32>(character)) == FcFalse ||
            FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
            FcPatternDestroy(match);
            return nullptr;
        }
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        const std::pair<std::string, int> key{reinterpret_cast<const char*>(file),
                                              index * 2 + (bold ? 1 : 0)};
        const auto known = faces_.find(key);
        if (known != faces_.end()) {
            FcPatternDestroy(match);
            return known->second;
        }
        cairo_font_face_t* made = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
        faces_.emplace(key, made);
        return made;
    }

    FallbackFonts() = default;
    ~FallbackFonts() {
        for (const auto& [key, made] : faces_) cairo_font_face_destroy(made);
    }
    std::map<std::pair<std::string, int>, cairo_font_face_t*> faces_;
    std::map<std::pair<char32_t, bool>, cairo_font_face_t*> byCharacter_;  // null: no font has it
};

struct Run {
    std::string text;
    cairo_font_face_t* face = nullptr;  // null: the context's own font
};

// The text cut into runs of one font each.
std::vector<Run> runsOf(cairo_t* cr, const std::string& text) {
    cairo_font_face_t* own = cairo_get_font_face(cr);
    const bool bold = cairo_font_face_get_type(own) == CAIRO_FONT_TYPE_TOY &&
                      cairo_toy_font_face_get_weight(own) == CAIRO_FONT_WEIGHT_BOLD;
    std::vector<Run> runs;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        const std::string_view character(text.data() + at, length);
        cairo_font_face_t* face = nullptr;
        // Spaces and the like go with the run they stand in.
        if (static_cast<unsigned char>(character[0]) >= 0x80 && !fontHas(cr, character))
            face = FallbackFonts::shared().face(codePoint(character), bold);
        if (runs.empty() || runs.back().face != face) runs.push_back({std::string(), face});
        runs.back().text += character;
        at += length;
    }
    return runs;
}

// Runs `step` for each run with the context set to its font, then puts
// the context's own font back.
template <class Step>
void eachRun(cairo_t* cr, const std::string& text, Step step) {
    const std::vector<Run> runs = runsOf(cr, text);
    cairo_font_face_t* own = cairo_font_face_reference(cairo_get_font_face(cr));
    for (const Run& run : runs) {
        cairo_set_font_face(cr, run.face != nullptr ? run.face : own);
        step(run.text);
    }
    cairo_set_font_face(cr, own);
    cairo_font_face_destroy(own);
}

}  // namespace

void showSheetText(cairo_t* cr, const std::string& text) {
    eachRun(cr, text, [&](const std::string& run) { cairo_show_text(cr, run.c_str()); });
}

double sheetTextAdvance(cairo_t* cr, const std::string& text) {
    double advance = 0.0;
    eachRun(cr, text, [&](const std::string& run) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, run.c_str(), &extents);
        advance += extents.x_advance;
    });
    return advance;
}

}  // namespace sensor_layout
