#include "plan_command_line.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

#include <fast_float/fast_float.h>
#include <CLI/CLI.hpp>

#include "design_rules.h"
#include "drawing_units.h"
#include "geojson_floors.h"
#include "letter_case.h"
#include "plan_numbers.h"
#include "plan_text.h"
#include "portable_trig.h"
#include "quoted_text.h"
#include "utf8.h"

namespace sensor_layout {
namespace {

constexpr const char* kProgram = "sensor-plan";

struct FormatName {
    PlanFormat format;
    const char* name;
};
// All but devices are also files' extensions.
constexpr std::array<FormatName, 6> kFormats{{{PlanFormat::Svg, "svg"},
                                              {PlanFormat::Csv, "csv"},
                                              {PlanFormat::Json, "json"},
                                              {PlanFormat::Dxf, "dxf"},
                                              {PlanFormat::Devices, "devices"},
                                              {PlanFormat::Pdf, "pdf"}}};

std::string quoted(const std::string& text) { return quotedStart(text, kQuotedArgumentChars); }

CommandLine refused(std::string problem) { return {CommandAction::Refused, {}, std::move(problem)}; }

// --max-sensors: plain decimal digits, as the three numbers are plain
// decimals (no octal, hex or white space).
std::string readLimit(const std::string& text, std::uint64_t& limit) {
    std::string problem = "--max-sensors must be a whole number from 1 to " +
                          std::to_string(kLargestMaxSensors) + ", not " + quoted(text);
    if (text.empty()) return problem;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return problem;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > kLargestMaxSensors) return problem;
    }
    if (value == 0) return problem;
    limit = value;
    return "";
}

// A floor's length, which may carry a unit ("4m", "500mm") that is
// converted once the drawing's own unit is known: "" or what is wrong.
std::string readFloorLength(const std::string& text, std::string_view name, float& value, std::string& unit) {
    std::string number = text;
    std::size_t letters = number.size();
    while (letters > 0 && std::isalpha(static_cast<unsigned char>(number[letters - 1])) != 0) --letters;
    const std::string given = number.substr(letters);
    if (!given.empty() && unitOfName(given) != 0 && letters > 0) {
        number.resize(letters);
        unit = given;
    }
    if (std::string problem = readPlanNumber(number, name, value); !problem.empty()) {
        if (unit.empty() && !given.empty() && letters > 0) {
            problem += "; a unit after it is one of in, ft, mm, cm and m";
        }
        return problem;
    }
    return "";
}

// A sensor's view as a cone, "cone:H,A[,h]": mounted at the height H and
// seeing a cone of half-angle A degrees, it covers a disc of radius
// (H - h) tan A on a working plane at the height h (the floor unless
// given). Its reach as --radius takes it ("2.1m"), how the legends say it,
// or what is wrong.
struct ConeReach {
    std::string radius;
    std::string shown;
    std::string problem;
};
ConeReach coneReach(const std::string& rule) {
    ConeReach cone;
    std::vector<std::string> parts;
    for (std::size_t start = 5; start <= rule.size();) {
        const std::size_t comma = std::min(rule.find(',', start), rule.size());
        parts.push_back(rule.substr(start, comma - start));
        start = comma + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) {
        cone.problem =
            "--rule cone:H,A[,h] takes the mounting height, the cone's half-angle in degrees and the "
            "working plane's height (0 unless given): cone:2.8m,45 or cone:2.8m,45,0.8m, not " +
            quotedText(rule, false);
        return cone;
    }
    float mounted = 0.0f;
    float angle = 0.0f;
    float plane = 0.0f;
    std::string mountedUnit;
    std::string planeUnit;
    if (std::string problem = readFloorLength(parts[0], "the cone's mounting height", mounted, mountedUnit);
        !problem.empty()) {
        cone.problem = "--rule: " + problem;
        return cone;
    }
    if (std::string problem = readPlanNumber(parts[1], "the cone's half-angle", angle);
        !problem.empty() || !(angle < 90.0f)) {
        cone.problem = problem.empty() ? "--rule: the cone's half-angle is below 90 degrees, not " +
                                             quotedText(parts[1], false)
                                       : "--rule: " + problem;
        return cone;
    }
    if (parts.size() == 3) {
        // The working plane may stand on the floor (0).
        if (parts[2] != "0" && parts[2] != "0m") {
            if (std::string problem =
                    readFloorLength(parts[2], "the working plane's height", plane, planeUnit);
                !problem.empty()) {
                cone.problem = "--rule: " + problem;
                return cone;
            }
        }
    }
    // The heights as typed (a float's shortest decimal), so that 2.8 less
    // 0.8 is 2; read by fast_float, the same on every platform.
    const auto typed = [](float value) {
        const std::string text = shortestText(value);
        double read = 0.0;
        fast_float::from_chars(text.data(), text.data() + text.size(), read);
        return read;
    };
    double below = typed(plane);
    if (plane != 0.0f && planeUnit.empty() != mountedUnit.empty()) {
        cone.problem = "--rule: give the cone's two heights both with a unit or neither";
        return cone;
    }
    if (!planeUnit.empty() && planeUnit != mountedUnit)
        below *= metresPerUnit(unitOfName(planeUnit)) / metresPerUnit(unitOfName(mountedUnit));
    const double height = typed(mounted) - below;
    if (!(height > 0)) {
        cone.problem = "--rule: the cone's mounting height is above the working plane it covers";
        return cone;
    }
    const double turn = typed(angle) * std::numbers::pi / 180.0;
    const auto reach = static_cast<float>(height * portable::sin(turn) / portable::cos(turn));
    if (!(reach > 0.0f) || !std::isfinite(reach)) {
        cone.problem = "--rule: the cone's reach is beyond what a float holds";
        return cone;
    }
    cone.radius = shortestText(reach) + mountedUnit;
    const std::string unit = mountedUnit.empty() ? std::string() : " " + mountedUnit;
    cone.shown = "A cone of half-angle " + shortestText(angle) + " degrees from " + shortestText(mounted) +
                 unit + " above a plane at " + shortestDoubleText(below) + unit + ": a reach of " +
                 shortestText(reach) + unit;
    return cone;
}

