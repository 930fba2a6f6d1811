#include "dxf_reader.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <system_error>

#include "portable_trig.h"
#include "quoted_text.h"
#include "utf8.h"

namespace sensor_layout {
namespace {

// One group: a code and its value, and the line of the code.
struct Group {
    int code = -1;
    std::string_view value;
    std::size_t line = 0;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Group codes and values, two lines each, CR LF or LF.
class Groups {
public:
    explicit Groups(std::string_view text) : text_(text) {}

    // The next group; false at the end or on a code that is not a number
    // (then `problem` says so).
    bool next(Group& group) {
        if (!pending_.empty()) {
            group = pending_.back();
            pending_.pop_back();
            return true;
        }
        if (at_ >= text_.size()) return false;
        const std::size_t codeLine = line_ + 1;
        const std::string_view code = trimmed(readLine());
        if (at_ >= text_.size() && code.empty()) return false;
        int value = 0;
        const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
        if (error != std::errc() || end != code.data() + code.size() || code.empty()) {
            problem = "line " + std::to_string(codeLine) + " should hold a group code, a number";
            return false;
        }
        group.code = value;
        group.line = codeLine;
        if (at_ >= text_.size()) {
            // A code whose value never came: the text was cut after it.
            problem = "the drawing ends at line " + std::to_string(codeLine) +
                      " before that group's value: it was cut short; save or copy the whole drawing again";
            return false;
        }
        // Values keep their spaces (a name may end in one), not the CR.
        std::string_view raw = readLine();
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        group.value = raw;
        return true;
    }
    // Gives a group back, to be read again next.
    void putBack(const Group& group) { pending_.push_back(group); }
    // The lines read so far.
    std::size_t line() const { return line_; }

    std::string problem;

private:
    std::string_view readLine() {
        const std::size_t end = text_.find('\n', at_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        const std::string_view line = text_.substr(at_, stop - at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        ++line_;
        return line;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 0;
    std::vector<Group> pending_;
};

std::optional<double> numberOf(std::string_view value) {
    value = trimmed(value);
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    double result = 0.0;
    const auto [end, error] = fast_float::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
    return result;
}

// Flags and codes (group codes 60-99) are integers.
std::optional<int> integerOf(std::string_view value) {
    value = trimmed(value);
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    int result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) return std::nullopt;
    return result;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A text value as UTF-8: drawings from R2007 on are UTF-8, older ones in a
// code page (taken as Windows-1252), and both may spell a character as
// \U+XXXX.
std::string textOf(std::string_view value) {
    std::string plain;
    if (firstInvalidUtf8(value) == std::string_view::npos) {
        plain.assign(value);
    } else {
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80) {
                plain += c;
            } else {
                appendUtf8(plain, byte < 0xA0 ? kWindows1252[byte - 0x80] : byte);
            }
        }
    }
    std::string text;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain.compare(i, 3, "\\U+") == 0 && i + 7 <= plain.size()) {
            std::uint32_t code = 0;
            const auto [end, error] = std::from_chars(plain.data() + i + 3, plain.data() + i + 7, code, 16);
            if (error == std::errc() && end == plain.data() + i + 7 && !(code >= 0xD800 && code < 0xE000)) {
                appendUtf8(text, code);
                i += 6;
                continue;
            }
        }
        text += plain[i];
    }
    return text;
}

// A handle is a hexadecimal number; anything else is taken as none.
std::string handleOf(std::string_view value) {
    value = trimmed(value);
    for (const char c : value) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return "";
    }
    return std::string(value.substr(0, 16));
}

// An MTEXT's words without its formatting: font, height and colour changes,
// braces, underlining; paragraph breaks become spaces, or with
// `breaks` newlines.
std::string withoutFormatting(const std::string& text, bool breaks = false) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}') continue;
        if (c != '\\' || i + 1 >= text.size()) {
            plain += c;
            continue;
        }
        const char kind = text[++i];
        switch (kind) {
            case 'P': plain += breaks ? '\n' : ' '; break;
            case '~': plain += ' '; break;
            case '\\':
            case '{':
            case '}': plain += kind; break;
            case 'L':
            case 'l':
            case 'O':
            case 'o':
            case 'K':
            case 'k': break;
            default: {
                // \F...; \H...; \W...; \Q...; \T...; \A...; \C...; \p...; \S...;
                const std::size_t end = text.find(';', i);
                if (end == std::string::npos) return plain;
                if (kind == 'S') {
                    // A stacked fraction: its parts, side by side.
                    for (std::size_t j = i + 1; j < end; ++j) {
                        plain += text[j] == '^' || text[j] == '#' ? '/' : text[j];
                    }
                }
                i = end;
            }
        }
    }
    // Runs of spaces from breaks and formatting make one.
    std::string single;
    for (const char c : plain) {
        if (c == ' ' && (single.empty() || single.back() == ' ' || single.back() == '\n')) continue;
        if (c == '\n' && !single.empty() && single.back() == ' ') single.pop_back();
        single += c;
    }
    while (!single.empty() && single.back() == ' ') single.pop_back();
    return single;
}

