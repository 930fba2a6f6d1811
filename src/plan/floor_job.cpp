#include "floor_job.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "clearance_messages.h"
#include "drawing_background.h"
#include "drawing_floors.h"
#include "drawing_units.h"
#include "dxf_reader.h"
#include "dxf_writer.h"
#include "floor_clearance.h"
#include "floor_coverage.h"
#include "floor_layout.h"
#include "floor_overlap.h"
#include "floor_union.h"
#include "floor_validation.h"
#include "floor_writer.h"
#include "geographic_plane.h"
#if SENSOR_LAYOUT_PDF
#include "floor_pdf.h"
#endif
#include "geojson_floors.h"
#include "imdf_archive.h"
#include "level_sheets.h"
#include "plan_text.h"
#include "portable_trig.h"
#include "quoted_text.h"
#include "run_messages.h"
#include "whole_file.h"
#include "zip_archive.h"

namespace sensor_layout {
namespace {

// $INSUNITS' code for the metre.
constexpr int kMetreUnits = 6;

// The job, refused: `problem` is made before the job is moved, and may be
// made from it.
FloorJob refused(FloorJob& job, std::string problem, bool usage) {
    job.problem = std::move(problem);
    job.usage = usage;
    return std::move(job);
}

// The outline as a sequence that does not depend on where the drawing
// starts it or which way round: from its least corner, counter-clockwise.
std::vector<Point> canonicalRing(const Polygon& ring) {
    std::vector<Point> corners = withoutRepeats(ring);
    if (corners.size() < 3) return corners;
    if (signedArea(corners) < 0) std::reverse(corners.begin(), corners.end());
    std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end(), byXThenY), corners.end());
    return corners;
}

struct RingOrder {
    bool operator()(const std::vector<Point>& a, const std::vector<Point>& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byXThenY);
    }
};

// The first room drawn again over another (the same outline and columns,
// as a polyline copied in place or a hatch with its loop twice leaves it),
// as the two rooms' places, or none.
std::optional<std::pair<std::size_t, std::size_t>> roomDrawnTwice(const std::vector<DrawingRoom>& rooms) {
    std::map<std::vector<Point>, std::size_t, RingOrder> seen;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        std::vector<Point> key = canonicalRing(rooms[i].floor.outline);
        std::vector<std::vector<Point>> columns;
        for (const Polygon& column : rooms[i].floor.columns) columns.push_back(canonicalRing(column));
        std::sort(columns.begin(), columns.end(), RingOrder());
        // The columns follow the outline, each after a corner no ring has.
        for (const std::vector<Point>& column : columns) {
            key.push_back({std::numeric_limits<double>::infinity(), 0.0});
            key.insert(key.end(), column.begin(), column.end());
        }
        const auto [at, added] = seen.emplace(std::move(key), i);
        if (!added) return std::pair{at->second, i};
    }
    return std::nullopt;
}

// The rooms of a floor plan are from a square metre (a cupboard) to a
// square kilometre (a hall beyond any building's): outside that, the unit
// the drawing is read in is likely not the one it is drawn in.
constexpr double kSmallestLikelyRoom = 1.0;
constexpr double kLargestLikelyRoom = 1e6;

// A note naming the unit a drawing looks drawn in, when its largest room is
// no room's size in the unit it is read in; "" when it is, or no unit fits.
std::string implausibleUnitNote(const DrawingFloors& floors, const std::string& where) {
    const double metres = metresPerUnit(floors.units);
    if (metres == 0.0 || floors.rooms.empty()) return "";
    double largest = 0.0;
    for (const DrawingRoom& room : floors.rooms)
        largest = std::max(largest, std::fabs(signedArea(room.floor.outline)));
    const auto likely = [](double squareMetres) {
        return squareMetres >= kSmallestLikelyRoom && squareMetres <= kLargestLikelyRoom;
    };
    if (likely(largest * metres * metres)) return "";
    for (const int units : {6, 4, 5, 2, 1}) {  // m, mm, cm, ft, in
        const double each = metresPerUnit(units);
        if (!likely(largest * each * each)) continue;
        return "the largest room of the floor " + where + " is " +
               shortestDoubleText(largest * metres * metres) + " m\xc2\xb2 in " + unitName(floors.units) +
               ", as the drawing is read: it looks drawn in " + unitName(units) +
               "; if it is, give --units " + unitName(units);
    }
    return "";
}

