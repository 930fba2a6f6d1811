// The page's engine: a few C functions the page's worker calls, over the
// page library. Each call leaves its answer here until the next one.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "fewest_search.h"
#include "page_api.h"
#include "page_floor.h"
#include "page_schedule.h"
#include "progress.h"

namespace {

namespace sl = sensor_layout;

// The worker passes each line on to the page.
// clang-format off
EM_JS(void, tellPage, (const char* line), { self.sensorLayoutProgress(UTF8ToString(line)); });
// clang-format on

// How often the page hears of a long check or search: often enough to look
// alive, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kTellEvery{200};

class PageProgress final : public sl::ListProgress, public sl::SearchProgress {
public:
    void start(std::string_view what, std::uint64_t expected) override {
        what_ = what;
        expected_ = expected;
        started_ = Clock::now();
    }
    void advance(std::uint64_t written) override {
        if (!due()) return;
        const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
        tell(sl::progressLine("sensor-plan", "checking " + what_ + " for coverage", written, expected_,
                              seconds));
    }
    void finish() override {}
    void searching(std::uint64_t bestCount, std::uint64_t count, int restart, int restarts) override {
        if (!due()) return;
        tell(sl::searchStatus(bestCount, count, restart, restarts));
    }

private:
    using Clock = std::chrono::steady_clock;
    bool due() {
        const Clock::time_point now = Clock::now();
        if (now - told_ < kTellEvery) return false;
        told_ = now;
        return true;
    }
    static void tell(const std::string& line) { tellPage(line.c_str()); }

    std::string what_;
    std::uint64_t expected_ = 0;
    Clock::time_point started_;
    Clock::time_point told_;
};

std::string text;
std::string problem;
sl::PagePlan kept;
bool planned = false;  // whether `kept` holds a plan

sl::PageSchedule schedule;  // the schedule last planned
sl::PageFloor drawing;      // the drawing last read, and its rooms planned so far

// A field of the page's JSON object of fields: a string, or a list of
// strings; left as it is when the page gave none.
void readField(const nlohmann::json& given, const char* key, std::string& value) {
    if (given.is_object() && given.contains(key) && given[key].is_string())
        value = given[key].get<std::string>();
}
void readField(const nlohmann::json& given, const char* key, std::vector<std::string>& values) {
    if (!given.is_object() || !given.contains(key) || !given[key].is_array()) return;
    for (const nlohmann::json& each : given[key]) {
        if (each.is_string()) values.push_back(each.get<std::string>());
    }
}

// What stopped the last call, when a C++ exception left it: the page would
// see the exception only as "[object WebAssembly.Exception]". Set before
// the exception goes on, and the page's worker starts a new engine.
const char* failure = "";
std::string failureText;
constexpr const char* kOutOfMemory =
    "it ran out of memory: a browser gives the page at most 2 GiB, and sensor-plan on the command line "
    "has no such limit";

template <typename Call>
auto telling(Call call) -> decltype(call()) {
    failure = "";
    try {
        return call();
    } catch (const std::bad_alloc&) {
        failure = kOutOfMemory;  // a message of its own might not fit
        throw;
    } catch (const std::exception& error) {
        failureText = error.what();
        failure = failureText.c_str();
        throw;
    }
}

sl::PageRoom roomOf(const char* range, const char* length, const char* breadth) {
    sl::PageRoom room;
    room.range = range;
    room.length = length;
    room.breadth = breadth;
    return room;
}

}  // namespace