// Values of one entity, from the group after its 0 to the next 0.
struct Entity {
    std::string type;
    std::size_t line = 0;
    std::vector<Group> groups;
};

bool readEntity(Groups& groups, Entity& entity) {
    Group group;
    while (groups.next(group)) {
        if (group.code == 0) {
            groups.putBack(group);
            return true;
        }
        entity.groups.push_back(group);
    }
    return groups.problem.empty();
}

// What is wrong with a number's value, for the drawing's problem.
std::string badNumber(const Group& group) {
    return "line " + std::to_string(group.line + 1) + " should hold a number, not " +
           quotedStart(textOf(trimmed(group.value)), 24);
}

// What to say of a drawing whose text ends before the section it is in.
std::string cutShort(const Groups& groups, std::string_view what) {
    return "the drawing ends at line " + std::to_string(groups.line()) + " before the end of its " +
           std::string(what) + ": it was cut short; save or copy the whole drawing again";
}

// A bulge: a number, and one an arc can have (a bulge of b turns by 4
// atan b; past 10^6 the arc is a whole circle to any precision, and such a
// figure is no drawing's).
constexpr double kLargestBulge = 1e6;
std::string badBulge(const Group& group, double bulge) {
    if (std::isfinite(bulge) && std::fabs(bulge) <= kLargestBulge) return "";
    return "line " + std::to_string(group.line + 1) + " holds the bulge " +
           quotedStart(textOf(trimmed(group.value)), 24) +
           (std::isfinite(bulge) ? ", beyond any arc's (at most 10^6)" : ", which is not a number");
}

// Reads the entities of one section (ENTITIES, or a block's), up to ENDSEC
// or ENDBLK, into the polylines, texts and inserts.
struct Collected {
    std::vector<DxfPolyline> polylines;
    std::vector<DxfText> texts;
    std::vector<DxfInsert> inserts;
    std::vector<DxfOther> others;
    Box extent;  // of every point the entities give
};

// Every point an entity gives (codes 10 to 18 with 20 to 28), into `box`;
// a value that is not a number gives none.
void addPoints(const Entity& entity, Box& box) {
    double x[9] = {};
    bool have[9] = {};
    for (const Group& group : entity.groups) {
        if (group.code >= 10 && group.code <= 18) {
            const auto value = numberOf(group.value);
            have[group.code - 10] = value.has_value();
            x[group.code - 10] = value.value_or(0.0);
        } else if (group.code >= 20 && group.code <= 28 && have[group.code - 20]) {
            if (const auto y = numberOf(group.value)) box.add({x[group.code - 20], *y});
            have[group.code - 20] = false;
        }
    }
}

// Whether the entity lies in paper space (group 67 is 1), where a sheet's
// title block and viewports are drawn, rather than in the model.
bool inPaperSpace(const Entity& entity) {
    for (const Group& group : entity.groups) {
        if (group.code == 67) return integerOf(group.value).value_or(0) == 1;
    }
    return false;
}

bool isOtherKind(std::string_view type) {
    return type == "LINE" || type == "ARC" || type == "CIRCLE" || type == "ELLIPSE" || type == "SPLINE" ||
           type == "POINT";
}

// Mirrors x when the entity's extrusion points down: its coordinates are
// then in a plane seen from below.
struct Extrusion {
    bool down = false;
    double x(double value) const { return down ? -value : value; }
};