bool isConeRule(const std::string& rule) { return asciiLowered(rule.substr(0, 5)) == "cone:"; }

// The options as CLI11 reads them, before they are checked against each other.
struct RawOptions {
    std::string format;
    std::string layout;
    std::string output;
    std::string schedule;
    std::string floor;
    std::vector<std::string> layers;
    std::vector<std::string> wallsLayers;
    std::string doorWidth;
    std::string roomsFrom;
    std::string overlaps;
    std::vector<std::string> background;
    bool dimensions = false;
    std::vector<std::string> columnsLayers;
    std::vector<std::string> namesLayers;
    std::string level;
    std::vector<std::string> where;
    std::string radius;  // --radius: the reach, for RANGE
    std::string rule;    // --rule: a design rule's name, which sets the reach
    bool listRules = false;
    std::string check;
    std::string keep;
    std::string project;
    std::string drawingNumber;
    std::string revision;
    std::string designer;
    std::string sensorsLayer;
    std::string avoid;
    std::string avoidLayer;
    std::string avoidDistance;
    std::string units;
    std::string wallClearance;
    std::string blockedBy = "walls,columns";
    std::string labelPrefix{kSensorLabelPrefix};
    std::string sheet = "A3";
    std::string date;
    std::string maxSensors = std::to_string(kDefaultMaxSensors);
    int effort = kDefaultEffort;
    std::string numbers[3];
};