// Rooms over each other, or drawn twice, each pair planned as one: their
// union, under the first one's name, with a note. "" when all are merged,
// else why a pair cannot be (their union is not one piece).
std::string mergedOverlaps(DrawingFloors& floors, std::vector<std::string>& notes) {
    std::vector<DrawingRoom>& rooms = floors.rooms;
    // Each merge takes a room away, so this ends.
    while (true) {
        std::optional<std::pair<std::size_t, std::size_t>> pair = roomDrawnTwice(rooms);
        const bool twice = pair.has_value();
        if (!pair) {
            std::vector<const Floor*> standing;
            standing.reserve(rooms.size());
            for (const DrawingRoom& room : rooms)
                standing.push_back(room.ground.outline.empty() ? &room.floor : &room.ground);
            pair = firstOverlap(standing);
        }
        if (!pair) return "";
        DrawingRoom& first = rooms[pair->first];
        const DrawingRoom& second = rooms[pair->second];
        const std::string both = "the rooms " + quotedText(first.name, false) + " (" + first.where +
                                 ") and " + quotedText(second.name, false) + " (" + second.where + ")";
        if (twice) {
            notes.push_back(both + " are the same outline drawn twice: planned once, as " +
                            quotedText(first.name, false));
        } else {
            const std::optional<Floor> joined = floorUnion(first.floor, second.floor);
            if (!joined)
                return both + " lie over each other, and their union is not one room: remove one of them";
            if (!first.ground.outline.empty() || !second.ground.outline.empty()) {
                const std::optional<Floor> ground =
                    floorUnion(first.ground.outline.empty() ? first.floor : first.ground,
                               second.ground.outline.empty() ? second.floor : second.ground);
                if (!ground)
                    return both + " lie over each other, and their union is not one room: remove one of them";
                first.ground = *ground;
            }
            first.floor = *joined;
            if (floors.geographic) {
                first.drawn = first.floor;
                for (Point& p : first.drawn.outline) p = toLonLat(*floors.geographic, p);
                for (Polygon& column : first.drawn.columns) {
                    for (Point& p : column) p = toLonLat(*floors.geographic, p);
                }
            }
            for (const std::string& level : second.levels) {
                if (std::find(first.levels.begin(), first.levels.end(), level) == first.levels.end())
                    first.levels.push_back(level);
            }
            notes.push_back(both + " lie over each other: planned as one room, their union, named " +
                            quotedText(first.name, false));
        }
        rooms.erase(rooms.begin() + static_cast<std::ptrdiff_t>(pair->second));
    }
}

// The rooms of a floor apart: rooms over each other or drawn twice are
// refused, or with `merge` planned as one (with a note); "" or why not.
std::string roomsApart(DrawingFloors& floors, bool merge, std::vector<std::string>& notes) {
    if (merge) {
        if (std::string problem = mergedOverlaps(floors, notes); !problem.empty()) return problem;
    }
    // Two rooms of the floor, the second `how` the first, and `why`.
    const auto overEachOther = [&](std::pair<std::size_t, std::size_t> pair, const char* how,
                                   const char* why) {
        const DrawingRoom& first = floors.rooms[pair.first];
        const DrawingRoom& second = floors.rooms[pair.second];
        return "the room " + quotedText(second.name, false) + " (" + second.where + ") " + how +
               " the room " + quotedText(first.name, false) + " (" + first.where + ")" + why +
               (first.level.empty() ? std::string() : " on the level " + first.level) +
               ": remove one of them";
    };
    // Planned twice, a room would be counted twice: twice the sensors bought.
    if (const auto twice = roomDrawnTwice(floors.rooms))
        return overEachOther(*twice, "is drawn over", ", the same outline twice");
    // Rooms over each other would get their shared floor's sensors twice:
    // a building's footprint for each level, or two levels in one file.
    // Walls drawn as arcs are compared as they stand within the arcs, so
    // that two rooms either side of one do not meet beyond it.
    std::vector<const Floor*> standing;
    standing.reserve(floors.rooms.size());
    for (const DrawingRoom& room : floors.rooms)
        standing.push_back(room.ground.outline.empty() ? &room.floor : &room.ground);
    if (const auto over = firstOverlap(standing)) return overEachOther(*over, "lies over", "");
    return "";
}