// An entity's place (codes 10 and 20) and, when asked, its radius (40);
// mirrored in x when `planar` and its extrusion points down.
std::string readPlace(const Entity& entity, Point& at, double* radius, bool planar = true) {
    Extrusion extrusion;
    for (const Group& group : entity.groups) {
        if (group.code != 10 && group.code != 20 && group.code != 230 && !(radius && group.code == 40))
            continue;
        const auto value = numberOf(group.value);
        if (!value) return badNumber(group);
        if (group.code == 10) at.x = *value;
        if (group.code == 20) at.y = *value;
        if (group.code == 40) *radius = *value;
        if (group.code == 230) extrusion.down = planar && *value < 0;
    }
    at.x = extrusion.x(at.x);
    return "";
}

// An ARC's angles (50, 51), mirrored where its plane is seen from below:
// there the arc runs the other way round, from 180 - end to 180 - start.
std::string readArcAngles(const Entity& entity, DxfOther& arc) {
    bool down = false;
    for (const Group& group : entity.groups) {
        if (group.code != 50 && group.code != 51 && group.code != 230) continue;
        const auto value = numberOf(group.value);
        if (!value) return badNumber(group);
        if (group.code == 50) arc.startAngle = *value;
        if (group.code == 51) arc.endAngle = *value;
        if (group.code == 230) down = *value < 0;
    }
    if (down) {
        const double start = arc.startAngle;
        arc.startAngle = 180.0 - arc.endAngle;
        arc.endAngle = 180.0 - start;
    }
    return "";
}

// How an INSERT places its block: scales, rotation, the columns and rows
// of an array, and whether its plane is seen from below.
std::string readPlacing(const Entity& entity, DxfInsert& insert) {
    for (const Group& group : entity.groups) {
        const int code = group.code;
        if (code != 41 && code != 42 && code != 50 && code != 70 && code != 71 && code != 44 && code != 45 &&
            code != 230)
            continue;
        if (code == 70 || code == 71) {
            const auto value = integerOf(group.value);
            if (!value) return badNumber(group);
            (code == 70 ? insert.columns : insert.rows) = std::max(*value, 1);
            continue;
        }
        const auto value = numberOf(group.value);
        if (!value) return badNumber(group);
        if (code == 41) insert.scaleX = *value;
        if (code == 42) insert.scaleY = *value;
        if (code == 50) insert.rotation = *value;
        if (code == 44) insert.columnSpacing = *value;
        if (code == 45) insert.rowSpacing = *value;
        if (code == 230) insert.mirrored = *value < 0;
    }
    return "";
}

std::string readPolylineEntity(const Entity& entity, DxfPolyline& polyline, bool lightweight, int& flags) {
    polyline.line = entity.line;
    Extrusion extrusion;
    double x = 0.0;
    bool haveX = false;  // a corner's x read, its y not yet
    for (const Group& group : entity.groups) {
        switch (group.code) {
            case 8: polyline.layer = textOf(trimmed(group.value)); break;
            case 5: polyline.handle = handleOf(group.value); break;
            case 70: {
                const auto value = integerOf(group.value);
                if (!value) return badNumber(group);
                flags = *value;
                break;
            }
            case 230: {
                const auto value = numberOf(group.value);
                if (!value) return badNumber(group);
                extrusion.down = *value < 0;
                break;
            }
            case 10:
            case 20:
            case 42: {
                if (!lightweight) break;
                const auto value = numberOf(group.value);
                if (!value) return badNumber(group);
                if (group.code == 10) {
                    x = *value;
                    haveX = true;
                } else if (group.code == 20 && haveX) {
                    polyline.corners.push_back({x, *value});
                    polyline.bulges.push_back(0.0);
                    haveX = false;
                } else if (group.code == 42 && !polyline.bulges.empty()) {
                    if (std::string problem = badBulge(group, *value); !problem.empty()) return problem;
                    polyline.bulges.back() = *value;
                }
                break;
            }
            default: break;
        }
    }
    if (extrusion.down) {
        for (Point& p : polyline.corners) p.x = extrusion.x(p.x);
        // Mirrored, every arc turns the other way.
        for (double& bulge : polyline.bulges) bulge = -bulge;
    }
    polyline.closed = (flags & 1) != 0;
    return "";
}