// Options given with --rooms or for one room, checked against each other;
// "" when they agree.
std::string conflicts(const CLI::App& app, const RawOptions& raw) {
    const auto given = [&app](const char* name) { return app.get_option(name)->count() > 0; };
    if (given("--rule")) {
        if (raw.floor.empty()) {
            return "--rule sets the reach of a --floor's sensors, in the unit the rule gives it: it needs "
                   "--floor";
        }
        if (given("--radius") || given("RANGE"))
            return "--rule sets the reach: give no RANGE or --radius with it";
        if (isConeRule(raw.rule)) {
            if (std::string problem = coneReach(raw.rule).problem; !problem.empty()) return problem;
        } else if (designRule(raw.rule) == nullptr) {
            return "--rule " + quotedText(raw.rule, false) +
                   " is not a rule sensor-plan knows: --list-rules lists them";
        }
    }
    // A rule gives the reach as --radius does.
    const bool radius = given("--radius") || given("--rule");
    if (radius && !raw.schedule.empty()) {
        return "--radius gives the reach of one room's or a floor's sensors: a schedule gives each room its "
               "range";
    }
    if (!raw.floor.empty()) {
        if (!raw.schedule.empty())
            return "--floor and --rooms each plan rooms of their own: give one of them";
        if (radius && given("RANGE")) return "--radius is the reach, half of RANGE: give one of them";
        if (given("LENGTH")) return "--floor takes each room's size from the drawing: give RANGE alone";
        if (!radius && !given("RANGE")) return "RANGE is required";
        for (const std::vector<std::string>* named :
             {&raw.layers, &raw.wallsLayers, &raw.columnsLayers, &raw.namesLayers, &raw.background}) {
            for (const std::string& each : *named) {
                if (each.empty()) return "a layer's name is not empty";
            }
        }
        if (given("--level") && raw.level.empty()) return "--level names a level: it is not empty";
        for (const std::string& each : raw.where) {
            const std::size_t equals = each.find('=');
            if (equals == std::string::npos || equals == 0) {
                return "--where takes KEY=VALUE (indoor=room), not " + quotedText(each, false);
            }
        }
        if (raw.layout == "report") {
            return "--layout report is the calculator's grid for a rectangle: a floor takes covering or "
                   "fewest";
        }
        if (given("--effort") && raw.layout == "covering") {
            return "--effort sets how long the fewest layout searches: it needs --layout fewest";
        }
        if (given("--check") && given("--layout")) {
            return "--check takes the layout in its file as it is: give no --layout";
        }
        if (given("--check") && given("--keep"))
            return "--check checks a layout and --keep plans round one: give one of them";
        // A room on two levels would take a sensor standing on it twice.
        if (raw.level == kEveryLevel && (given("--check") || given("--keep"))) {
            return std::string(given("--check") ? "--check" : "--keep") +
                   " takes one level's layout: choose its level with --level";
        }
        if (given("--keep") && raw.layout == "covering") {
            return "--keep adds the fewest sensors to those kept: it takes --layout fewest, not covering";
        }
        if (given("--avoid") != given("--avoid-distance")) {
            return "--avoid and --avoid-distance go together: the things to keep sensors from, and how far";
        }
        if (given("--avoid-layer") && !given("--avoid"))
            return "--avoid-layer names the layer of an --avoid DXF: it needs --avoid";
        if (given("--avoid") && given("--check"))
            return "--avoid keeps the sensors a plan adds from things; --check moves none: give one of them";
        if (given("--sensors-layer") && !given("--check") && !given("--keep"))
            return "--sensors-layer names the layer a --check or --keep DXF draws its sensors on: it needs "
                   "one of them";
        if (given("--sensors-layer") && raw.sensorsLayer.empty()) return "a layer's name is not empty";
        return "";
    }
    if (given("--check") && !raw.schedule.empty())
        return "--check checks a layout on a --floor or a room: a schedule's rooms have none";
    if (given("--check") && given("--layout"))
        return "--check takes the layout in its file as it is: give no --layout";
    if (given("--keep")) return "--keep plans a --floor round the sensors kept: it needs --floor";
    if (given("--avoid") || given("--avoid-distance"))
        return "--avoid keeps a --floor's sensors from things drawn on it: it needs --floor";
    if (given("--sensors-layer"))
        return "--sensors-layer names the layer a --check or --keep DXF draws its sensors on: it needs one "
               "of them";
    if (given("--layer")) return "--layer names the rooms' layer of a --floor drawing: it needs --floor";
    if (given("--units")) return "--units names the unit of a --floor drawing: it needs --floor";
    if (given("--columns-layer")) return "--columns-layer names a --floor drawing's layer: it needs --floor";
    if (given("--names-layer")) return "--names-layer names a --floor drawing's layer: it needs --floor";
    if (given("--walls-layer")) return "--walls-layer names a --floor drawing's layer: it needs --floor";
    if (given("--dimensions"))
        return "--dimensions dimensions a --floor's sensors to its walls: it needs --floor";
    if (given("--background"))
        return "--background draws a --floor drawing behind its plan: it needs --floor";
    if (given("--overlaps"))
        return "--overlaps says what to do with a --floor's rooms over each other: it needs --floor";
    if (given("--door-width") || given("--rooms-from"))
        return "--door-width and --rooms-from find the rooms of a --floor drawing from its walls: they need "
               "--floor";
    if (given("--level")) return "--level chooses a level of a --floor indoor map: it needs --floor";
    if (given("--where")) return "--where chooses features of a --floor indoor map: it needs --floor";
    if (given("--wall-clearance")) {
        return "--wall-clearance keeps a floor's sensors from its walls: it needs --floor";
    }
    if (!raw.schedule.empty()) {
        if (given("RANGE")) return "--rooms plans the schedule's rooms: give no RANGE LENGTH BREADTH";
        if (raw.layout == "report") {
            return "--rooms --layout writes each room's sensors in the covering or fewest layout; without "
                   "--layout it reports every layout's figures, the calculator's grid among them";
        }
        if (given("--effort") && raw.layout == "covering") {
            return "--effort sets how long the fewest layout searches: it needs --layout fewest";
        }
        if (given("--label-prefix") && raw.layout.empty()) {
            return "--label-prefix begins the labels of a floor's sensors: a schedule's figures have none, "
                   "it needs --rooms with --layout";
        }
        return "";
    }
    if (given("--blocked-by")) {
        return "--blocked-by says what hides a room of any outline from its sensors: it needs --floor or "
               "--rooms";
    }
    if (given("--label-prefix")) {
        return "--label-prefix begins the labels of a floor's sensors: it needs --floor, or --rooms with "
               "--layout";
    }
    if (radius) {
        // The reach given, the numbers are the room's: LENGTH and BREADTH
        // fill the first two places.
        if (given("BREADTH")) return "--radius is the reach, half of RANGE: give LENGTH BREADTH alone";
        if (!given("RANGE")) return "LENGTH is required";
        if (!given("LENGTH")) return "BREADTH is required";
    }
    for (const char* name : {"RANGE", "LENGTH", "BREADTH"}) {
        if (!radius && !given(name)) return std::string(name) + " is required";
    }
    if (given("--effort") && raw.layout != "fewest") {
        return "--effort sets how long the fewest layout searches: it needs --layout fewest";
    }
    return "";
}