// roomsApart for each level of a map planned a level a floor, whose levels
// lie over each other as a building's do (a floor of one level, or of
// none, is one run); the rooms stay in their order.
std::string levelsApart(DrawingFloors& floors, bool merge, std::vector<std::string>& notes) {
    std::vector<DrawingRoom> apart;
    for (std::size_t first = 0; first < floors.rooms.size();) {
        std::size_t end = first;
        while (end < floors.rooms.size() && floors.rooms[end].level == floors.rooms[first].level) ++end;
        DrawingFloors level;
        level.geographic = floors.geographic;
        level.units = floors.units;
        level.rooms.assign(std::make_move_iterator(floors.rooms.begin() + static_cast<std::ptrdiff_t>(first)),
                           std::make_move_iterator(floors.rooms.begin() + static_cast<std::ptrdiff_t>(end)));
        if (std::string problem = roomsApart(level, merge, notes); !problem.empty()) return problem;
        apart.insert(apart.end(), std::make_move_iterator(level.rooms.begin()),
                     std::make_move_iterator(level.rooms.end()));
        first = end;
    }
    floors.rooms = std::move(apart);
    return "";
}

}  // namespace

FloorJob readFloorDrawing(const PlanRequest& request, const std::string& text, const std::string& where,
                          const std::vector<ImdfLevel>& imdfLevels) {
    FloorJob job;
    DrawingFloors& floors = job.floors;
    // An IMDF archive is its units' GeoJSON with the venue's levels.
    ImdfArchive archive;
    const bool archived = looksLikeZip(text);
    if (archived) {
        archive = readImdfArchive(text, kLargestFloorFile);
        if (!archive.problem.empty())
            return refused(job, "cannot read the floor " + where + ": " + archive.problem, false);
        job.notes = std::move(archive.notes);
    }
    if (archived || looksLikeJson(text)) {
        for (const auto& [given, option] : {std::pair{!request.layers.empty(), "--layer"},
                                            std::pair{!request.wallsLayers.empty(), "--walls-layer"},
                                            std::pair{!request.background.empty(), "--background"},
                                            std::pair{!request.columnsLayers.empty(), "--columns-layer"},
                                            std::pair{!request.namesLayers.empty(), "--names-layer"}}) {
            if (given) {
                return refused(job,
                               std::string(option) + " names a drawing's layer, and the GeoJSON floor " +
                                   where + " has none",
                               true);
            }
        }
        floors = readGeoJsonFloors(archived ? archive.units : text,
                                   {unitOfName(request.units), request.level, request.where,
                                    archived ? archive.levels : imdfLevels});
    } else {
        for (const auto& [given, option] :
             {std::pair{!request.level.empty(), "--level"}, std::pair{!request.where.empty(), "--where"}}) {
            if (given) {
                return refused(job,
                               std::string(option) +
                                   " chooses from a GeoJSON indoor map's features, and the floor " + where +
                                   " is a DXF drawing: name its rooms' layer with --layer",
                               true);
            }
        }
        const DxfDrawing drawing = readDxf(text);
        if (!drawing.problem.empty())
            return refused(job, "cannot read the floor " + where + ": " + drawing.problem, false);
        // The user's unit wins over the header's: drawings are often saved
        // with a template's $INSUNITS and drawn in another unit.
        const int given = unitOfName(request.units);
        DxfDrawing read = drawing;
        if (given != 0 && drawing.units != 0 && given != drawing.units) {
            const std::string own = unitName(drawing.units);
            job.notes.push_back(
                "the floor " + where + "'s header says it is drawn in " +
                (own.empty() ? "the unit its $INSUNITS " + std::to_string(drawing.units) + " names" : own) +
                "; planned in " + request.units + " as --units says");
            read.units = given;
        }
        DrawingLayers layers{
            request.layers,        request.columnsLayers, request.namesLayers, request.wallsLayers, 0.0,
            request.roomsFromWalls};
        if (request.doorWidth > 0) {
            layers.doorWidth = static_cast<double>(request.doorWidth);
            if (!request.doorUnit.empty()) {
                const double drawn = metresPerUnit(read.units != 0 ? read.units : given);
                if (drawn == 0.0) {
                    return refused(
                        job,
                        "--door-width is in " + request.doorUnit + ", and the floor " + where +
                            " names no unit it could be turned into: give it in the drawing's unit, "
                            "without one, or name the drawing's unit with --units",
                        true);
                }
                layers.doorWidth *= metresPerUnit(unitOfName(request.doorUnit)) / drawn;
            }
        }
        floors = floorsOfDrawing(read, layers);
        if (floors.units == 0) floors.units = given;
        if (floors.problem.empty()) {
            if (std::string note = implausibleUnitNote(floors, where); !note.empty())
                job.notes.push_back(std::move(note));
        }
        if (floors.problem.empty() && !request.background.empty()) {
            DrawingBackground behind = drawingBackground(drawing, request.background);
            if (behind.paths.empty()) {
                job.notes.push_back("--background: the floor " + where +
                                    " draws no lines, arcs or polylines on the layers asked for");
            }
            if (behind.left > 0) {
                job.notes.push_back("--background: " + std::to_string(behind.left) +
                                    " straight pieces of the drawing past " +
                                    std::to_string(kMostBackgroundPieces) + " are not drawn behind the plan");
            }
            floors.background = std::move(behind.paths);
            floors.backgroundTexts = std::move(behind.texts);
        }
    }
    if (!floors.problem.empty()) return refused(job, "the floor " + where + ": " + floors.problem, false);
    if (std::string problem = levelsApart(floors, request.mergeOverlaps, job.notes); !problem.empty())
        return refused(job, "the floor " + where + ": " + std::move(problem), false);
    job.notes.insert(job.notes.end(), floors.notes.begin(), floors.notes.end());
    if (request.format == PlanFormat::Dxf) {
        for (const DrawingRoom& room : floors.rooms) {
            if (!dxfTextLoses(room.name)) continue;
            job.notes.push_back("the name " + quotedText(room.name, false) +
                                " holds characters beyond U+FFFF, which a DXF text cannot hold: they are "
                                "written as ?");
        }
    }
    return job;
}