// A HATCH's boundary paths, each a closed ring of corners and bulges: a
// polyline path as it is, an edge path's lines and circular arcs each from
// its start. `readable` is false when an edge is elliptic or a spline.
std::string readHatch(const Entity& entity, std::vector<DxfPolyline>& paths, bool& readable) {
    readable = true;
    std::string layer;
    std::string handle;
    bool down = false;
    std::size_t at = 0;
    const std::vector<Group>& groups = entity.groups;
    const auto number = [&](std::size_t i, double& value) -> std::string {
        const auto read = numberOf(groups[i].value);
        if (!read) return badNumber(groups[i]);
        value = *read;
        return "";
    };
    // Header groups up to the count of paths (91).
    std::size_t count = 0;
    for (; at < groups.size(); ++at) {
        const Group& group = groups[at];
        if (group.code == 8) layer = textOf(trimmed(group.value));
        if (group.code == 5) handle = handleOf(group.value);
        if (group.code == 230) down = numberOf(group.value).value_or(1.0) < 0;
        if (group.code == 91) {
            const auto value = integerOf(group.value);
            if (!value || *value < 0) return badNumber(group);
            count = static_cast<std::size_t>(*value);
            ++at;
            break;
        }
    }
    for (std::size_t path = 0; path < count && at < groups.size(); ++path) {
        // Each path opens with its kind (92).
        while (at < groups.size() && groups[at].code != 92) ++at;
        if (at >= groups.size()) break;
        const auto kind = integerOf(groups[at].value);
        if (!kind) return badNumber(groups[at]);
        ++at;
        DxfPolyline ring;
        ring.layer = layer;
        ring.handle = handle;
        ring.line = entity.line;
        ring.closed = true;
        ring.hatch = true;
        ring.loop = count > 1 ? path + 1 : 0;
        const bool textBox = (*kind & 8) != 0;  // a box kept clear round a text is no outline
        bool usable = true;
        // Ends at the count of its source objects (97), as every path does.
        Point corner;
        int edge = 0;
        Point centre;
        double radius = 0.0;
        double start = 0.0;
        double end = 0.0;
        bool ccw = true;
        const auto addArc = [&] {
            // Angles in degrees, stored for a clockwise arc as their
            // complements: the arc runs from -start to -end then.
            double sweep = std::fmod(end - start, 360.0);
            if (sweep <= 0) sweep += 360.0;
            const double from = ccw ? start : -start;
            if (!ccw) sweep = -sweep;
            // Halves of at most 180 degrees, so that a full circle has two
            // corners.
            const int parts = std::fabs(sweep) > 180.0 ? 2 : 1;
            const double step = sweep / parts * std::numbers::pi / 180;
            const double quarter = step / 4;
            for (int k = 0; k < parts; ++k) {
                const double angle = from * std::numbers::pi / 180 + k * step;
                ring.corners.push_back(
                    {centre.x + radius * portable::cos(angle), centre.y + radius * portable::sin(angle)});
                ring.bulges.push_back(portable::sin(quarter) / portable::cos(quarter));
            }
        };
        // A corner's x (10), then its y (20), which adds it, straight.
        const auto cornerPart = [&](int code, double value) {
            if (code == 10) corner.x = value;
            if (code != 20) return;
            corner.y = value;
            ring.corners.push_back(corner);
            ring.bulges.push_back(0.0);
        };
        const bool polyline = (*kind & 2) != 0;
        for (; at < groups.size() && groups[at].code != 97; ++at) {
            const Group& group = groups[at];
            double value = 0.0;
            if (polyline) {
                if (group.code == 10 || group.code == 20 || group.code == 42) {
                    if (std::string problem = number(at, value); !problem.empty()) return problem;
                    cornerPart(group.code, value);
                    if (group.code == 42 && !ring.bulges.empty()) {
                        if (std::string problem = badBulge(group, value); !problem.empty()) return problem;
                        ring.bulges.back() = value;
                    }
                }
                continue;
            }
            if (group.code == 72) {
                const auto type = integerOf(group.value);
                if (!type) return badNumber(group);
                edge = *type;
                if (edge != 1 && edge != 2) usable = false;
                continue;
            }
            if (edge == 1 && (group.code == 10 || group.code == 20)) {
                if (std::string problem = number(at, value); !problem.empty()) return problem;
                cornerPart(group.code, value);
            } else if (edge == 2) {
                if (group.code == 73) {
                    ccw = integerOf(group.value).value_or(1) != 0;
                    addArc();
                    continue;
                }
                if (group.code != 10 && group.code != 20 && group.code != 40 && group.code != 50 &&
                    group.code != 51)
                    continue;
                if (std::string problem = number(at, value); !problem.empty()) return problem;
                if (group.code == 10) centre.x = value;
                if (group.code == 20) centre.y = value;
                if (group.code == 40) radius = value;
                if (group.code == 50) start = value;
                if (group.code == 51) end = value;
            }
        }
        if (!usable) readable = false;
        if (!usable || textBox || ring.corners.size() < 2) continue;
        if (down) {
            for (Point& p : ring.corners) p.x = -p.x;
            for (double& b : ring.bulges) b = -b;
        }
        paths.push_back(std::move(ring));
    }
    return "";
}