// The format: --format's, else the one -o's extension names, else the
// default; --format and an extension that name different ones conflict.
// YYYY-MM-DD, a day that is on the calendar.
bool isDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (const std::size_t i : {0U, 1U, 2U, 3U, 5U, 6U, 8U, 9U}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const int year = std::stoi(text.substr(0, 4));
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    // The calendar's years begin at 1: 0000 is no year a drawing was made in.
    if (year == 0) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= days[month - 1];
}

std::string chooseFormat(const RawOptions& raw, PlanRequest& request) {
    PlanFormat named = PlanFormat::Svg;
    const bool hasNamed = !request.toStandardOutput() && formatOfName(raw.output, named);
    if (raw.format.empty()) {
        request.format = hasNamed ? named
                         : !raw.floor.empty() || (!raw.schedule.empty() && !raw.layout.empty())
                             ? PlanFormat::Json
                         : raw.schedule.empty() ? PlanFormat::Svg
                                                : PlanFormat::Csv;
    } else {
        for (const FormatName& each : kFormats) {
            if (raw.format == each.name) request.format = each.format;
        }
        // A device schedule is CSV: a .csv file takes it.
        if (hasNamed && named != request.format &&
            !(request.format == PlanFormat::Devices && named == PlanFormat::Csv)) {
            return std::string("--format ") + raw.format + " does not match -o " + quoted(raw.output) +
                   ": give a file name ending in ." +
                   (request.format == PlanFormat::Devices ? std::string("csv") : raw.format) +
                   ", or leave --format out";
        }
    }
    const bool sensorsListed = !raw.floor.empty() || (!raw.schedule.empty() && !raw.layout.empty());
    if (request.format == PlanFormat::Pdf && raw.floor.empty()) {
        return "--format pdf prints a floor's plan: it needs --floor";
    }
#if !SENSOR_LAYOUT_PDF
    if (request.format == PlanFormat::Pdf)
        return "this sensor-plan was built without PDF (cairo): --format pdf is not here";
#endif
    if (request.format == PlanFormat::Devices && !sensorsListed) {
        return "--format devices lists a floor's sensors: it needs --floor, or --rooms with --layout";
    }
    if (!raw.schedule.empty() && request.format != PlanFormat::Csv && request.format != PlanFormat::Json &&
        request.format != PlanFormat::Devices) {
        return std::string("--rooms writes csv or json, not ") + formatName(request.format);
    }
    return "";
}

}  // namespace

const char* formatName(PlanFormat format) {
    for (const FormatName& each : kFormats) {
        if (each.format == format) return each.name;
    }
    return "svg";
}

bool formatOfName(const std::string& path, PlanFormat& format) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find_first_of("/\\", dot) != std::string::npos) return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const FormatName& each : kFormats) {
        if (each.format != PlanFormat::Devices && extension == each.name) {
            format = each.format;
            return true;
        }
    }
    return false;
}

