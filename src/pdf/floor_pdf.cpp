#include "floor_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "drawing_legends.h"
#include "drawing_units.h"
#include "geographic_plane.h"
#include "level_sheets.h"
#include "plan_text.h"
#include "setting_out.h"
#include "sheet_text.h"
#include "sight_coverage.h"

namespace sensor_layout {
namespace {

constexpr double kPointsPerMillimetre = 72.0 / 25.4;
constexpr const char* kFont = "DejaVu Sans";

// Sizes on the sheet, in millimetres.
constexpr double kMargin = 10.0;
constexpr double kTitleHeight = 26.0;
constexpr double kLabelSize = 2.0;
constexpr double kSmallestLabelSize = 1.5;
constexpr double kNameSize = 3.5;
constexpr double kDot = 0.7;

cairo_status_t toBuffer(void* closure, const unsigned char* data, unsigned int length) {
    auto& out = *static_cast<OutputBuffer*>(closure);
    out.put(std::string_view(reinterpret_cast<const char*>(data), length));
    return out.good() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void colour(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void font(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Text whose start of baseline is at (x, y), in millimetres from the
// sheet's top left.
void textAt(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_move_to(cr, x, y);
    showSheetText(cr, text);
}

double textWidthOn(cairo_t* cr, const std::string& text) { return sheetTextAdvance(cr, text); }

// A drawing's coordinates on the sheet: the floor's box centred in the
// area, at `perUnit` sheet millimetres a drawing unit, y down.
struct Placing {
    double centreX = 0.0;  // the floor's box's middle, drawing units
    double centreY = 0.0;
    double sheetX = 0.0;  // where it goes, sheet millimetres
    double sheetY = 0.0;
    double perUnit = 1.0;
    double x(double at) const { return sheetX + (at - centreX) * perUnit; }
    double y(double at) const { return sheetY - (at - centreY) * perUnit; }
};

void ringPath(cairo_t* cr, const Placing& placing, const Polygon& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const double x = placing.x(ring[i].x);
        const double y = placing.y(ring[i].y);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

std::string scaleText(std::uint64_t n) { return "1:" + std::to_string(n); }

std::string lengthWords(double millimetres) {
    if (millimetres >= 1000) return shortestDoubleText(millimetres / 1000) + " m";
    if (millimetres >= 10) return shortestDoubleText(millimetres / 10) + " cm";
    return shortestDoubleText(millimetres) + " mm";
}

// A room as the schedule names it: with its level, of a map planned a
// level a floor, where a stair on two levels is two rooms.
std::string roomOnLevel(const DrawingRoom& room) {
    return room.level.empty() ? room.name : room.name + ", level " + room.level;
}

// What every floor sheet of a plan shares: the sheet, its drawing's area
// and scale, and where the floor goes on it.
struct SheetFrame {
    SheetSize size;
    double areaWidth = 0.0;
    double areaHeight = 0.0;
    std::uint64_t scale = 0;  // 0: fitted, at no scale
    Placing placing;
    double radius = 0.0;             // a sensor's reach, drawing units
    double dot = 0.0;                // a sensor's dot, drawing units
    std::size_t* crowded = nullptr;  // counts the labels that meet another
};

// One floor sheet: the rooms of `floors` (the floor's, or a level's) with
// their sensors, labels and names, and the title block naming the sheet
// (`heading` after the title, and which sheet of the document it is);
// the sensors it holds.
std::uint64_t drawFloorSheet(cairo_t* cr, const SheetFrame& frame, const DrawingFloors& floors,
                             const std::vector<FloorLayout>& layouts, float range, PlanLayout layout,
                             float wallClearance, const PdfSheet& sheet, std::string_view labelPrefix,
                             const LevelSheet* level, std::size_t number, std::size_t sheets) {
    const SheetSize& size = frame.size;
    const double areaWidth = frame.areaWidth;
    const double areaHeight = frame.areaHeight;
    const std::uint64_t scale = frame.scale;
    const Placing& placing = frame.placing;
    const double radius = frame.radius;
    const double dot = frame.dot;
    // The architect's drawing behind, in grey, kept to the drawing's area
    // clear of the title block; the floor over it then lets it show through.
    const bool behind = !floors.background.empty() || !floors.backgroundTexts.empty();
    if (behind) {
        cairo_save(cr);
        cairo_rectangle(cr, kMargin, kMargin, areaWidth, areaHeight);
        cairo_clip(cr);
        cairo_new_path(cr);
        for (const Polygon& path : floors.background) {
            for (std::size_t i = 0; i < path.size(); ++i) {
                if (i == 0) {
                    cairo_move_to(cr, placing.x(path[i].x), placing.y(path[i].y));
                } else {
                    cairo_line_to(cr, placing.x(path[i].x), placing.y(path[i].y));
                }
            }
        }
        colour(cr, 0x9E9E9E);
        cairo_set_line_width(cr, 0.18);
        cairo_stroke(cr);
        // Its texts, each turned as drawn (y down on the sheet: a turn
        // counter-clockwise is a negative one).
        for (const DrawnText& text : floors.backgroundTexts) {
            font(cr, drawnTextFontSize(text) * placing.perUnit);
            cairo_save(cr);
            cairo_translate(cr, placing.x(text.anchor.x), placing.y(text.anchor.y));
            cairo_rotate(cr, -text.rotation * std::numbers::pi / 180.0);
            const std::vector<double> baselines = drawnTextBaselines(text);
            for (std::size_t i = 0; i < text.lines.size(); ++i) {
                const double across = textWidthOn(cr, text.lines[i]);
                const double start = text.horizontal == 1   ? -across / 2
                                     : text.horizontal == 2 ? -across
                                                            : 0.0;
                textAt(cr, start, -baselines[i] * placing.perUnit, text.lines[i]);
            }
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }

    // Each room's name and count where they stand clearest of its walls
    // and dots, first: the labels keep off them.
    std::vector<std::string> names;
    std::vector<NameSpot> spots;
    std::vector<double> nameWidths;  // at a size of 1 mm
    std::vector<Box> named;
    font(cr, 1.0, true);
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        names.push_back(roomNameText(floors.rooms[r], layouts[r]));
        nameWidths.push_back(textWidthOn(cr, names.back()));
        spots.push_back(
            roomNameSpot(floors.rooms[r], layouts[r], nameWidths.back(), kNameSize / placing.perUnit, dot));
        named.push_back(nameBox(spots.back(), nameWidths.back()));
    }
    // Every sensor's label, placed for the whole sheet: beside its dot,
    // clear of every other label, dot and name and within the drawing's
    // area, else in the nearest clear place with a leader to it. Where the
    // sensors stand closer than labels of full size fit, the labels are
    // smaller, to a size still read on a print.
    std::vector<std::string> labels;
    std::vector<double> labelWidths;  // at a size of 1 mm
    std::vector<SheetLabel> sheetLabels;
    std::vector<const Floor*> roomFloors;
    double area = 0.0;
    double longest = 0.0;
    font(cr, 1.0);
    std::uint64_t labelled = level != nullptr ? level->labelsBefore : 0;
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        roomFloors.push_back(&floors.rooms[r].floor);
        area += floorArea(floors.rooms[r].floor);
        for (std::size_t i = 0; i < layouts[r].sensors.size(); ++i) {
            labels.push_back(layoutLabel(layouts[r], i, labelPrefix, ++labelled));
            labelWidths.push_back(textWidthOn(cr, labels.back()));
            longest = std::max(longest, labelWidths.back());
            sheetLabels.push_back({layouts[r].sensors[i], 0.0, r});
        }
    }
    const double share = labels.empty() ? 0.0 : std::sqrt(area / static_cast<double>(labels.size()));
    const double labelSize =
        longest > 0 ? std::clamp(0.5 * share * placing.perUnit / longest, kSmallestLabelSize, kLabelSize)
                    : kLabelSize;
    for (std::size_t k = 0; k < sheetLabels.size(); ++k)
        sheetLabels[k].width = labelWidths[k] * labelSize / placing.perUnit;
    Box drawingArea;
    drawingArea.add({placing.centreX + (kMargin - placing.sheetX) / placing.perUnit,
                     placing.centreY - (kMargin + areaHeight - placing.sheetY) / placing.perUnit});
    drawingArea.add({placing.centreX + (kMargin + areaWidth - placing.sheetX) / placing.perUnit,
                     placing.centreY - (kMargin - placing.sheetY) / placing.perUnit});
    const std::vector<LabelPlace> labelStarts = sheetLabelPlaces(
        sheetLabels, roomFloors, labelSize / placing.perUnit, dot, &drawingArea, kLabelRings, named);
    if (frame.crowded != nullptr) {
        *frame.crowded += static_cast<std::size_t>(std::count_if(
            labelStarts.begin(), labelStarts.end(), [](const LabelPlace& place) { return place.crowded; }));
    }
    std::uint64_t total = 0;
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        const DrawingRoom& room = floors.rooms[r];
        const FloorLayout& planned = layouts[r];
        total += planned.sensors.size();
        // The floor, columns as holes, then walls.
        cairo_new_path(cr);
        ringPath(cr, placing, room.floor.outline);
        for (const Polygon& column : room.floor.columns) ringPath(cr, placing, column);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (behind) {
            cairo_set_source_rgba(cr, 0xE8 / 255.0, 0xF5 / 255.0, 0xE9 / 255.0, 0.6);
        } else {
            colour(cr, 0xE8F5E9);
        }
        cairo_fill_preserve(cr);
        colour(cr, 0x333333);
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
        for (const Polygon& column : room.floor.columns) {
            ringPath(cr, placing, column);
            colour(cr, 0xBDBDBD);
            cairo_fill_preserve(cr);
            colour(cr, 0x333333);
            cairo_set_line_width(cr, 0.25);
            cairo_stroke(cr);
        }
        // Each reach within the room, what the sensor sees of it.
        cairo_save(cr);
        ringPath(cr, placing, room.floor.outline);
        cairo_clip(cr);
        const bool cut = sightMatters(room.floor, planned.sight);
        const SightIndex sight = sightIndex(room.floor, cut ? planned.sight : SightRule::None);
        colour(cr, 0x66BB6A);
        cairo_set_line_width(cr, 0.18);
        for (const Point p : planned.sensors) {
            cairo_new_path(cr);
            if (cut) {
                ringPath(cr, placing, seenReach(sight, p, radius));
            } else {
                cairo_arc(cr, placing.x(p.x), placing.y(p.y), radius * placing.perUnit, 0,
                          2 * std::numbers::pi);
            }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        // The floor a checked layout leaves out: outlined, and hatched at
        // 45 degrees within it.
        for (const Floor& region : planned.uncovered) {
            cairo_save(cr);
            cairo_new_path(cr);
            ringPath(cr, placing, region.outline);
            for (const Polygon& hole : region.columns) ringPath(cr, placing, hole);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            colour(cr, 0xC62828);
            cairo_set_line_width(cr, 0.25);
            cairo_stroke_preserve(cr);
            cairo_clip(cr);
            double left = 0.0;
            double top = 0.0;
            double right = 0.0;
            double bottom = 0.0;
            cairo_clip_extents(cr, &left, &top, &right, &bottom);
            constexpr double kHatchStep = 1.2;  // millimetres on the sheet
            cairo_set_line_width(cr, 0.18);
            for (double at = left - (bottom - top); at < right; at += kHatchStep) {
                cairo_move_to(cr, at, bottom);
                cairo_line_to(cr, at + (bottom - top), top);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        // The sensors and their labels.
        colour(cr, 0x1B5E20);
        for (const Point p : planned.sensors) {
            cairo_new_path(cr);
            cairo_arc(cr, placing.x(p.x), placing.y(p.y), kDot, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }
        // The name and count.
        const std::string& name = names[r];
        const double across = nameWidths[r];
        const NameSpot& spot = spots[r];
        const double nameSize = spot.height * placing.perUnit;
        font(cr, nameSize, true);
        textAt(cr, placing.x(spot.centre.x) - across * nameSize / 2,
               placing.y(spot.centre.y) + 0.35 * nameSize, name);
    }

    // Each sensor dimensioned to its two walls, as the schedule sets it out.
    if (sheet.dimensions) {
        colour(cr, 0x1565C0);
        cairo_set_line_width(cr, 0.15);
        font(cr, 0.8 * kLabelSize);
        for (const SetOutLine& line : setOutLines(floors, layouts)) {
            cairo_move_to(cr, placing.x(line.sensor.x), placing.y(line.sensor.y));
            cairo_line_to(cr, placing.x(line.wall.x), placing.y(line.wall.y));
            cairo_stroke(cr);
            textAt(cr, placing.x((line.sensor.x + line.wall.x) / 2) - textWidthOn(cr, line.length) / 2,
                   placing.y((line.sensor.y + line.wall.y) / 2), line.length);
        }
    }

    colour(cr, 0x222222);
    // A label set apart from its dot is joined to it, to its box's nearest
    // point.
    cairo_set_line_width(cr, 0.1);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labelStarts[i].leader) continue;
        const Point at = sheetLabels[i].at;
        const Box taken = labelBox(labelStarts[i].start, sheetLabels[i].width, labelSize / placing.perUnit);
        cairo_move_to(cr, placing.x(at.x), placing.y(at.y));
        cairo_line_to(cr, placing.x(std::clamp(at.x, taken.left, taken.right)),
                      placing.y(std::clamp(at.y, taken.bottom, taken.top)));
        cairo_stroke(cr);
    }
    font(cr, labelSize);
    for (std::size_t i = 0; i < labels.size(); ++i)
        textAt(cr, placing.x(labelStarts[i].start.x), placing.y(labelStarts[i].start.y), labels[i]);

    // The title block along the foot of the sheet.
    const double top = size.height - kMargin - kTitleHeight;
    colour(cr, 0x222222);
    cairo_set_line_width(cr, 0.35);
    cairo_rectangle(cr, kMargin, top, size.width - 2 * kMargin, kTitleHeight);
    cairo_stroke(cr);
    font(cr, 5.0, true);
    const std::string title = sheet.title.empty() ? std::string("Sensor plan") : sheet.title;
    textAt(cr, kMargin + 4, top + 8, level != nullptr ? title + ", " + level->heading : title);
    font(cr, 2.6);
    double line = top + 13.5;
    const std::vector<std::string> legend = floorLegend(floors, layouts, range, layout, wallClearance);
    for (std::size_t i = 0; i < legend.size() && i < 4; ++i) {
        textAt(cr, kMargin + 4, line, legend[i]);
        line += 3.3;
    }
    // The office's own fields, in the middle of the block.
    {
        std::vector<std::string> fields;
        if (!sheet.project.empty()) fields.push_back("Project: " + sheet.project);
        if (!sheet.drawingNumber.empty() || !sheet.revision.empty()) {
            std::string numbered =
                sheet.drawingNumber.empty() ? std::string() : "Drawing " + sheet.drawingNumber;
            if (!sheet.revision.empty())
                numbered += (numbered.empty() ? "Revision " : ", revision ") + sheet.revision;
            fields.push_back(std::move(numbered));
        }
        if (!sheet.designer.empty()) fields.push_back("Designed by " + sheet.designer);
        const double middle = kMargin + (size.width - 2 * kMargin) * 0.55;
        double at = top + 8;
        for (const std::string& field : fields) {
            font(cr, 3.0, &field == &fields.front() && !sheet.project.empty());
            textAt(cr, middle, at, field);
            at += 4.2;
        }
    }
    const double right = size.width - kMargin - 4;
    const std::string scaleLine = scale > 0 ? "Scale " + scaleText(scale) + " on " + std::string(size.name)
                                            : "Not to scale, on " + std::string(size.name);
    const std::string counts = counted(total, "sensor") + " in " + counted(floors.rooms.size(), "room");
    font(cr, 3.5, true);
    textAt(cr, right - textWidthOn(cr, scaleLine), top + 8, scaleLine);
    font(cr, 2.6);
    textAt(cr, right - textWidthOn(cr, counts), top + 13.5, counts);
    // The date, and which sheet of them all this is.
    std::string dated = sheet.date.empty() ? std::string() : "Date " + sheet.date;
    dated += (dated.empty() ? "S" : ", s") + std::string("heet ") + std::to_string(number) + " of " +
             std::to_string(sheets);
    if (!dated.empty()) textAt(cr, right - textWidthOn(cr, dated), top + 16.8, dated);
    if (scale > 0) {
        // A bar of five parts, as long as a round length that fits 80 mm.
        const double length = roundLength(80.0 * static_cast<double>(scale));  // drawing millimetres
        const double printed = length / static_cast<double>(scale);
        const double barLeft = right - printed;
        const double barTop = top + 19.5;
        for (int part = 0; part < 5; ++part) {
            cairo_rectangle(cr, barLeft + printed * part / 5, barTop, printed / 5, 1.5);
            if (part % 2 == 0) {
                cairo_fill_preserve(cr);
            }
            cairo_set_line_width(cr, 0.2);
            cairo_stroke(cr);
        }
        font(cr, 2.2);
        textAt(cr, barLeft, barTop + 4.3, "0");
        const std::string end = lengthWords(length);
        textAt(cr, right - textWidthOn(cr, end), barTop + 4.3, end);
    }
    cairo_show_page(cr);
    return total;
}

}  // namespace

std::string writeFloorPdf(OutputBuffer& out, const DrawingFloors& floors,
                          const std::vector<FloorLayout>& layouts, float range, PlanLayout layout,
                          float wallClearance, const PdfSheet& sheet, std::string_view labelPrefix,
                          std::size_t* crowded) {
    const SheetSize size = sheetSize(sheet.sheet);
    Box box;
    for (const DrawingRoom& room : floors.rooms) {
        for (const Point p : room.floor.outline) box.add(p);
    }
    const double areaWidth = size.width - 2 * kMargin;
    const double areaHeight = size.height - 2 * kMargin - kTitleHeight - 4;
    const double unit = millimetresPerUnit(floors.units);
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    // A drawing of no known unit is fitted to the sheet, not to scale.
    const std::uint64_t scale =
        unit > 0 ? standardScale(width * unit, height * unit, areaWidth, areaHeight) : 0;
    // A sheet drawn at no scale would say a false one, its drawing off the
    // sheet.
    if (unit > 0 && scale == 0) {
        return "the floor, " + shortestDoubleText(std::max(width, height) * unit / 1000) +
               " m across, fits the " + std::string(size.name) +
               " sheet at no scale up to 1:" + std::to_string(kLargestScale);
    }
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        toBuffer, &out, size.width * kPointsPerMillimetre, size.height * kPointsPerMillimetre);
    cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, sheet.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "sensor-plan");
    if (!sheet.date.empty()) {
        // The date given, not the time of the run: the same file each run.
        const std::string stamp = sheet.date + "T00:00:00Z";
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, stamp.c_str());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, stamp.c_str());
    }
    cairo_t* cr = cairo_create(surface);
    // Millimetres from the sheet's top left.
    cairo_scale(cr, kPointsPerMillimetre, kPointsPerMillimetre);