std::string readText(const Entity& entity, DxfText& text, bool multiline) {
    Extrusion extrusion;
    std::string words;
    std::string tail;
    std::optional<Point> alignment;  // a TEXT's second point, where it is justified
    Point direction{1.0, 0.0};       // an MTEXT's x axis (11, 21)
    bool directed = false;
    int attachment = 1;  // an MTEXT's: top left
    for (const Group& group : entity.groups) {
        switch (group.code) {
            case 8: text.layer = textOf(trimmed(group.value)); break;
            case 1: tail = textOf(group.value); break;
            case 3: words += textOf(group.value); break;
            case 10:
            case 20:
            case 11:
            case 21:
            case 40:
            case 50:
            case 71:
            case 72:
            case 73:
            case 230: {
                const auto value = numberOf(group.value);
                if (!value) return badNumber(group);
                if (group.code == 10) text.at.x = *value;
                if (group.code == 20) text.at.y = *value;
                if (group.code == 11 || group.code == 21) {
                    Point& point = multiline ? direction : alignment.emplace(alignment.value_or(Point{}));
                    (group.code == 11 ? point.x : point.y) = *value;
                    directed = directed || multiline;
                }
                if (group.code == 40 && std::isfinite(*value)) text.height = std::fabs(*value);
                if (group.code == 50 && std::isfinite(*value)) text.rotation = *value;
                // Flags of a few values: any other number is none of them.
                const int flag = *value >= 0 && *value <= 16 ? static_cast<int>(*value) : -1;
                if (group.code == 71) attachment = flag;
                if (group.code == 72 && !multiline) text.horizontal = flag;
                if (group.code == 73 && !multiline) text.vertical = flag;
                if (group.code == 230) extrusion.down = *value < 0;
                break;
            }
            default: break;
        }
    }
    text.at.x = extrusion.x(text.at.x);
    text.text = multiline ? withoutFormatting(words + tail) : std::string(trimmed(tail));
    // How it is shown: a TEXT justified otherwise than at its start stands
    // at its second point (fit and aligned ones, 3 and 5, run between the
    // two: their middle); an MTEXT hangs from its point by its attachment,
    // its lines its paragraphs, turned by its axis (or its 50, in degrees
    // as CAD programs write it).
    text.anchor = text.at;
    if (multiline) {
        const std::string shown = withoutFormatting(words + tail, true);
        for (std::size_t start = 0; start <= shown.size();) {
            const std::size_t end = std::min(shown.find('\n', start), shown.size());
            text.lines.push_back(shown.substr(start, end - start));
            start = end + 1;
        }
        if (attachment < 1 || attachment > 9) attachment = 1;
        text.horizontal = (attachment - 1) % 3;
        text.vertical = 3 - (attachment - 1) / 3;
        if (directed && (direction.x != 0.0 || direction.y != 0.0))
            text.rotation = portable::atan2(direction.y, direction.x) * 180.0 / std::numbers::pi;
    } else {
        text.lines.push_back(text.text);
        if (text.horizontal < 0 || text.horizontal > 5) text.horizontal = 0;
        if (text.vertical < 0 || text.vertical > 3) text.vertical = 0;
        if (text.horizontal == 3 || text.horizontal == 5) {
            if (alignment)
                text.anchor = {(text.at.x + extrusion.x(alignment->x)) / 2, (text.at.y + alignment->y) / 2};
            text.horizontal = 1;
            text.vertical = 0;
        } else if (text.horizontal == 4) {
            // Middle: the middle of the text both ways.
            text.horizontal = 1;
            text.vertical = 2;
            if (alignment) text.anchor = {extrusion.x(alignment->x), alignment->y};
        } else if ((text.horizontal != 0 || text.vertical != 0) && alignment) {
            text.anchor = {extrusion.x(alignment->x), alignment->y};
        }
    }
    return "";
}