CommandLine readCommandLine(int argc, const char* const* argv, const std::string& version) {
    // An empty file name is a mistake, never standard output; CLI11 would
    // take it as a missing value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        const bool emptyNext =
            (argument == "-o" || argument == "--output") && i + 1 < argc && argv[i + 1][0] == '\0';
        if (emptyNext || argument == "--output=")
            return refused("-o needs a file name (- for standard output)");
        const bool emptySchedule =
            (argument == "--rooms" && i + 1 < argc && argv[i + 1][0] == '\0') || argument == "--rooms=";
        if (emptySchedule) return refused("--rooms needs a file name (- for standard input)");
        const bool emptyFloor =
            (argument == "--floor" && i + 1 < argc && argv[i + 1][0] == '\0') || argument == "--floor=";
        if (emptyFloor) return refused("--floor needs a file name (- for standard input)");
        const bool emptyCheck =
            (argument == "--check" && i + 1 < argc && argv[i + 1][0] == '\0') || argument == "--check=";
        if (emptyCheck) return refused("--check needs a file name (- for standard input)");
        const bool emptyKeep =
            (argument == "--keep" && i + 1 < argc && argv[i + 1][0] == '\0') || argument == "--keep=";
        if (emptyKeep) return refused("--keep needs a file name (- for standard input)");
    }

    CLI::App app{"Draws the sensor layout sensor-layout plans for a room, and measures what it covers.",
                 kProgram};
    RawOptions raw;
    app.add_option("--format", raw.format,
                   "svg (a picture, the default), csv (the sensors), json (everything), dxf (a CAD "
                   "drawing) or, for a floor, devices (its device schedule, CSV) or pdf (sheets to print); "
                   "without it, -o's extension (.svg .csv .json .dxf .pdf) chooses")
        ->check(CLI::IsMember({"svg", "csv", "json", "dxf", "devices", "pdf"}));
    app.add_option(
           "--layout", raw.layout,
           "report (the calculator's positions, the default), covering (the smallest grid that covers the "
           "floor) or fewest (sensors anywhere, as few as the search finds, covering the floor)")
        ->check(CLI::IsMember({"report", "covering", "fewest"}));
    app.add_option("--effort", raw.effort,
                   "how long the fewest layout searches, " + std::to_string(kLeastEffort) +
                       " (no search: the grid and rows only) to " + std::to_string(kMostEffort))
        ->check(CLI::Range(kLeastEffort, kMostEffort))
        ->capture_default_str();
    app.add_option("-o,--output", raw.output, "write to FILE instead of standard output (- for it)")
        ->type_name("FILE");
    app.add_option("--max-sensors", raw.maxSensors, "refuse layouts of more sensors than this")
        ->type_name("N")
        ->capture_default_str();
    app.add_option("--rooms", raw.schedule,
                   "plan every room of a CSV schedule (name,range,length,breadth; - for standard input) "
                   "and write the sensors each layout needs per room, as csv or json")
        ->type_name("FILE");
    app.add_option("--floor", raw.floor,
                   "plan every room of a floor plan: an ASCII DXF drawing (closed polylines on one layer are "
                   "rooms, those inside a room its columns), GeoJSON or an IMDF archive (- for standard "
                   "input); writes json or csv")
        ->type_name("FILE");
    app.add_option("--layer", raw.layers,
                   "a layer of the --floor drawing that holds the rooms (any case; may be given again; "
                   "Room-* names every layer it begins)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    app.add_option("--walls-layer", raw.wallsLayers,
                   "a layer of the --floor drawing whose lines, arcs and polylines are walls, the rooms "
                   "found as the faces they enclose where no closed outline is a room (any case; may be "
                   "given again; without it, the layers named as walls' are, A-WALL, Wand, MUR...)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    app.add_option("--door-width", raw.doorWidth,
                   "the widest gap between wall ends that is a door, closed when rooms are found from "
                   "walls, in the drawing's unit or with one (1.2m, the default)")
        ->type_name("D");
    app.add_option(
           "--background", raw.background,
           "draw a --floor DXF's own linework in grey behind the plan in its SVG and PDF: all (every layer), "
           "none (the default) or a layer's name (any case, a trailing * for every layer it begins; "
           "may be given again)")
        ->type_name("LAYER")
        ->allow_extra_args(false);
    app.add_flag("--dimensions", raw.dimensions,
                 "dimension each sensor of a --floor to its two walls in the SVG and PDF, as the device "
                 "schedule sets it out");
    app.add_option(
           "--overlaps", raw.overlaps,
           "refuse (the default: rooms of a --floor that lie over each other are refused, both named) "
           "or merge (each such pair is planned as one room, their union, with a note)")
        ->check(CLI::IsMember({"refuse", "merge"}))
        ->type_name("WHAT");
    app.add_option("--rooms-from", raw.roomsFrom,
                   "outlines (closed polylines are rooms, else the walls enclose them: the default) or "
                   "walls (the faces the walls enclose, even where closed outlines are drawn)")
        ->check(CLI::IsMember({"outlines", "walls"}))
        ->type_name("WHAT");
    app.add_option("--columns-layer", raw.columnsLayers,
                   "a layer of the --floor drawing whose closed outlines are columns of the rooms round "
                   "them (any case; may be given again)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    app.add_option("--names-layer", raw.namesLayers,
                   "a layer of the --floor drawing whose texts name the rooms they lie in (any case; may be "
                   "given again)")
        ->type_name("NAME")
        ->allow_extra_args(false);
    app.add_option("--level", raw.level,
                   "the level of a --floor GeoJSON indoor map to plan, as its rooms' level or IMDF level_id "
                   "gives it (0, -1, B1); all: each level as a floor of its own")
        ->type_name("L");
    app.add_option("--where", raw.where,
                   "plan only the --floor GeoJSON polygons whose property KEY is VALUE (indoor=room; may be "
                   "given again: keys all match, values of one key any)")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
    app.add_option("--units", raw.units,
                   "the unit of a --floor in a plane's coordinates whose file names none: m, cm, mm, ft or "
                   "in (GeoJSON is otherwise longitude and latitude)")
        ->check(CLI::IsMember({"m", "cm", "mm", "ft", "in"}))
        ->type_name("UNIT");
    app.add_option("--wall-clearance", raw.wallClearance,
                   "keep a --floor's sensors at least D from every wall and column, in the drawing's unit "
                   "or with one (500mm)")
        ->type_name("D");
    app.add_option("--blocked-by", raw.blockedBy,
                   "what blocks the sensors' view in a --floor or a schedule's outline rooms: walls,columns "
                   "(the default: a point is covered by a sensor in reach that sees it), walls (columns are "
                   "seen past) or none (in reach in a straight line)")
        // The choices are shown as they are typed: a set's own braces and
        // commas would run into the commas of walls,columns.
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                for (const char* rule : {"walls,columns", "columns,walls", "walls", "none"}) {
                    if (value == rule) return "";
                }
                return "walls,columns, walls or none, not " + quotedText(value, false);
            },
            "walls,columns|walls|none"))
        ->type_name("WHAT");
    app.add_option("--sheet", raw.sheet, "the sheet a --format pdf plan is printed on, landscape (A3)")
        ->check(CLI::IsMember({"A4", "A3", "A1"}, CLI::ignore_case))
        ->type_name("A4|A3|A1");
    app.add_option("--date", raw.date,
                   "the date in a --format pdf plan's title block, YYYY-MM-DD (the drawing file's); other "
                   "formats take it and write no date")
        ->type_name("DATE");
    // What an office's title block says of a sheet, beside the date.
    app.add_option(
           "--project", raw.project,
           "the project a --format pdf plan's title block names; other formats take it and write none")
        ->type_name("TEXT");
    app.add_option("--drawing-number", raw.drawingNumber,
                   "the drawing number in a --format pdf plan's title block (E-601, say)")
        ->type_name("TEXT");
    app.add_option("--revision", raw.revision, "the revision in a --format pdf plan's title block (C)")
        ->type_name("TEXT");
    app.add_option("--designer", raw.designer,
                   "who designed the layout, in a --format pdf plan's title block")
        ->type_name("TEXT");
    app.add_option("--label-prefix", raw.labelPrefix,
                   "what each sensor's label in a --floor's or a schedule's layout begins with, before its "
                   "number (S-, as in S-001)")
        ->type_name("TEXT");
    app.add_option("--check", raw.check,
                   "check the layout in FILE on the --floor instead of planning one: sensor-plan's csv, "
                   "json or dxf, or a dxf drawing's sensors (- for standard input); status 1 when it leaves "
                   "floor uncovered or a sensor stands where it may not")
        ->type_name("FILE");
    app.add_option(
           "--keep", raw.keep,
           "keep the sensors of the layout in FILE where they stand (as --check reads it) and add the "
           "fewest that cover the rest of the --floor, numbered on from the kept labels")
        ->type_name("FILE");
    app.add_option(
           "--avoid", raw.avoid,
           "keep the sensors a plan places at least --avoid-distance from each thing in FILE (lights, "
           "vents, sprinkler heads): a CSV of x,y, or a DXF's INSERTs, POINTs and CIRCLEs on "
           "--avoid-layer")
        ->type_name("FILE");
    app.add_option("--avoid-layer", raw.avoidLayer,
                   "the layer of an --avoid DXF whose INSERTs, POINTs and CIRCLEs (their centres) are to be "
                   "kept from (any case)")
        ->type_name("NAME");
    app.add_option("--avoid-distance", raw.avoidDistance,
                   "how far sensors keep from each --avoid thing, in the drawing's unit or with one (0.5m)")
        ->type_name("D");
    app.add_option(
           "--sensors-layer", raw.sensorsLayer,
           "the layer of a --check or --keep DXF whose INSERTs, POINTs and CIRCLEs are the sensors (any "
           "case; without it, the INSERTs of the block SENSOR)")
        ->type_name("NAME");
    app.add_option(
           "--radius", raw.radius,
           "the reach of a sensor, half of RANGE, given instead of it (a floor's with its unit: 7.5m)")
        ->type_name("R");
    app.add_option("--rule", raw.rule,
                   "the design rule a --floor's sensors are laid out to, which sets their reach "
                   "(bs5839-1:smoke; --list-rules lists them)")
        ->type_name("NAME");
    app.add_flag("--list-rules", raw.listRules,
                 "list the design rules --rule knows, with their sources, and exit");
    app.add_option("RANGE", raw.numbers[0], "the diameter a sensor covers");
    app.add_option("LENGTH", raw.numbers[1], "the room's length, in the same unit");
    app.add_option("BREADTH", raw.numbers[2], "the room's breadth, in the same unit");
    app.set_version_flag("--version", std::string(kProgram) + " " + version);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {CommandAction::Help, {}, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {CommandAction::Version, {}, app.version() + "\n"};
    } catch (const CLI::ParseError& error) {
        // The parser's messages hold what was typed as it was typed.
        return refused(escapedText(error.what()));
    }

    if (raw.listRules) return {CommandAction::Help, {}, designRulesText()};
    if (std::string problem = conflicts(app, raw); !problem.empty()) return refused(std::move(problem));
    // A rule is its reach given.
    const DesignRule* rule = raw.rule.empty() || isConeRule(raw.rule) ? nullptr : designRule(raw.rule);
    if (rule != nullptr) raw.radius = std::string(rule->reach);
    const bool cone = !raw.rule.empty() && isConeRule(raw.rule);
    if (cone) raw.radius = coneReach(raw.rule).radius;
    CommandLine command;
    command.action = CommandAction::Run;
    PlanRequest& request = command.request;
    request.output = raw.output;
    request.schedule = raw.schedule;
    request.scheduleSensors = !raw.schedule.empty() && !raw.layout.empty();
    request.floor = raw.floor;
    request.check = raw.check;
    request.keep = raw.keep;
    request.avoid = raw.avoid;
    request.avoidLayer = raw.avoidLayer;
    request.sensorsLayer = raw.sensorsLayer;
    request.layers = raw.layers;
    request.wallsLayers = raw.wallsLayers;
    request.roomsFromWalls = raw.roomsFrom == "walls";
    request.mergeOverlaps = raw.overlaps == "merge";
    request.dimensions = raw.dimensions;
    for (const std::string& layer : raw.background) {
        if (layer != "none") request.background.push_back(layer);
    }
    request.units = raw.units;
    request.columnsLayers = raw.columnsLayers;
    request.namesLayers = raw.namesLayers;
    request.level = raw.level;
    for (const std::string& each : raw.where) {
        const std::size_t equals = each.find('=');
        request.where.emplace_back(each.substr(0, equals), each.substr(equals + 1));
    }
    if (firstInvalidUtf8(raw.labelPrefix) != std::string::npos)
        return refused("--label-prefix must be UTF-8 text");
    request.labelPrefix = raw.labelPrefix;
    request.sight = raw.blockedBy == "walls"  ? SightRule::Walls
                    : raw.blockedBy == "none" ? SightRule::None
                                              : SightRule::WallsAndColumns;
    if (std::string problem = chooseFormat(raw, request); !problem.empty())
        return refused(std::move(problem));
    if (app.get_option("--sheet")->count() > 0 && request.format != PlanFormat::Pdf)
        return refused("--sheet lays out a --format pdf plan: give --format pdf or -o FILE.pdf");
    // Levels drawn in one DXF would lie over each other, where each is a
    // drawing of its own.
    if (raw.level == kEveryLevel && request.format == PlanFormat::Dxf)
        return refused(
            "--level all plans each level as a floor of its own, and a DXF holds one floor: plan "
            "a level at a time with --level");
    // --date is taken with every format, so that one list of options can
    // write each of a plan's files; only the sheets print it.
    if (app.get_option("--date")->count() > 0 && !isDate(raw.date))
        return refused("--date " + quotedStart(raw.date, kQuotedArgumentChars) +
                       " is not a date: give it as YYYY-MM-DD (2027-01-02)");
    request.sheet = raw.sheet;
    for (char& c : request.sheet) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    request.date = raw.date;
    for (const auto& [given, field, name] :
         {std::tuple{&raw.project, &request.project, "--project"},
          std::tuple{&raw.drawingNumber, &request.drawingNumber, "--drawing-number"},
          std::tuple{&raw.revision, &request.revision, "--revision"},
          std::tuple{&raw.designer, &request.designer, "--designer"}}) {
        if (firstInvalidUtf8(*given) != std::string::npos)
            return refused(std::string(name) + " must be UTF-8 text");
        *field = *given;
    }
    PlanInput& input = request.input;
    input.layout = raw.layout == "covering" ? PlanLayout::Covering
                   : raw.layout == "fewest" ? PlanLayout::Fewest
                                            : PlanLayout::Report;
    // A floor's rooms have no calculator's grid: the fewest layout is theirs.
    if (!raw.floor.empty() && raw.layout.empty()) input.layout = PlanLayout::Fewest;
    input.effort = raw.effort;
    // A search costs up to a second a room: a schedule keeps to the grid
    // and rows unless asked to search.
    if (!raw.schedule.empty() && app.get_option("--effort")->count() == 0) input.effort = kLeastEffort;
    if (std::string problem = readLimit(raw.maxSensors, input.maxSensors); !problem.empty()) {
        return refused(std::move(problem));
    }
    if (!raw.schedule.empty()) return command;
    const char* const names[3] = {"RANGE", "LENGTH", "BREADTH"};
    float* const values[3] = {&input.range, &input.length, &input.breadth};
    // Twice the reach is the range, exactly in a float while it is finite.
    const auto doubled = [&](float reach) -> std::string {
        input.range = 2 * reach;
        if (!std::isfinite(input.range))
            return "--radius " + quotedText(raw.radius, false) +
                   " is too large: twice it, the range, is beyond what a float holds";
        return "";
    };
    const bool radius = app.get_option("--radius")->count() > 0 || rule != nullptr || cone;
    if (rule != nullptr) {
        request.ruleName = std::string(rule->name);
        request.rule = std::string(rule->shown);
    }
    if (cone) {
        request.ruleName = "cone:" + raw.rule.substr(5);
        request.rule = coneReach(raw.rule).shown;
    }
    if (!raw.floor.empty()) {
        float reach = 0;
        if (std::string problem =
                radius ? readFloorLength(raw.radius, "--radius", reach, request.rangeUnit)
                       : readFloorLength(raw.numbers[0], "RANGE", input.range, request.rangeUnit);
            !problem.empty()) {
            return refused(std::move(problem));
        }
        if (radius) {
            if (std::string problem = doubled(reach); !problem.empty()) return refused(std::move(problem));
        }
        if (app.get_option("--wall-clearance")->count() > 0) {
            if (std::string problem = readFloorLength(raw.wallClearance, "--wall-clearance",
                                                      request.wallClearance, request.clearanceUnit);
                !problem.empty()) {
                return refused(std::move(problem));
            }
        }
        if (app.get_option("--door-width")->count() > 0) {
            if (std::string problem =
                    readFloorLength(raw.doorWidth, "--door-width", request.doorWidth, request.doorUnit);
                !problem.empty()) {
                return refused(std::move(problem));
            }
        }
        if (app.get_option("--avoid-distance")->count() > 0) {
            if (std::string problem = readFloorLength(raw.avoidDistance, "--avoid-distance",
                                                      request.avoidDistance, request.avoidUnit);
                !problem.empty()) {
                return refused(std::move(problem));
            }
        }
        return command;
    }
    // With the reach given, the numbers typed are LENGTH and BREADTH.
    const int first = radius ? 1 : 0;
    if (radius) {
        float reach = 0;
        if (std::string problem = readPlanNumber(raw.radius, "--radius", reach); !problem.empty())
            return refused(std::move(problem));
        if (std::string problem = doubled(reach); !problem.empty()) return refused(std::move(problem));
    }
    for (int i = first; i < 3; ++i) {
        if (std::string problem = readPlanNumber(raw.numbers[i - first], names[i], *values[i]);
            !problem.empty()) {
            return refused(std::move(problem));
        }
    }
    return command;
}

}  // namespace sensor_layout
