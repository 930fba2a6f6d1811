#include "run_floor.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "clearance_messages.h"
#include "drawing_floors.h"
#include "drawing_units.h"
#include "dxf_reader.h"
#include "dxf_writer.h"
#include "floor_clearance.h"
#include "floor_layout.h"
#include "floor_writer.h"
#if SENSOR_LAYOUT_PDF
#include "floor_pdf.h"
#endif
#include "geojson_floors.h"
#include "plan_output.h"
#include "plan_text.h"
#include "platform.h"
#include "quoted_text.h"
#include "run_messages.h"
#include "terminal_progress.h"
#include "whole_file.h"

namespace sensor_layout {
namespace {

// $INSUNITS' code for the metre.
constexpr int kMetreUnits = 6;

}  // namespace

int runFloor(const PlanRequest& request) {
    const std::string& path = request.floor;
    const std::string where = path == "-" ? "on standard input" : quotedPath(path);
    if (path != "-" && !request.toStandardOutput() && platform::sameFile(path, request.output)) {
        return usageError("-o " + quotedPath(request.output) + " is the floor " + where +
                          " itself, which the plan would replace: write the plan to another file");
    }
    std::string text;
    if (const std::string problem = readWhole(path, text); !problem.empty())
        return fail(kUsageError, problem);
    DrawingFloors floors;
    if (looksLikeJson(text)) {
        for (const auto& [given, option] : {std::pair{!request.layer.empty(), "--layer"},
                                            std::pair{!request.columnsLayers.empty(), "--columns-layer"},
                                            std::pair{!request.namesLayers.empty(), "--names-layer"}}) {
            if (given) {
                return usageError(std::string(option) + " names a drawing's layer, and the GeoJSON floor " +
                                  where + " has none");
            }
        }
        floors = readGeoJsonFloors(text, unitOfName(request.units));
    } else {
        const DxfDrawing drawing = readDxf(text);
        if (!drawing.problem.empty())
            return fail(kUsageError, "cannot read the floor " + where + ": " + drawing.problem);
        const int given = unitOfName(request.units);
        if (given != 0 && drawing.units != 0 && given != drawing.units) {
            const std::string own = unitName(drawing.units);
            return usageError(
                "the floor " + where + " is drawn in " +
                (own.empty() ? "the unit its $INSUNITS " + std::to_string(drawing.units) + " names" : own) +
                "; --units " + request.units + " disagrees: leave it out");
        }
        floors = floorsOfDrawing(drawing, {request.layer, request.columnsLayers, request.namesLayers});
        if (floors.units == 0) floors.units = given;
    }
    text.clear();
    if (!floors.problem.empty()) return fail(kUsageError, "the floor " + where + ": " + floors.problem);
    // What was left out, or may belong to the rooms, before any planning.
    for (const std::string& note : floors.notes) std::cerr << kProgram << ": note: " << note << "\n";
    if (request.format == PlanFormat::Dxf) {
        for (const DrawingRoom& room : floors.rooms) {
            if (!dxfTextLoses(room.name)) continue;
            std::cerr
                << kProgram << ": note: the name " << quotedText(room.name, false)
                << " holds characters beyond U+FFFF, which a DXF text cannot hold: they are written as ?\n";
        }
    }
    PlanInput input = request.input;
    float clearance = request.wallClearance;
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
    for (const std::string& problem : {converted("RANGE", request.rangeUnit, input.range),
                                       converted("--wall-clearance", request.clearanceUnit, clearance)}) {
        if (!problem.empty()) return usageError(problem);
    }
    // A bare number is in the drawing's unit: say so when that is not the
    // metre, which a user may have meant.
    const std::string unit = unitName(floors.units);
    const bool bareRange = request.rangeUnit.empty() && !unit.empty() && floors.units != kMetreUnits;
    if (bareRange) {
        std::cerr << kProgram << ": note: RANGE " << shortestText(input.range)
                  << " is taken in the drawing's unit, " << shortestText(input.range) << " " << unit << "\n";
    }
    if (request.clearanceUnit.empty() && clearance > 0 && !unit.empty() && floors.units != kMetreUnits) {
        std::cerr << kProgram << ": note: --wall-clearance " << shortestText(clearance)
                  << " is taken in the drawing's unit, " << shortestText(clearance) << " " << unit << "\n";
    }
    const double radius = static_cast<double>(input.range) / 2;
    std::vector<FloorLayout> layouts;
    return writeOutput(request.output, [&](Writer& write) {
        std::unique_ptr<RoomsOnTerminal> shown = roomsOnTerminal();
        for (const DrawingRoom& room : floors.rooms) {
            if (shown) shown->planning(layouts.size() + 1, floors.rooms.size(), room.name);
            layouts.push_back(planFloor(room.floor, radius, input.layout, input.effort, input.maxSensors,
                                        static_cast<double>(clearance),
                                        room.ground.outline.empty() ? nullptr : &room.ground, request.sight));
            const FloorLayout& planned = layouts.back();
            if (planned.shortfall == FloorShortfall::None) continue;
            shown.reset();  // the line goes before the message
            const std::string which = quotedText(room.name, false) + " (" + room.where + ")";
            if (planned.shortfall == FloorShortfall::TooMany) {
                return fail(kUsageError,
                            "no plan for the room " + which + ": covering it needs more than the " +
                                std::to_string(input.maxSensors) + " sensors --max-sensors allows" +
                                (bareRange && metresPerUnit(floors.units) < 1.0
                                     ? "; RANGE " + shortestText(request.input.range) + " is " +
                                           shortestText(input.range) + " " + unit +
                                           " in this drawing: for metres, write " +
                                           shortestText(request.input.range) + "m"
                                     : std::string()));
            }
            // Not a usage error: the room itself cannot be covered so. The
            // point is told as the file gives points.
            FloorLayout told = planned;
            if (floors.geographic) told.outOfReach = toLonLat(*floors.geographic, told.outOfReach);
            const std::optional<double> most =
                planned.shortfall == FloorShortfall::OutOfReach
                    ? largestClearance(room.ground.outline.empty() ? room.floor : room.ground,
                                       static_cast<double>(clearance))
                    : std::nullopt;
            return fail(kOutputError, clearanceShortfall(which, told, clearance, radius, floors.units, most));
        }
        shown.reset();  // the line goes before the plan
        write = [&](OutputBuffer& out, ListProgress*) {
            if (request.format == PlanFormat::Svg) {
                writeFloorSvg(out, floors, layouts, input.range, input.layout, clearance,
                              request.labelPrefix);
                return true;
            }
            if (request.format == PlanFormat::Dxf) {
                writeFloorDxf(out, floors, layouts, input.range, input.layout, clearance,
                              request.labelPrefix);
                out.flush();
                return true;
            }
#if SENSOR_LAYOUT_PDF
            if (request.format == PlanFormat::Pdf) {
                // Named after the drawing, dated as it was last changed
                // unless a date is given.
                PdfSheet sheet;
                sheet.sheet = request.sheet == "A4"   ? Sheet::A4
                              : request.sheet == "A1" ? Sheet::A1
                                                      : Sheet::A3;
                sheet.title = path == "-" ? std::string() : path.substr(path.find_last_of("/\\") + 1);
                sheet.date = !request.date.empty() ? request.date
                             : path == "-"         ? ""
                                                   : platform::modifiedOn(path);
                const bool written = writeFloorPdf(out, floors, layouts, input.range, input.layout, clearance,
                                                   sheet, request.labelPrefix);
                out.flush();
                return written;
            }
#endif
            FloorWriter writer(out, request.format, floors.units, input.range, input.layout, clearance,
                               floors.geographic ? &*floors.geographic : nullptr,
                               request.toStandardOutput() && platform::isTerminal(platform::kStandardOutput),
                               request.sight, request.labelPrefix);
            for (std::size_t i = 0; i < floors.rooms.size() && out.good(); ++i)
                writer.room(floors.rooms[i], layouts[i]);
            writer.finish();
            return true;
        };
        return 0;
    });
}

}  // namespace sensor_layout