void sizeFloorJob(const PlanRequest& request, FloorJob& job, const std::string& where) {
    const DrawingFloors& floors = job.floors;
    job.input = request.input;
    job.clearance = request.wallClearance;
    job.floors.rule = request.rule;
    // RANGE and the clearance may carry units: each into the drawing's.
    const auto converted = [&](const char* name, const std::string& unit, float& value) {
        if (unit.empty()) return std::string();
        const double drawing = metresPerUnit(floors.units);
        if (drawing == 0.0) {
            return std::string(name) + " is in " + unit + ", and the floor " + where +
                   " names no unit it could be turned into: give " + name +
                   " in the drawing's unit, without one, or name the drawing's unit with --units";
        }
        value = static_cast<float>(static_cast<double>(value) * metresPerUnit(unitOfName(unit)) / drawing);
        if (!(value > 0.0f) || std::isinf(value)) {
            return std::string(name) + " in the drawing's unit (" + unitName(floors.units) +
                   ") is beyond what a 32-bit float holds";
        }
        return std::string();
    };
    job.avoidDistance = request.avoidDistance;
    for (std::string problem : {converted("RANGE", request.rangeUnit, job.input.range),
                                converted("--wall-clearance", request.clearanceUnit, job.clearance),
                                converted("--avoid-distance", request.avoidUnit, job.avoidDistance)}) {
        if (!problem.empty()) {
            job.problem = std::move(problem);
            job.usage = true;
            return;
        }
    }
    // A bare number is in the drawing's unit: say so when that is not the
    // metre, which a user may have meant.
    const std::string unit = unitName(floors.units);
    job.bareRange = request.rangeUnit.empty() && !unit.empty() && floors.units != kMetreUnits;
    if (job.bareRange) {
        job.notes.push_back("RANGE " + shortestText(job.input.range) + " is taken in the drawing's unit, " +
                            shortestText(job.input.range) + " " + unit);
    }
    if (request.clearanceUnit.empty() && job.clearance > 0 && !unit.empty() && floors.units != kMetreUnits) {
        job.notes.push_back("--wall-clearance " + shortestText(job.clearance) +
                            " is taken in the drawing's unit, " + shortestText(job.clearance) + " " + unit);
    }
}

