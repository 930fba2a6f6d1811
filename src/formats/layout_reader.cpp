/*
 * Turns the text of a sensor layout, as DXF, JSON or CSV, into one list of sensors, each with its
 * place, its names and where it stood in the text. `readGivenLayout` picks the format from the
 * content alone, hands the text to one of three readers and then holds every sensor to the same
 * farthest coordinate. A reader tells of a failure by setting `problem`, and may leave the sensors
 * it had read so far in the list. The last step empties the list in that case, so a caller never
 * gets sensors along with a problem.
 */
#include "layout_reader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include <fast_float/fast_float.h>

#include "dxf_reader.h"
#include "json_events.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

// What marks a sensor in a DXF when no layer is named.
constexpr std::string_view kSensorBlock = "SENSOR";

// The farthest a coordinate may lie from the origin, as for a floor's.
constexpr double kFarthest = 1e10;

// A view into the same characters, so the text must outlive it. A line feed is not taken off: one
// inside a quoted CSV field stays.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<double> numberIn(std::string_view text) {
    text = trimmed(text);
    // `from_chars` takes no leading plus sign by default.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number, so "12 m" is none. `from_chars` also reads "nan" and
    // "inf", which the last test turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Only A to Z change, whatever the locale; other bytes, those of UTF-8 included, pass as they are.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A CSV record's fields, quoted as spreadsheets quote them; `at` moves past