    Placing placing;
    placing.centreX = (box.left + box.right) / 2;
    placing.centreY = (box.bottom + box.top) / 2;
    placing.sheetX = kMargin + areaWidth / 2;
    placing.sheetY = kMargin + areaHeight / 2;
    placing.perUnit =
        scale > 0 ? unit / static_cast<double>(scale)
                  : std::min(areaWidth / std::max(width, 1e-300), areaHeight / std::max(height, 1e-300));
    const double radius = static_cast<double>(range) / 2;
    const double dot = kDot / placing.perUnit;  // in drawing units

    SheetFrame frame;
    frame.size = size;
    frame.areaWidth = areaWidth;
    frame.areaHeight = areaHeight;
    frame.scale = scale;
    frame.placing = placing;
    frame.radius = radius;
    frame.dot = dot;
    frame.crowded = crowded;
    // The device schedule's rows: a row a sensor, then each room's count,
    // so many to a sheet; counted first, for each sheet to say which of
    // them all it is.
    const double row = 4.2;
    const double first = kMargin + 12;
    std::size_t scheduleSheets = 1;
    {
        std::size_t rows = 2 + floors.rooms.size();
        for (const FloorLayout& each : layouts) rows += each.sensors.size();
        double at = first;
        for (std::size_t k = 0; k < rows; ++k) {
            at += row;
            if (at > size.height - kMargin) {
                ++scheduleSheets;
                at = first;
            }
        }
    }
    // A map planned a level a floor has a sheet a level, each at the one
    // scale and place: its levels lie over each other.
    std::uint64_t total = 0;
    std::size_t sheetNumber = 0;
    std::size_t sheets = scheduleSheets;
    if (plannedByLevel(floors)) {
        const std::vector<LevelSheet> levels = levelSheets(floors, layouts);
        sheets += levels.size();
        for (std::size_t k = 0; k < levels.size(); ++k) {
            total += drawFloorSheet(cr, frame, levels[k].floors, levels[k].layouts, range, layout,
                                    wallClearance, sheet, labelPrefix, &levels[k], ++sheetNumber, sheets);
        }
    } else {
        sheets += 1;
        total = drawFloorSheet(cr, frame, floors, layouts, range, layout, wallClearance, sheet, labelPrefix,
                               nullptr, ++sheetNumber, sheets);
    }