FloorJob readFloorJob(const PlanRequest& request, const std::string& text, const std::string& where,
                      const std::vector<ImdfLevel>& imdfLevels) {
    FloorJob job = readFloorDrawing(request, text, where, imdfLevels);
    if (job.problem.empty()) sizeFloorJob(request, job, where);
    return job;
}

const Floor* standingGround(const FloorJob& job, const DrawingRoom& room, Floor& avoiding) {
    // Things to avoid narrow where the sensors may stand.
    if (!job.avoided.empty()) {
        avoiding = avoidingGround(job, room);
        return &avoiding;
    }
    return room.ground.outline.empty() ? nullptr : &room.ground;
}

Floor avoidingGround(const FloorJob& job, const DrawingRoom& room) {
    Floor ground = room.ground.outline.empty() ? room.floor : room.ground;
    const double distance = static_cast<double>(job.avoidDistance);
    if (job.avoided.empty() || !(distance > 0)) return ground;
    constexpr int kSides = 16;
    // Sides a hair beyond the distance, so that a sensor placed on one
    // keeps it after rounding.
    constexpr double kMargin = 1e-7;
    const double corner = distance * (1 + kMargin) / portable::cos(std::numbers::pi / kSides);
    Box near = boxOf(ground.outline);
    near.left -= distance;
    near.bottom -= distance;
    near.right += distance;
    near.top += distance;
    for (const Point thing : job.avoided) {
        if (thing.x < near.left || thing.x > near.right || thing.y < near.bottom || thing.y > near.top)
            continue;
        Polygon hole;
        for (int k = 0; k < kSides; ++k) {
            const double angle = 2 * std::numbers::pi * (k + 0.5) / kSides;
            hole.push_back(
                {thing.x + corner * portable::cos(angle), thing.y + corner * portable::sin(angle)});
        }
        ground.columns.push_back(std::move(hole));
    }
    return ground;
}

RoomOutcome planJobRoom(const FloorJob& job, const PlanRequest& request, std::size_t room,
                        const FloorSearching& searching) {
    const DrawingFloors& floors = job.floors;
    const DrawingRoom& drawn = floors.rooms[room];
    const double radius = static_cast<double>(job.input.range) / 2;
    RoomOutcome outcome;
    Floor avoiding;
    const Floor* ground = standingGround(job, drawn, avoiding);
    outcome.layout = planFloor(drawn.floor, radius, job.input.layout, job.input.effort, job.input.maxSensors,
                               static_cast<double>(job.clearance), ground, request.sight, searching);
    const FloorLayout& planned = outcome.layout;
    if (planned.shortfall == FloorShortfall::None) return outcome;
    const std::string which = quotedText(drawn.name, false) + " (" + drawn.where + ")";
    const std::string unit = unitName(floors.units);
    if (planned.shortfall == FloorShortfall::TooMany) {
        outcome.status = kUsageError;
        outcome.problem =
            "no plan for the room " + which + ": covering it needs more than the " +
            std::to_string(job.input.maxSensors) + " sensors --max-sensors allows" +
            (job.bareRange && metresPerUnit(floors.units) < 1.0
                 ? "; RANGE " + shortestText(request.input.range) + " is " + shortestText(job.input.range) +
                       " " + unit + " in this drawing: for metres, write " +
                       shortestText(request.input.range) + "m"
                 : std::string());
        return outcome;
    }
    // Not a usage error: the room itself cannot be covered so. The point is
    // told as the file gives points.
    FloorLayout told = planned;
    if (floors.geographic) told.outOfReach = toLonLat(*floors.geographic, told.outOfReach);
    const std::optional<double> most =
        planned.shortfall == FloorShortfall::OutOfReach
            ? largestClearance(drawn.ground.outline.empty() ? drawn.floor : drawn.ground,
                               static_cast<double>(job.clearance))
            : std::nullopt;
    outcome.status = kOutputError;
    outcome.problem = clearanceShortfall(which, told, job.clearance, radius, floors.units, most);
    return outcome;
}