extern "C" {

// The calculator's report for the three fields; its text and messages are
// then in page_text and page_problem.
EMSCRIPTEN_KEEPALIVE void page_report(const char* range, const char* length, const char* breadth) {
    return telling([&] {
        sl::PageReport report = sl::pageReport(roomOf(range, length, breadth));
        text = std::move(report.text);
        problem = std::move(report.problem);
    });
}

// Makes and keeps the plan; 1 when it was made, else 0 with the message in
// page_problem. `effort` is empty for the default.
EMSCRIPTEN_KEEPALIVE int page_plan(const char* range, const char* length, const char* breadth,
                                   const char* layout, const char* effort) {
    return telling([&] {
        sl::PageRoom room = roomOf(range, length, breadth);
        room.layout = layout;
        room.effort = effort;
        PageProgress progress;
        kept = sl::pagePlan(room, &progress, &progress);
        problem = kept.problem;
        planned = problem.empty();
        text.clear();
        return planned ? 1 : 0;
    });
}

// The kept plan as a file: 0 SVG, 1 CSV, 2 JSON, 3 DXF; then in page_text.
EMSCRIPTEN_KEEPALIVE void page_file(int format) {
    return telling([&] {
        constexpr sl::PlanFormat kFormats[] = {sl::PlanFormat::Svg, sl::PlanFormat::Csv, sl::PlanFormat::Json,
                                               sl::PlanFormat::Dxf};
        text = format >= 0 && format < 4 && planned ? sl::pageFile(kept.plan, kFormats[format]) : "";
    });
}

// Reads the drawing of `size` bytes from the file `name`, with the floor's
// fields as a JSON object of strings (the layers' lists as arrays); 1 when
// its rooms can be planned (0 without RANGE, when it is only read). What the page shows of it is then in
// page_text, and any message in page_problem.
EMSCRIPTEN_KEEPALIVE int page_floor_read(const char* fieldsJson, const char* name, const char* bytes,
                                         int size) {
    return telling([&] {
        sl::PageFloorFields fields;
        const nlohmann::json given = nlohmann::json::parse(fieldsJson, nullptr, false);
        readField(given, "range", fields.range);
        readField(given, "layout", fields.layout);
        readField(given, "effort", fields.effort);
        readField(given, "wallClearance", fields.wallClearance);
        readField(given, "blockedBy", fields.blockedBy);
        readField(given, "layer", fields.layer);
        readField(given, "columnsLayers", fields.columnsLayers);
        readField(given, "namesLayers", fields.namesLayers);
        readField(given, "wallsLayers", fields.wallsLayers);
        readField(given, "doorWidth", fields.doorWidth);
        readField(given, "background", fields.background);
        readField(given, "dimensions", fields.dimensions);
        readField(given, "overlaps", fields.overlaps);
        readField(given, "level", fields.level);
        readField(given, "where", fields.where);
        readField(given, "units", fields.units);
        readField(given, "labelPrefix", fields.labelPrefix);
        sl::PageFloor read =
            sl::pageFloor(fields, name, std::string(bytes, static_cast<std::size_t>(size)), &drawing);
        drawing = std::move(read);
        text = sl::pageFloorSummary(drawing);
        problem = drawing.problem;
        return problem.empty() && !drawing.noRange ? 1 : 0;
    });
}

// Plans the next room of the drawing read; 1 with its table line in
// page_text, else 0 with the message in page_problem.
EMSCRIPTEN_KEEPALIVE int page_floor_room() {
    return telling([&] {
        const std::size_t room = drawing.layouts.size();
        const std::size_t rooms = drawing.job.floors.rooms.size();
        const std::string which = room < rooms
                                      ? "room " + std::to_string(room + 1) + " of " + std::to_string(rooms) +
                                            ": " + drawing.job.floors.rooms[room].name
                                      : std::string();
        // Told as often as the rest of the page's progress.
        std::chrono::steady_clock::time_point told{};
        const bool made = sl::planNextRoom(drawing, [&](std::uint64_t sensors) {
            const auto now = std::chrono::steady_clock::now();
            if (now - told < kTellEvery) return;
            told = now;
            const std::string line =
                which + ", searching " + std::to_string(sensors) + (sensors == 1 ? " sensor" : " sensors");
            tellPage(line.c_str());
        });
        problem = drawing.problem;
        text = made ? sl::pageRoomRow(drawing, drawing.layouts.size() - 1) : "";
        return made ? 1 : 0;
    });
}

// The room `room` (from 0) with its sensors as the page's user left them,
// a JSON array of [x, y, label] in the picture's coordinates; 1 with the
// room's table line in page_text, 0 when the floor is not all planned.
EMSCRIPTEN_KEEPALIVE int page_floor_edit(int room, const char* sensorsJson) {
    return telling([&] {
        const nlohmann::json given = nlohmann::json::parse(sensorsJson, nullptr, false);
        std::vector<sl::PlacedSensor> sensors;
        if (!given.is_array() || room < 0) return 0;
        for (const nlohmann::json& each : given) {
            if (!each.is_array() || each.size() != 3 || !each[0].is_number() || !each[1].is_number() ||
                !each[2].is_string())
                return 0;
            sensors.push_back({{each[0].get<double>(), each[1].get<double>()}, each[2].get<std::string>()});
        }
        if (!sl::editRoom(drawing, static_cast<std::size_t>(room), sensors)) return 0;
        text = sl::pageRoomRow(drawing, static_cast<std::size_t>(room));
        return 1;
    });
}

// The whole floor as a file, once every room is planned: 0 SVG, 1 CSV,
// 2 JSON, 3 DXF, 4 the device schedule; then in page_text.
EMSCRIPTEN_KEEPALIVE void page_floor_file(int format) {
    return telling([&] {
        constexpr sl::PlanFormat kFormats[] = {sl::PlanFormat::Svg, sl::PlanFormat::Csv, sl::PlanFormat::Json,
                                               sl::PlanFormat::Dxf, sl::PlanFormat::Devices};
        text = format >= 0 && format < 5 ? sl::pageFloorFile(drawing, kFormats[format]) : "";
    });
}

// Plans the schedule of `size` bytes from the file `name`, with its fields
// as a JSON object of strings; 1 when every room was planned. What the page
// shows of it (rooms, notes, the JSON file) is then in page_text, and any
// message in page_problem; each room is told as it is done.
EMSCRIPTEN_KEEPALIVE int page_schedule(const char* fieldsJson, const char* name, const char* bytes,
                                       int size) {
    return telling([&] {
        sl::PageScheduleFields fields;
        const nlohmann::json given = nlohmann::json::parse(fieldsJson, nullptr, false);
        readField(given, "layout", fields.layout);
        readField(given, "effort", fields.effort);
        readField(given, "blockedBy", fields.blockedBy);
        std::uint64_t rooms = 0;
        schedule = sl::pageSchedule(fields, name, std::string(bytes, static_cast<std::size_t>(size)),
                                    [&](const sl::ScheduleRoom& room, std::uint64_t done, std::uint64_t all) {
                                        const std::string line = "room " + std::to_string(done) + " of " +
                                                                 std::to_string(all) +
                                                                 " planned: " + room.name;
                                        tellPage(line.c_str());
                                        rooms = done;
                                    });
        problem = schedule.problem;
        const nlohmann::json summary{
            {"problem", schedule.problem}, {"notes", schedule.notes}, {"rooms", rooms}};
        text = summary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return problem.empty() ? 1 : 0;
    });
}

// The schedule last planned as a file: 1 CSV, 2 JSON; then in page_text.
EMSCRIPTEN_KEEPALIVE void page_schedule_file(int format) {
    return telling([&] { text = format == 1 ? schedule.csv : format == 2 ? schedule.json : ""; });
}

EMSCRIPTEN_KEEPALIVE const char* page_text() { return text.c_str(); }
// The length of page_text in bytes: a file's bytes are taken as they are.
EMSCRIPTEN_KEEPALIVE int page_text_size() { return static_cast<int>(text.size()); }
EMSCRIPTEN_KEEPALIVE const char* page_problem() { return problem.c_str(); }
// Why the last call stopped by an exception; "" when none did.
EMSCRIPTEN_KEEPALIVE const char* page_failure() { return failure; }

}  // extern "C"