// Reads entities until `end` ("ENDSEC" or "ENDBLK"); returns the problem.
std::string readEntities(Groups& groups, Collected& collected, std::string_view end) {
    Group group;
    while (groups.next(group)) {
        if (group.code != 0) continue;
        const std::string_view type = trimmed(group.value);
        if (type == end) return "";
        if (type == "EOF") return cutShort(groups, end == "ENDSEC" ? "ENTITIES section" : "block");
        Entity entity{std::string(type), group.line, {}};
        if (!readEntity(groups, entity)) return groups.problem;
        const bool paper = inPaperSpace(entity);
        if (!paper) addPoints(entity, collected.extent);
        if (type == "LWPOLYLINE" || type == "POLYLINE") {
            DxfPolyline polyline;
            int flags = 0;
            const bool lightweight = type == "LWPOLYLINE";
            if (std::string problem = readPolylineEntity(entity, polyline, lightweight, flags);
                !problem.empty()) {
                return problem;
            }
            if (!lightweight) {
                // Its corners follow as VERTEX entities, up to SEQEND.
                bool down = false;
                for (const Group& each : entity.groups) {
                    if (each.code == 230) down = numberOf(each.value).value_or(1.0) < 0;
                }
                while (groups.next(group)) {
                    if (group.code != 0) continue;
                    const std::string_view next = trimmed(group.value);
                    if (next != "VERTEX") {
                        if (next != "SEQEND") groups.putBack(group);
                        break;
                    }
                    Entity vertex{"VERTEX", group.line, {}};
                    if (!readEntity(groups, vertex)) return groups.problem;
                    Point p;
                    double bulge = 0.0;
                    for (const Group& each : vertex.groups) {
                        if (each.code != 10 && each.code != 20 && each.code != 42) continue;
                        const auto value = numberOf(each.value);
                        if (!value) return badNumber(each);
                        if (each.code == 10) p.x = down ? -*value : *value;
                        if (each.code == 20) p.y = *value;
                        if (each.code == 42) {
                            if (std::string problem = badBulge(each, *value); !problem.empty())
                                return problem;
                            bulge = down ? -*value : *value;
                        }
                    }
                    polyline.corners.push_back(p);
                    polyline.bulges.push_back(bulge);
                }
                if (!groups.problem.empty()) return groups.problem;
                if (!paper) {
                    for (const Point p : polyline.corners) collected.extent.add(p);
                }
                // 3D polylines and meshes are no outlines.
                if ((flags & (8 | 16 | 64)) != 0) continue;
            }
            if (!paper) collected.polylines.push_back(std::move(polyline));
        } else if (paper) {
            continue;
        } else if (type == "TEXT" || type == "MTEXT") {
            DxfText text;
            if (std::string problem = readText(entity, text, type == "MTEXT"); !problem.empty())
                return problem;
            collected.texts.push_back(std::move(text));
        } else if (type == "INSERT" || type == "MINSERT") {
            DxfInsert insert;
            insert.line = entity.line;
            if (std::string problem = readPlace(entity, insert.at, nullptr); !problem.empty()) return problem;
            for (const Group& each : entity.groups) {
                if (each.code == 8) insert.layer = textOf(trimmed(each.value));
                if (each.code == 2) insert.block = textOf(trimmed(each.value));
                if (each.code == 5) insert.handle = handleOf(each.value);
            }
            if (std::string problem = readPlacing(entity, insert); !problem.empty()) return problem;
            collected.inserts.push_back(std::move(insert));
        } else if (type == "ATTRIB") {
            // An INSERT's attributes follow it, before its SEQEND.
            if (collected.inserts.empty()) continue;
            std::pair<std::string, std::string> attribute;
            for (const Group& each : entity.groups) {
                if (each.code == 2) attribute.first = textOf(trimmed(each.value));
                if (each.code == 1) attribute.second = textOf(each.value);
            }
            collected.inserts.back().attributes.push_back(std::move(attribute));
        } else if (type == "HATCH") {
            std::vector<DxfPolyline> paths;
            bool readable = true;
            if (std::string problem = readHatch(entity, paths, readable); !problem.empty()) return problem;
            for (DxfPolyline& path : paths) collected.polylines.push_back(std::move(path));
            if (readable) continue;
            DxfOther other;
            other.type = "HATCH";
            other.line = entity.line;
            for (const Group& each : entity.groups) {
                if (each.code == 8 && other.layer.empty()) other.layer = textOf(trimmed(each.value));
                if (each.code == 5 && other.handle.empty()) other.handle = handleOf(each.value);
            }
            collected.others.push_back(std::move(other));
        } else if (isOtherKind(type)) {
            DxfOther other;
            other.type = std::string(type);
            other.line = entity.line;
            if (type == "CIRCLE" || type == "POINT" || type == "ARC") {
                // A point's place is in the world's coordinates; a circle's
                // in its own plane, seen from below when it points down.
                const bool planar = type != "POINT";
                if (std::string problem =
                        readPlace(entity, other.at, planar ? &other.radius : nullptr, planar);
                    !problem.empty())
                    return problem;
            }
            if (type == "ARC") {
                if (std::string problem = readArcAngles(entity, other); !problem.empty()) return problem;
            }
            if (type == "LINE") {
                // A line's ends are in the world's coordinates.
                for (const Group& each : entity.groups) {
                    if (each.code != 10 && each.code != 20 && each.code != 11 && each.code != 21) continue;
                    const auto value = numberOf(each.value);
                    if (!value) return badNumber(each);
                    (each.code == 10   ? other.at.x
                     : each.code == 20 ? other.at.y
                     : each.code == 11 ? other.to.x
                                       : other.to.y) = *value;
                }
            }
            for (const Group& each : entity.groups) {
                if (each.code == 8) other.layer = textOf(trimmed(each.value));
                if (each.code == 5) other.handle = handleOf(each.value);
            }
            collected.others.push_back(std::move(other));
        }
    }
    if (!groups.problem.empty()) return groups.problem;
    return cutShort(groups, end == "ENDSEC" ? "ENTITIES section" : "block");
}