bool writeFloorJob(OutputBuffer& out, const FloorJob& job, const std::vector<FloorLayout>& layouts,
                   const PlanRequest& request, const SheetNaming& naming, bool toTerminal,
                   std::string* problem, std::vector<std::string>* notes) {
    const DrawingFloors& floors = job.floors;
    const PlanInput& input = job.input;
    std::size_t sensors = 0;
    for (const FloorLayout& each : layouts) sensors += each.sensors.size();
    // Labels that found no place clear of the others, said.
    const auto crowdedNote = [&](std::size_t crowded, const std::string& where, const std::string& remedy) {
        if (crowded == 0 || notes == nullptr) return;
        notes->push_back(std::to_string(crowded) + " of the " + std::to_string(sensors) +
                         " sensors' labels found no place clear of the others " + where +
                         ", where the sensors crowd: they overlap" + remedy);
    };
    if (request.format == PlanFormat::Svg) {
        std::size_t crowded = 0;
        writeFloorSvg(out, floors, layouts, input.range, input.layout, job.clearance, request.labelPrefix,
                      request.dimensions, &crowded);
        crowdedNote(crowded, "in the picture", "");
        return true;
    }
    if (request.format == PlanFormat::Dxf) {
        writeFloorDxf(out, floors, layouts, input.range, input.layout, job.clearance, request.labelPrefix);
        out.flush();
        return true;
    }
#if SENSOR_LAYOUT_PDF
    if (request.format == PlanFormat::Pdf) {
        PdfSheet sheet;
        sheet.sheet = request.sheet == "A4" ? Sheet::A4 : request.sheet == "A1" ? Sheet::A1 : Sheet::A3;
        sheet.title = naming.title;
        sheet.date = naming.date;
        sheet.project = request.project;
        sheet.drawingNumber = request.drawingNumber;
        sheet.revision = request.revision;
        sheet.designer = request.designer;
        sheet.dimensions = request.dimensions;
        std::size_t crowded = 0;
        std::string failed = writeFloorPdf(out, floors, layouts, input.range, input.layout, job.clearance,
                                           sheet, request.labelPrefix, &crowded);
        out.flush();
        crowdedNote(crowded,
                    "on the " + (request.sheet.empty() ? std::string("A3") : request.sheet) + " sheet",
                    sheet.sheet == Sheet::A1 ? "" : "; a larger sheet (--sheet A1) has room for more");
        if (failed.empty()) return true;
        if (problem != nullptr) *problem = "the PDF of the floor was not written: " + std::move(failed);
        return false;
    }
#else
    static_cast<void>(naming);
    static_cast<void>(problem);
#endif
    FloorWriter writer(
        out, request.format, floors.units, input.range, input.layout, job.clearance,
        floors.geographic ? &*floors.geographic : nullptr, toTerminal, request.sight, request.labelPrefix,
        std::any_of(layouts.begin(), layouts.end(), [](const FloorLayout& each) { return each.checked; }),
        std::any_of(floors.rooms.begin(), floors.rooms.end(),
                    [](const DrawingRoom& each) { return !each.ref.empty(); }),
        plannedByLevel(floors), request.ruleName);
    for (std::size_t i = 0; i < floors.rooms.size() && out.good(); ++i)
        writer.room(floors.rooms[i], layouts[i]);
    writer.finish();
    return true;
}

}  // namespace sensor_layout