    // The device schedule.
    const double columns[] = {kMargin, kMargin + 35, kMargin + 150, kMargin + 200, kMargin + 240};
    const auto heading = [&](const char* what) {
        colour(cr, 0x222222);
        font(cr, 4.0, true);
        textAt(cr, kMargin, kMargin + 4, what);
        font(cr, 2.8);
        const std::string numbered =
            "Sheet " + std::to_string(++sheetNumber) + " of " + std::to_string(sheets);
        textAt(cr, size.width - kMargin - textWidthOn(cr, numbered), kMargin + 4, numbered);
        font(cr, 2.8, true);
        const char* names[] = {"Label", "Room", floors.geographic ? "Longitude" : "x",
                               floors.geographic ? "Latitude" : "y", "Set out from the walls"};
        for (int k = 0; k < 5; ++k) textAt(cr, columns[k], first - row, names[k]);
        font(cr, 2.8);
    };
    const std::string unitText = unitName(floors.units);
    // Positions as the drawing gives them, as the CSV and JSON write them:
    // a floor given in longitude and latitude back in degrees.
    heading(floors.geographic
                ? "Device schedule, positions in longitude and latitude"
                : ("Device schedule" + (unitText.empty() ? std::string() : ", positions in " + unitText))
                      .c_str());
    double y = first;
    std::uint64_t number = 0;
    const double metres = floors.geographic ? 1.0 : metresPerUnit(floors.units);
    const int decimals = metres > 0 ? millimetreDecimals(metres) : 3;
    const auto next = [&] {
        y += row;
        if (y > size.height - kMargin) {
            cairo_show_page(cr);
            heading("Device schedule, continued");
            y = first;
        }
    };
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        for (std::size_t i = 0; i < layouts[r].sensors.size(); ++i) {
            const Point planned = layouts[r].sensors[i];
            const Point p = floors.geographic ? toLonLat(*floors.geographic, planned) : planned;
            textAt(cr, columns[0], y, layoutLabel(layouts[r], i, labelPrefix, ++number));
            textAt(cr, columns[1], y, roomOnLevel(floors.rooms[r]));
            textAt(cr, columns[2], y, shortestDoubleText(p.x));
            textAt(cr, columns[3], y, shortestDoubleText(p.y));
            // As the device schedule sets it out: "W 1950, N 2800".
            std::string setOut;
            for (const WallOffset& offset : settingOut(floors.rooms[r].floor, planned)) {
                if (!offset.found) continue;
                setOut += (setOut.empty() ? "" : ", ") + compassSide(offset.toward) + " " +
                          roundedText(offset.distance, decimals);
            }
            textAt(cr, columns[4], y, setOut);
            next();
        }
    }
    next();
    font(cr, 2.8, true);
    textAt(cr, columns[0], y, "Room");
    textAt(cr, columns[2], y, "Sensors");
    font(cr, 2.8);
    next();
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        textAt(cr, columns[0], y, roomOnLevel(floors.rooms[r]));
        textAt(cr, columns[2], y, std::to_string(layouts[r].sensors.size()));
        next();
    }
    font(cr, 2.8, true);
    textAt(cr, columns[0], y, "Total");
    textAt(cr, columns[2], y, std::to_string(total));
    cairo_show_page(cr);

    // A drawing step that fails leaves cairo's context in error, and every
    // step after it does nothing: the sheet would come out blank, so the
    // context's state is asked as well as the surface's.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t finished = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (drawn != CAIRO_STATUS_SUCCESS)
        return std::string("cairo could not draw it: ") + cairo_status_to_string(drawn);
    if (finished != CAIRO_STATUS_SUCCESS && out.good())
        return std::string("cairo could not finish it: ") + cairo_status_to_string(finished);
    return {};
}

}  // namespace sensor_layout