std::string readHeader(Groups& groups, DxfDrawing& drawing) {
    Group group;
    bool units = false;
    // $EXTMIN and $EXTMAX, kept when both are read and make a box: an
    // empty drawing's are ±1e20.
    std::string_view corner;
    Point extremes[2];
    int read = 0;
    const auto headerExtent = [&] {
        const Point low = extremes[0];
        const Point high = extremes[1];
        if (read == 0b1111 && low.x <= high.x && low.y <= high.y && std::fabs(low.x) < 1e19 &&
            std::fabs(low.y) < 1e19 && std::fabs(high.x) < 1e19 && std::fabs(high.y) < 1e19) {
            drawing.extent.add(low);
            drawing.extent.add(high);
        }
    };
    while (groups.next(group)) {
        if (group.code == 0 && trimmed(group.value) == "ENDSEC") {
            headerExtent();
            return "";
        }
        if (group.code == 9) {
            const std::string_view name = trimmed(group.value);
            corner = name == "$EXTMIN" || name == "$EXTMAX" ? name : std::string_view();
        }
        if (!corner.empty() && (group.code == 10 || group.code == 20)) {
            const int which = corner == "$EXTMIN" ? 0 : 1;
            // Only where the notes go turns on it: one that is no number is
            // passed over, and the entities' own points tell.
            if (const auto value = numberOf(group.value)) {
                (group.code == 10 ? extremes[which].x : extremes[which].y) = *value;
                read |= 1 << (which * 2 + (group.code == 10 ? 0 : 1));
            }
        }
        if (group.code == 9) units = trimmed(group.value) == "$INSUNITS";
        if (group.code == 70 && units) {
            const auto value = integerOf(group.value);
            if (!value) return badNumber(group);
            drawing.units = *value;
            units = false;
        }
    }
    if (!groups.problem.empty()) return groups.problem;
    return cutShort(groups, "HEADER section");
}