// the record and `line` counts the lines it spans.
std::vector<std::string> csvRecord(std::string_view text, std::size_t& at, std::size_t& line) {
    // There is one field from the start, so an empty line comes back as a single empty field,
    // which `readCsv` passes over.
    std::vector<std::string> fields(1);
    bool quoted = false;
    while (at < text.size()) {
        const char c = text[at++];
        if (quoted) {
            // A doubled quote within quotes is one quote and does not end them: `"a ""b"""` gives
            // `a "b"`.
            if (c == '"' && at < text.size() && text[at] == '"') {
                fields.back() += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                // A line break within quotes belongs to the field, but still counts, so that later
                // records are named by their true lines.
                if (c == '\n') ++line;
                fields.back() += c;
            }
        } else if (c == '"') {
            // Quotes may open anywhere in a field, not only at its start: `ab"c,d"` is the one
            // field `abc,d`.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            ++line;
            // Outside quotes a carriage return is dropped below, so lines ending in CR LF are read
            // like those ending in LF.
            break;
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

GivenLayout readCsv(std::string_view text) {
    GivenLayout layout;
    layout.kind = "CSV";
    // Left in place, the mark would stick to the first field and hide a number or a column's name
    // there.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t at = 0;
    std::size_t line = 1;
    // Without a header, the first column is x, the second y, and no column gives a room or a
    // label.
    std::size_t x = 0;
    std::size_t y = 1;
    std::optional<std::size_t> room;
    std::optional<std::size_t> label;
    bool first = true;
    std::size_t passed = 0;
    while (at < text.size()) {
        // `csvRecord` moves `line` on, by more than one where quotes span lines, while messages
        // name the line a record begins on.
        const std::size_t starts = line;
        const std::vector<std::string> fields = csvRecord(text, at, line);
        if (fields.size() == 1 && trimmed(fields[0]).empty()) continue;
        if (first) {
            first = false;
            // Only the first record that is not blank can be a header, and is one if its first
            // field is no number: "room,x,y,label" puts x at 1, y at 2, the room at 0 and the
            // label at 3.
            if (!numberIn(fields[0])) {
                // A header: the columns by name.
                std::optional<std::size_t> foundX;
                std::optional<std::size_t> foundY;
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    const std::string name = lowered(trimmed(fields[i]));
                    // A floor in longitude and latitude is written so.
                    if ((name == "x" || name == "longitude") && !foundX) foundX = i;
                    if ((name == "y" || name == "latitude") && !foundY) foundY = i;
                    if (name == "room" && !room) room = i;
                    if (name == "label" && !label) label = i;
                }
                if (!foundX || !foundY) {
                    layout.problem =
                        "its header (line " + std::to_string(starts) +
                        ") names no x and y columns (nor longitude and latitude): a layout's CSV "
                        "is x,y, or room,x,y,label as sensor-plan writes it";
                    return layout;
                }
                x = *foundX;
                y = *foundY;
                continue;
            }
        }
        // A record may have fewer fields than the header; a missing one counts as blank. Only when
        // both places are blank is the row passed over, as one filled place suggests a sensor
        // given wrongly.
        const auto xValue = x < fields.size() ? numberIn(fields[x]) : std::nullopt;
        const auto yValue = y < fields.size() ? numberIn(fields[y]) : std::nullopt;
        if (!xValue || !yValue) {
            // The device schedule ends with each room's count and the total.
            const bool blank = (x >= fields.size() || trimmed(fields[x]).empty()) &&
                               (y >= fields.size() || trimmed(fields[y]).empty());
            if (blank) {
                ++passed;
                continue;
            }
            // The choice yields a temporary string, which the reference keeps alive to the end of
            // the block. When both are bad, x is the one shown.
            const std::string& bad = !xValue ? (x < fields.size() ? fields[x] : std::string())
                                             : (y < fields.size() ? fields[y] : std::string());
            layout.problem = "line " + std::to_string(starts) + ": " + quotedStart(bad, 40) +
                             " is no coordinate of a sensor";
            return layout;
        }
        GivenSensor sensor;
        sensor.at = {*xValue, *yValue};
        if (room && *room < fields.size()) sensor.room = std::string(trimmed(fields[*room]));
        if (label && *label < fields.size()) sensor.label = std::string(trimmed(fields[*label]));
        sensor.where = "line " + std::to_string(starts);
        layout.sensors.push_back(std::move(sensor));
    }
    if (passed > 0) {
        layout.notes.push_back(std::to_string(passed) + (passed == 1 ? " row" : " rows") +
                               " without a sensor's place passed over (counts, totals)");
    }
    return layout;
}

// sensor-plan's JSON: each room's "name", "sensors" ([x, y] each) and
// "labels", or a rectangle's "sensors" at the top.
class LayoutJson final : public JsonEvents {
public:
    GivenLayout layout;
    // Set just before an event returns false. The reading then ends as `Stopped`, and
    // `readJsonLayout` finds the reason here.
    std::string problem;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool integer(std::int64_t v) override { return number(static_cast<double>(v)); }
    bool unsignedInteger(std::uint64_t v) override { return number(static_cast<double>(v)); }
    bool number(double v) override {
        // Only numbers are gathered: in [1, null] the null adds no coordinate, so the pair is
        // refused for having one.
        if (inSensorPair()) {
            coordinates_.push_back(v);
            return true;
        }
        return value();
    }
    // The open containers do not change between this question and the string itself, so `string`
    // finds itself in the same place.
    bool keepsString() override { return inRoomName() || inLabel(); }
    bool string(std::string& v) override {
        if (inRoomName()) roomName_ = v;
        if (inLabel()) labels_.push_back(v);
        return value();
    }
    bool key(std::string& name) override {
        // A name comes only within an object, so there is a frame to hold it. One too long to be
        // kept comes empty and matches none of the names looked for.
        frames_.back().key = name;
        return true;
    }
    bool startObject() override {
        // Pushed before the test, so that `depth` counts the container being opened: document,
        // rooms, room makes 3. The closing events test first and pop afterwards, for the same
        // reason.
        frames_.push_back({true, "", 0});
        if (depth() == 3 && pathIs(0, "rooms")) startRoom();
        return true;
    }
    bool endObject() override {
        if (depth() == 3 && pathIs(0, "rooms")) endRoom();
        frames_.pop_back();
        return value();
    }
    bool startArray() override {
        frames_.push_back({false, "", 0});
        if (inSensorPair()) coordinates_.clear();
        // A top array of sensors is read as one room with no name and no labels.
        if (depth() == 2 && frames_[0].key == "sensors") startRoom();
        return true;
    }
    bool endArray() override {
        if (inSensorPair()) {
            if (coordinates_.size() != 2) {
                // The frame before the last is the array of sensors, whose index counts the pairs
                // already finished: a fault in the second finds 1 there and names sensor 2.
                problem = "sensor " + std::to_string(frames_[frames_.size() - 2].index + 1) +
                          " is not given as [x, y]";
                return false;
            }
            points_.push_back({coordinates_[0], coordinates_[1]});
        }
        // Worked out before the pop, which changes the depth it rests on.
        const bool topSensors = depth() == 2 && frames_[0].key == "sensors";
        frames_.pop_back();
        if (topSensors) endRoom();
        // After the pop, the value just ended is the array itself, counted in the container around
        // it.
        return value();
    }

private:
    // One open container. In an object, `key` is the latest name read; in an array, `index` is the
    // number of elements finished.
    struct Frame {
        bool object;
        std::string key;
        std::size_t index;
    };
    std::vector<Frame> frames_;
    std::vector<double> coordinates_;
    std::vector<Point> points_;
    std::vector<std::string> labels_;
    std::string roomName_;
    std::size_t rooms_ = 0;

    std::size_t depth() const { return frames_.size(); }
    // Whether the container at `level` (0: the document) holds the next at `key`.
    bool pathIs(std::size_t level, const char* key) const {
        return level < frames_.size() && frames_[level].object && frames_[level].key == key;
    }
    // A value ends: the array it is in moves to its next element.
    bool value() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
        return true;
    }
    // Inside [x, y] of a room's sensors (document, rooms, room, sensors,
    // pair) or of the top's.
    bool inSensorPair() const {
        if (depth() == 5) return pathIs(0, "rooms") && pathIs(2, "sensors") && !frames_[4].object;
        if (depth() == 3) return pathIs(0, "sensors") && !frames_[2].object;
        return false;
    }
    bool inRoomName() const { return depth() == 3 && pathIs(0, "rooms") && pathIs(2, "name"); }
    bool inLabel() const { return depth() == 4 && pathIs(0, "rooms") && pathIs(2, "labels"); }
    void startRoom() {
        points_.clear();
        labels_.clear();
        roomName_.clear();
        ++rooms_;
    }
    // Sensors are made only when the room closes, since its "name" and "labels" may come after its
    // "sensors". Labels go by position: with three sensors and two labels, the third sensor has
    // none.
    void endRoom() {
        for (std::size_t i = 0; i < points_.size(); ++i) {
            GivenSensor sensor;
            sensor.at = points_[i];
            sensor.room = roomName_;
            if (i < labels_.size()) sensor.label = labels_[i];
            sensor.where =
                "sensor " + std::to_string(i + 1) +
                (roomName_.empty() ? std::string() : " of the room " + quotedText(roomName_, false));
            layout.sensors.push_back(std::move(sensor));
        }
    }
};

GivenLayout readJsonLayout(std::string_view text) {
    LayoutJson events;
    events.layout.kind = "JSON";
    const JsonRead read = readJson(text, events);
    // Looked at first, since a reading stopped by `endArray` ends as `Stopped`, which the tests
    // below do not name.
    if (!events.problem.empty()) {
        events.layout.problem = events.problem;
    } else if (read.end == JsonEnd::Malformed || read.end == JsonEnd::TooLarge) {
        events.layout.problem = "it is no JSON at byte " + std::to_string(read.byte);
    } else if (events.layout.sensors.empty() && text.find("\"sensors\"") == std::string_view::npos) {
        events.layout.problem = "it holds no \"sensors\": a layout's JSON is sensor-plan's own";
    }
    return events.layout;
}

std::string whereIn(const std::string& handle, std::size_t line) {
    return handle.empty() ? "line " + std::to_string(line) : "handle " + handle;
}

GivenLayout readDxfLayout(std::string_view text, const std::string& sensorsLayer) {
    GivenLayout layout;
    layout.kind = "DXF";
    const DxfDrawing drawing = readDxf(text);
    if (!drawing.problem.empty()) {
        layout.problem = drawing.problem;
        return layout;
    }
    // The line is kept beside the sensor because inserts and other shapes come as two lists, to be
    // merged by it below.
    struct Found {
        std::size_t line;
        GivenSensor sensor;
    };
    std::vector<Found> found;
    for (const DxfInsert& insert : drawing.inserts) {
        // With a layer named, the block's name no longer matters: each INSERT on that layer is a
        // sensor.
        const bool taken = sensorsLayer.empty() ? sameLayer(insert.block, kSensorBlock)
                                                : sameLayer(insert.layer, sensorsLayer);
        if (!taken) continue;
        GivenSensor sensor;
        sensor.at = insert.at;
        for (const auto& [tag, value] : insert.attributes) {
            if (sameLayer(tag, "LABEL")) sensor.label = value;
            if (sameLayer(tag, "ROOM")) sensor.room = value;
        }
        sensor.where = whereIn(insert.handle, insert.line);
        found.push_back({insert.line, std::move(sensor)});
    }
    // Circles and points count only on a layer that was named; without one, nothing would tell
    // them from the rest of the drawing.
    if (!sensorsLayer.empty()) {
        for (const DxfOther& other : drawing.others) {
            if ((other.type != "CIRCLE" && other.type != "POINT") || !sameLayer(other.layer, sensorsLayer))
                continue;
            GivenSensor sensor;
            sensor.at = other.at;
            sensor.where = whereIn(other.handle, other.line);
            found.push_back({other.line, std::move(sensor)});
        }
    }
    // In the drawing's order, whatever their kinds. A sensor drawn twice at
    // one spot (a point and its symbol, as sensor-plan's own DXF has them)
    // is one sensor, where the first stands, named by whichever names it.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.line < b.line; });
    std::size_t twice = 0;
    // From a place to its index in `layout.sensors`. Only coordinates exactly equal are one place.
    // For places A, B, A the first two get 0 and 1; the third is not added, finds 0 again, and two
    // sensors remain.
    std::map<std::pair<double, double>, std::size_t> places;
    for (Found& each : found) {
        const auto [at, added] =
            places.emplace(std::pair{each.sensor.at.x, each.sensor.at.y}, layout.sensors.size());
        if (added) {
            layout.sensors.push_back(std::move(each.sensor));
            continue;
        }
        ++twice;
        GivenSensor& first = layout.sensors[at->second];
        // Only what is still empty is filled in, so the earliest name given at a place stands.
        if (first.label.empty()) first.label = std::move(each.sensor.label);
        if (first.room.empty()) first.room = std::move(each.sensor.room);
    }
    if (twice > 0) {
        layout.notes.push_back(std::to_string(twice) + (twice == 1 ? " sensor is" : " sensors are") +
                               " drawn again where another stands, and taken once");
    }
    if (layout.sensors.empty()) {
        layout.problem = sensorsLayer.empty()
                             ? "it holds no INSERT of the block \"SENSOR\": name the layer its sensors are "
                               "drawn on with --sensors-layer"
                             : "nothing on the layer " + quotedText(sensorsLayer, false) +
                                   " is a sensor: an INSERT, a POINT or a CIRCLE";
    }
    return layout;
}

bool looksLikeDxf(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    // A DXF opens with the group code 0 and the word SECTION on the next line. Asking for that
    // word within 16 bytes leaves a CSV that begins "0,5" to the CSV reader.
    return text.substr(at, 1) == "0" && text.find("SECTION", at) != std::string_view::npos &&
           text.find("SECTION", at) < at + 16;
}

}  // namespace