std::string readBlocks(Groups& groups, DxfDrawing& drawing) {
    Group group;
    while (groups.next(group)) {
        if (group.code != 0) continue;
        const std::string_view type = trimmed(group.value);
        if (type == "ENDSEC") return "";
        if (type != "BLOCK") continue;
        Entity block{"BLOCK", group.line, {}};
        if (!readEntity(groups, block)) return groups.problem;
        DxfBlock read;
        for (const Group& each : block.groups) {
            if (each.code == 2) read.name = textOf(trimmed(each.value));
            if (each.code == 10 || each.code == 20) {
                const auto value = numberOf(each.value);
                if (!value) return badNumber(each);
                (each.code == 10 ? read.base.x : read.base.y) = *value;
            }
        }
        Collected collected;
        if (std::string problem = readEntities(groups, collected, "ENDBLK"); !problem.empty()) return problem;
        read.polylines = std::move(collected.polylines);
        read.texts = std::move(collected.texts);
        read.inserts = std::move(collected.inserts);
        read.others = std::move(collected.others);
        drawing.blocks.push_back(std::move(read));
    }
    if (!groups.problem.empty()) return groups.problem;
    return cutShort(groups, "BLOCKS section");
}

}  // namespace

bool sameLayer(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

DxfDrawing readDxf(std::string_view text) {
    DxfDrawing drawing;
    if (text.substr(0, 18) == "AutoCAD Binary DXF") {
        drawing.problem = "it is a binary DXF drawing: save it as an ASCII DXF";
        return drawing;
    }
    if (text.size() >= 6 && text.substr(0, 4) == "AC10") {
        drawing.problem = "it is a DWG drawing: save it as an ASCII DXF (R12 to R2018)";
        return drawing;
    }
    // A byte order mark, as some programs write before UTF-8 text.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Groups groups(text);
    Group group;
    bool sawSection = false;
    bool sawEnd = false;     // the drawing's EOF
    bool inSection = false;  // a section not read by its own reader, up to its ENDSEC
    while (groups.next(group)) {
        if (group.code == 999) continue;  // a comment
        if (group.code != 0) {
            if (!sawSection) break;
            continue;
        }
        const std::string_view type = trimmed(group.value);
        if (type == "EOF") {
            sawEnd = !inSection;
            break;
        }
        if (type == "ENDSEC") inSection = false;
        if (type != "SECTION") {
            if (!sawSection) break;
            continue;
        }
        inSection = true;
        sawSection = true;
        Group name;
        if (!groups.next(name) || name.code != 2) break;
        const std::string_view section = trimmed(name.value);
        std::string problem;
        if (section == "HEADER" || section == "BLOCKS" || section == "ENTITIES") inSection = false;
        if (section == "HEADER") {
            problem = readHeader(groups, drawing);
        } else if (section == "BLOCKS") {
            problem = readBlocks(groups, drawing);
        } else if (section == "ENTITIES") {
            Collected collected;
            problem = readEntities(groups, collected, "ENDSEC");
            drawing.polylines = std::move(collected.polylines);
            drawing.texts = std::move(collected.texts);
            drawing.inserts = std::move(collected.inserts);
            drawing.others = std::move(collected.others);
            if (collected.extent.left <= collected.extent.right) {
                drawing.extent.add({collected.extent.left, collected.extent.bottom});
                drawing.extent.add({collected.extent.right, collected.extent.top});
            }
        }
        if (!problem.empty()) {
            drawing.problem = problem;
            return drawing;
        }
    }
    if (!groups.problem.empty()) {
        drawing.problem = groups.problem;
    } else if (!sawSection) {
        drawing.problem = "it is not a DXF drawing (no SECTION at its start)";
    } else if (!sawEnd) {
        // Planned as far as it goes, a drawing cut short would lose rooms,
        // corners or names without a word.
        drawing.problem = inSection ? cutShort(groups, "section") : cutShort(groups, "drawing (its EOF)");
    }
    return drawing;
}

}  // namespace sensor_layout