GivenLayout readGivenLayout(std::string_view text, const std::string& sensorsLayer) {
    // Serves only to find the first telling character. The readers get `text` whole, so that a
    // JSON fault's byte is counted from the file's start.
    std::string_view start = text;
    if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
    while (!start.empty() &&
           (start.front() == ' ' || start.front() == '\t' || start.front() == '\r' || start.front() == '\n'))
        start.remove_prefix(1);
    // CSV comes last, as it has no mark of its own: what is neither of the others is tried as CSV.
    GivenLayout layout = looksLikeDxf(text) ? readDxfLayout(text, sensorsLayer)
                         : !start.empty() && (start.front() == '{' || start.front() == '[')
                             ? readJsonLayout(text)
                             : readCsv(text);
    // Places as far out as a floor's corners may lie, as drawings give them.
    for (const GivenSensor& sensor : layout.sensors) {
        if (layout.problem.empty() &&
            !(std::fabs(sensor.at.x) <= kFarthest && std::fabs(sensor.at.y) <= kFarthest))
            layout.problem = "the sensor at " + sensor.where + " lies beyond 10^10, where no floor does";
    }
    // A file refused gives no sensors, not those read before its fault.
    if (!layout.problem.empty()) {
        layout.sensors.clear();
        return layout;
    }
    if (std::string_view(layout.kind) == "DXF") return layout;
    if (!sensorsLayer.empty())
        layout.notes.push_back("--sensors-layer is for a DXF layout; the " + std::string(layout.kind) +
                               " layout gives its sensors as they are");
    return layout;
}

}  // namespace sensor_layout
