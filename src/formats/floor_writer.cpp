/*
 * Turns a planned floor into text: an SVG picture, or rows and JSON written room by room. For the
 * picture, writeFloorSvg hands writeSvgSheet the whole floor, or, for a map planned by level,
 * first measures a sheet per level and then draws them stacked in one outer image. A sheet settles
 * its sizes from the floor's extent and legend, places names and labels, and then paints from back
 * to front, since later SVG elements cover earlier ones. FloorWriter shares none of that: its
 * constructor writes the opening, room() appends one room at a time and adds to running totals,
 * and finish() writes what closes the output. Those calls must come in that order, because the
 * numbering of labels, the commas between rooms and the totals rest on what earlier calls counted.
 */
#include "floor_writer.h"

#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing_legends.h"
#include "drawing_units.h"
#include "level_sheets.h"
#include "plan_text.h"
#include "portable_trig.h"
#include "setting_out.h"

namespace sensor_layout {
namespace {

// Gives a JSON array of two numbers, x first; for a floor in longitude and latitude the callers
// pass the longitude as x.
void putPoint(OutputBuffer& out, Point p) {
    out.put('[');
    out.put(shortestDoubleText(p.x));
    out.put(", ");
    out.put(shortestDoubleText(p.y));
    out.put(']');
}

// The ring is written as it is held, without repeating the first point at the end; a ring of no
// points gives "[]", which is still valid JSON.
void putRing(OutputBuffer& out, const Polygon& ring) {
    out.put('[');
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (i > 0) out.put(", ");
        putPoint(out, ring[i]);
    }
    out.put(']');
}

// Text inside an SVG element: the five characters XML reserves escaped,
// and those XML forbids (control characters but tab and line ends, U+FFFE
// and U+FFFF) shown as U+FFFD, so that the drawing stays well-formed.
void putXmlText(OutputBuffer& out, std::string_view text) {
    // U+FFFD as its three UTF-8 bytes.
    constexpr const char* kReplacement = "\xEF\xBF\xBD";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        // In UTF-8, U+FFFE is EF BF BE and U+FFFF is EF BF BF, so both are known by three bytes
        // together. The step of 2 here and the loop's own step pass over all three; the length
        // test keeps the look ahead inside the text.
        if (byte == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
            (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            out.put(kReplacement);
            i += 2;
            continue;
        }
        switch (c) {
            case '&': out.put("&amp;"); break;
            case '<': out.put("&lt;"); break;
            case '>': out.put("&gt;"); break;
            case '"': out.put("&quot;"); break;
            case '\'': out.put("&apos;"); break;
            default:
                // The test uses the unsigned byte because a plain char may be signed: the bytes of
                // a UTF-8 letter would then be negative, count as below 0x20 and be replaced. As
                // it is, they go out unchanged, one at a time.
                if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    out.put(kReplacement);
                } else {
                    out.put(c);
                }
        }
    }
}

// Drawing coordinates into the picture's: from the outlines' top left
// corner, y down.
struct FloorFrame {
    // With left 10 and top 50, the drawing's point (12, 45) becomes "2" and "5" in the picture.
    // Only the origin and the direction of y change, so lengths such as radii are written without
    // conversion.
    double left = 0.0;
    double top = 0.0;
    std::string x(double value) const { return shortestDoubleText(value - left); }
    std::string y(double value) const { return shortestDoubleText(top - value); }
};

// Writes one closed subpath and no quotes, so that a caller can put several rings into one path, a
// space between them, and have the inner ones read as holes under the even-odd rule.
void putRingPath(OutputBuffer& out, const FloorFrame& frame, const Polygon& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i) {
        out.put(i == 0 ? "M" : " L");
        out.put(frame.x(ring[i].x) + " " + frame.y(ring[i].y));
    }
    out.put(" Z");
}

// Where a sheet of the SVG goes: the whole drawing, or one level's sheet
// of a map planned a level a floor, stacked under the sheets before it.
struct SvgSheet {
    // A nested sheet leaves out the XML declaration, the namespace and the title, and does not
    // flush: its caller writes the outer image around it.
    bool nested = false;
    double top = 0.0;                // in the whole drawing's pixels
    std::string ids;                 // before each id, so that each sheet's are its own
    std::string heading;             // the legend's first line, "" for none
    // Borrowed, not owned: the box must outlive the call. Giving several sheets the same box makes
    // them share one frame, even where a level's rooms fill just a part of it.
    const Box* box = nullptr;        // what the sheet shows, else its rooms
    std::uint64_t labelsBefore = 0;  // the sensors of the sheets before
    // Added to and not reset, so that the sheets of one picture sum up; null when nobody asks for
    // the count.
    std::size_t* crowded = nullptr;  // counts the labels that meet another
};

// Writes the sheet to `out` and gives its size in pixels; with no `out`,
// only its size.
PixelSize writeSvgSheet(OutputBuffer* out, const DrawingFloors& floors,
                        const std::vector<FloorLayout>& layouts, float range, PlanLayout layout,
                        float wallClearance, std::string_view labelPrefix, bool dimensions,
                        const SvgSheet& sheet) {
    // The legend comes before any measure, because its longest line limits the font and its number
    // of lines adds to the sheet's height. The heading counts as one of those lines.
    std::vector<std::string> legend = floorLegend(floors, layouts, range, layout, wallClearance);
    if (!sheet.heading.empty()) legend.insert(legend.begin(), sheet.heading);
    Box box;
    if (sheet.box != nullptr) {
        box = *sheet.box;
    } else {
        for (const DrawingRoom& room : floors.rooms) {
            for (const Point p : room.floor.outline) box.add(p);
        }
    }
    // The names are bound by position, so they hold only while Box keeps its members in this
    // order.
    const auto [left, bottom, right, top] = box;
    const FloorFrame frame{left, top};
    const double width = right - left;
    const double height = top - bottom;
    const double extent = std::max(width, height);
    const double margin = 0.05 * extent;
    // Small enough that the legend's longest line fits a narrow floor's width
    // (a floor in longitude and latitude says where its plane is, at length).
    constexpr double kLegendCharacters = 72;
    // Measured in font sizes, not in drawing units, so that a width divided by it gives the
    // largest font at which the line still fits.
    double widest = 0.0;
    for (const std::string& text : legend) widest = std::max(widest, textWidth(text));
    // Lines start at the floor's left edge and end short of the picture's.
    const double font = std::min({0.025 * extent, (width + 2 * margin) / (0.56 * kLegendCharacters),
                                  widest > 0 ? (width + margin) / widest : extent});
    // A floor 10 wide and 40 high has an extent of 40 and a margin of 2. With a longest legend
    // line of 30 font sizes the three limits are 1, 14 / 40.32 = 0.35 and 12 / 30 = 0.4, so the
    // font is about 0.35 and a line about 0.52 high.
    const double line = 1.5 * font;
    // Widths and radii are in drawing units, which the viewBox scales, so they are taken from the
    // extent to look alike on small and large floors.
    const double stroke = extent / 1000;
    const double radius = static_cast<double>(range) / 2;
    // With range 10 and extent 40 the two limits are 5 / 6 = 0.83 and 0.2, so the dot's radius is
    // 0.2; the first limit takes over when the reach is short beside the floor.
    const double marker = std::min(radius / 6, extent / 200);
    // A sensor's label beside its dot, small enough that neighbours' labels,
    // a reach or so apart, do not meet, nor those of sensors as close as
    // the floor's share of each (sensors crowded by small rooms).
    std::size_t sensors = 0;
    // Starting above zero keeps the division by it below defined when there are no sensors or
    // their labels have no width.
    double longest = 0.6;  // the widest label, in its font's size
    double area = 0.0;
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        area += floorArea(floors.rooms[r].floor);
        for (std::size_t i = 0; i < layouts[r].sensors.size(); ++i) {
            // The number passed here must be counted as in the loop that makes the labels further
            // down; otherwise the font is fitted to other texts than those drawn.
            longest = std::max(longest, textWidth(layoutLabel(layouts[r], i, labelPrefix,
                                                              sheet.labelsBefore + sensors + 1)));
            ++sensors;
        }
    }
    // The side of a square holding one sensor's part of the area: 100 square units and 4 sensors
    // give 5. Without sensors the extent stands in, which avoids a division by zero.
    const double share = sensors > 0 ? std::sqrt(area / static_cast<double>(sensors)) : extent;
    // The last limit keeps the longest label within half a share. With extent 40, radius 5, share
    // 5 and a longest label of 2 font sizes, the limits are 1, 1.43 and 1.25, so the label font is
    // 1.
    const double labelFont = std::min({0.025 * extent, radius / 3.5, 0.5 * share / longest});
    // The legend's lines and the key's.
    const double legendLines = static_cast<double>(legend.size() + 1);
    // The margin lies on both sides of the floor, and the legend and key extend the height alone.
    const double fullWidth = width + 2 * margin;
    const double fullHeight = height + 2 * margin + line * legendLines;
    const PixelSize pixels = pixelSize(fullWidth, fullHeight);
    // The size must be settled by here, so that measuring a sheet and drawing it give the same
    // result. The measuring call leaves labelsBefore at 0; that can change the label font but not
    // the size, which depends on the box and the legend.
    if (out == nullptr) return pixels;
    const std::string unit = unitName(floors.units);
    const std::string textStyle =
        "font-family=\"sans-serif\" font-size=\"" + shortestDoubleText(font) + "\" fill=\"#222222\"";
    // The viewBox starts one margin left of and above the floor, so the floor's top left corner is
    // at 0,0, as FloorFrame reckons. The pixel sizes are rounded just as writeFloorSvg rounds them
    // when it stacks the sheets, which keeps the sheets edge to edge.
    const std::string frameAttributes = "width=\"" + shortestDoubleText(std::round(pixels.width)) +
                                        "\" height=\"" + shortestDoubleText(std::round(pixels.height)) +
                                        "\" viewBox=\"" + shortestDoubleText(-margin) + " " +
                                        shortestDoubleText(-margin) + " " + shortestDoubleText(fullWidth) +
                                        " " + shortestDoubleText(fullHeight) + "\">\n";
    if (sheet.nested) {
        out->put("<svg class=\"level\" x=\"0\" y=\"" + shortestDoubleText(sheet.top) + "\" " +
                 frameAttributes);
    } else {
        out->put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        out->put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" " + frameAttributes);
        out->put("<title>Sensor plan of a floor: " + counted(floors.rooms.size(), "room") + ", range " +
                 lengthText(radius * 2, unit) + "</title>\n");
    }
    OutputBuffer& put = *out;
    // The floor a checked layout leaves out is hatched.
    const bool gaps = std::any_of(layouts.begin(), layouts.end(),
                                  [](const FloorLayout& each) { return !each.uncovered.empty(); });
    // The stripes are half as wide as the pattern's step, so half of a hatched region stays open
    // to what lies under it. The pattern's id carries the sheet's prefix because ids must be
    // unique in the whole document, and each nested sheet with gaps defines its own.
    if (gaps) {
        const std::string step = shortestDoubleText(extent / 120);
        put.put("<defs><pattern id=\"" + sheet.ids + "uncovered\" patternUnits=\"userSpaceOnUse\" width=\"" +
                step + "\" height=\"" + step + "\" patternTransform=\"rotate(45)\"><rect width=\"" +
                shortestDoubleText(extent / 240) + "\" height=\"" + step + "\" fill=\"" + kGapColour +
                "\"/></pattern></defs>\n");
    }
    // The architect's drawing behind, in grey; the floor over it then lets
    // it show through.
    const bool behind = !floors.background.empty() || !floors.backgroundTexts.empty();
    if (behind) {
        put.put("<g class=\"background\" fill=\"none\" stroke=\"#9e9e9e\" stroke-width=\"" +
                shortestDoubleText(stroke) + "\">\n");
        // These paths get no closing Z, since an open line would gain a side the drawing does not
        // have; a closed one already ends on its first point.
        for (const Polygon& path : floors.background) {
            put.put("<path d=\"");
            for (std::size_t i = 0; i < path.size(); ++i) {
                put.put(i == 0 ? "M" : " L");
                put.put(frame.x(path[i].x) + " " + frame.y(path[i].y));
            }
            put.put("\"/>\n");
        }
        put.put("</g>\n");
    }
    // Its texts, in grey beside its lines, each turned as drawn (y down in
    // the picture: a turn counter-clockwise is a negative one).
    if (!floors.backgroundTexts.empty()) {
        put.put("<g class=\"background-texts\" fill=\"#9e9e9e\" font-family=\"sans-serif\">\n");
        for (const DrawnText& text : floors.backgroundTexts) {
            // Indexed by the text's horizontal anchor, 0 to 2; the clamp keeps any other number
            // inside the array.
            const char* anchors[] = {"start", "middle", "end"};
            // The translation puts the anchor at the origin before the turn is applied, so the
            // text turns about its anchor and each line below can start at x 0.
            put.put("<text font-size=\"" + shortestDoubleText(drawnTextFontSize(text)) + "\" text-anchor=\"" +
                    anchors[std::clamp(text.horizontal, 0, 2)] + "\" transform=\"translate(" +
                    frame.x(text.anchor.x) + " " + frame.y(text.anchor.y) + ")" +
                    (text.rotation != 0.0 ? " rotate(" + shortestDoubleText(-text.rotation) + ")"
                                          : std::string()) +
                    "\">");
            const std::vector<double> baselines = drawnTextBaselines(text);
            for (std::size_t i = 0; i < text.lines.size(); ++i) {
                // Baselines are measured upwards and SVG's y runs down, hence the sign. Negating a
                // zero gives -0.0, and adding 0.0 makes it a plain zero again, so that no "-0" is
                // written.
                put.put("<tspan x=\"0\" y=\"" + shortestDoubleText(-baselines[i] + 0.0) + "\">");
                putXmlText(put, text.lines[i]);
                put.put("</tspan>");
            }
            put.put("</text>\n");
        }
        put.put("</g>\n");
    }
    // Every sensor's label, placed for the whole sheet before any room is
    // drawn: beside its dot, clear of every other label and dot, within the
    // picture above its legend, and where its dot's sides are all taken,
    // in the nearest clear place with a leader to it.
    std::vector<std::string> labels;
    // Runs parallel to the labels, room by room and sensor by sensor; the places found later are
    // read by the same index.
    std::vector<SheetLabel> sheetLabels;
    std::vector<const Floor*> roomFloors;
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        roomFloors.push_back(&floors.rooms[r].floor);
        const FloorLayout& planned = layouts[r];
        for (std::size_t i = 0; i < planned.sensors.size(); ++i) {
            // The size is read before the new label is added, so the first label of a sheet that
            // follows 12 sensors gets number 13.
            labels.push_back(layoutLabel(planned, i, labelPrefix, sheet.labelsBefore + labels.size() + 1));
            sheetLabels.push_back({planned.sensors[i], textWidth(labels.back()) * labelFont, r});
        }
    }
    // Each room's name and count first, where it stands clearest of the
    // room's walls and dots (bold text a tenth wider), its box's middle on
    // the text's middle; the labels then keep off the names.
    std::vector<NameSpot> names;
    std::vector<Box> named;
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        const std::string name = roomNameText(floors.rooms[r], layouts[r]);
        const double across = 1.1 * textWidth(name);
        names.push_back(roomNameSpot(floors.rooms[r], layouts[r], across, font, marker));
        // The box is built from the same width the spot was sought with, so what the labels avoid
        // is the room the name takes.
        named.push_back(nameBox(names.back(), across));
    }
    // Below the floor the labels may use 0.4 of the margin. The legend's first baseline stands
    // half a margin and one font size under the floor, so its letters begin at about half a margin
    // and stay clear of them.
    Box labelFrame;
    labelFrame.add({left - margin, bottom - 0.4 * margin});
    labelFrame.add({right + margin, top + margin});
    const std::vector<LabelPlace> labelled =
        sheetLabelPlaces(sheetLabels, roomFloors, labelFont, marker, &labelFrame, kLabelRings, named);
    if (sheet.crowded != nullptr) {
        *sheet.crowded += static_cast<std::size_t>(std::count_if(
            labelled.begin(), labelled.end(), [](const LabelPlace& place) { return place.crowded; }));
    }
    // Within a room the order is floor, columns, reach, gaps, dots, name, each over the one
    // before. Dimensions, leaders and labels wait until all rooms are done, because a neighbouring
    // room's filled floor would otherwise cover those that reach into it.
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        const DrawingRoom& room = floors.rooms[r];
        const FloorLayout& planned = layouts[r];
        // Counted from 1 with the sheet's prefix before it, as in "level-2-room-3"; the clip
        // path's id and the reference to it below are both made from this one text.
        const std::string id = sheet.ids + "room-" + std::to_string(r + 1);
        put.put("<g class=\"room\" id=\"");
        put.put(id);
        put.put("\">\n<clipPath id=\"");
        put.put(id);
        put.put("-floor\"><path d=\"");
        // The clip holds the outline alone: reach is cut off at the room's walls but still drawn
        // across its columns.
        putRingPath(put, frame, room.floor.outline);
        // The opacity piece closes the quote of the fill and leaves its own open for the next
        // piece to close, so the attributes come out balanced with it or without it. Opacity is
        // added only where there is something behind to show through.
        put.put("\"/></clipPath>\n<path class=\"floor\" fill-rule=\"evenodd\" fill=\"" +
                std::string(kCoveredColour) + (behind ? "\" fill-opacity=\"0.6" : "") +
                "\" stroke=\"#333333\" stroke-width=\"" + shortestDoubleText(2 * stroke) + "\" d=\"");
        // Outline and columns form one path, so the even-odd rule leaves the columns open
        // whichever way round their corners run.
        putRingPath(put, frame, room.floor.outline);
        for (const Polygon& column : room.floor.columns) {
            put.put(" ");
            putRingPath(put, frame, column);
        }
        put.put("\"/>\n");
        for (const Polygon& column : room.floor.columns) {
            put.put("<path class=\"column\" fill=\"#bdbdbd\" stroke=\"#333333\" stroke-width=\"" +
                    shortestDoubleText(stroke) + "\" d=\"");
            putRingPath(put, frame, column);
            put.put("\"/>\n");
        }
        put.put("<g clip-path=\"url(#" + id + "-floor)\" fill=\"none\" stroke=\"" +
                std::string(kReachColour) + "\" stroke-width=\"" + shortestDoubleText(stroke) + "\">\n");
        // Where walls block the view, each sensor's reach is what it sees.
        const bool cut = sightMatters(room.floor, planned.sight);
        // When nothing cuts the view, the index is built under SightRule::None and not read: the
        // loop then draws plain circles.
        const SightIndex sight = sightIndex(room.floor, cut ? planned.sight : SightRule::None);
        for (const Point p : planned.sensors) {
            if (cut) {
                put.put("<path class=\"reach\" d=\"");
                putRingPath(put, frame, seenReach(sight, p, radius));
                put.put("\"/>\n");
                continue;
            }
            put.put("<circle class=\"reach\" cx=\"" + frame.x(p.x) + "\" cy=\"" + frame.y(p.y) + "\" r=\"" +
                    shortestDoubleText(radius) + "\"/>\n");
        }
        put.put("</g>\n");
        // The hatch refers to the pattern defined at the top of the sheet, which is there whenever
        // any layout has such a region. The region's columns are its holes, again by the even-odd
        // rule.
        for (const Floor& region : planned.uncovered) {
            put.put("<path class=\"uncovered\" fill=\"url(#" + sheet.ids +
                    "uncovered)\" fill-rule=\"evenodd\" stroke=\"" + std::string(kGapColour) +
                    "\" stroke-width=\"" + shortestDoubleText(stroke) + "\" d=\"");
            putRingPath(put, frame, region.outline);
            for (const Polygon& hole : region.columns) {
                put.put(" ");
                putRingPath(put, frame, hole);
            }
            put.put("\"/>\n");
        }
        put.put("<g fill=\"" + std::string(kSensorColour) + "\">\n");
        for (const Point p : planned.sensors) {
            put.put("<circle class=\"sensor\" cx=\"" + frame.x(p.x) + "\" cy=\"" + frame.y(p.y) + "\" r=\"" +
                    shortestDoubleText(marker) + "\"/>\n");
        }
        put.put("</g>\n");
        // The text must be the one the spot was found for, so it is made from the same room and
        // layout again.
        const std::string name = roomNameText(room, planned);
        const NameSpot& spot = names[r];
        const double size = spot.height;
        // SVG places a text by its baseline, so that goes 0.35 of the size below the centre for
        // the letters to stand around it. With the centre at 10, size 1 and top 50, the baseline
        // is at 9.65 in the drawing and 40.35 in the picture.
        put.put("<text class=\"name\" x=\"" + frame.x(spot.centre.x) + "\" y=\"" +
                frame.y(spot.centre.y - 0.35 * size) +
                "\" text-anchor=\"middle\" font-weight=\"bold\" font-family=\"sans-serif\" font-size=\"" +
                shortestDoubleText(size) + "\" fill=\"#222222\">");
        putXmlText(put, name);
        put.put("</text>\n</g>\n");
    }
    // Each sensor dimensioned to its two walls, as the schedule sets it out.
    if (dimensions) {
        const double size = 0.7 * labelFont;
        put.put("<g class=\"dimensions\" stroke=\"#1565c0\" stroke-width=\"" + shortestDoubleText(stroke) +
                "\" fill=\"#1565c0\" font-family=\"sans-serif\" font-size=\"" + shortestDoubleText(size) +
                "\" text-anchor=\"middle\">\n");
        for (const SetOutLine& setOut : setOutLines(floors, layouts)) {
            const Point middle{(setOut.sensor.x + setOut.wall.x) / 2, (setOut.sensor.y + setOut.wall.y) / 2};
            // The group's stroke is for the lines; the text switches it off, as it would inherit
            // the stroke and have its digits outlined.
            put.put("<path d=\"M" + frame.x(setOut.sensor.x) + " " + frame.y(setOut.sensor.y) + " L" +
                    frame.x(setOut.wall.x) + " " + frame.y(setOut.wall.y) +
                    "\"/>\n<text stroke=\"none\" x=\"" + frame.x(middle.x) + "\" y=\"" + frame.y(middle.y) +
                    "\">" + setOut.length + "</text>\n");
        }
        put.put("</g>\n");
    }
    // A label set apart from its dot is joined to it, to its box's nearest
    // point.
    if (std::any_of(labelled.begin(), labelled.end(), [](const LabelPlace& place) { return place.leader; })) {
        put.put("<g class=\"leaders\" fill=\"none\" stroke=\"#222222\" stroke-width=\"" +
                shortestDoubleText(stroke) + "\">\n");
        for (std::size_t i = 0; i < labelled.size(); ++i) {
            if (!labelled[i].leader) continue;
            const Point dot = sheetLabels[i].at;
            const Box taken = labelBox(labelled[i].start, sheetLabels[i].width, labelFont);
            // Clamping each coordinate to the box gives its point nearest the dot: from a dot at
            // (2, 3) to a box from (4, 3.5) to (6, 4), the leader ends at the corner (4, 3.5).
            const Point end{std::clamp(dot.x, taken.left, taken.right),
                            std::clamp(dot.y, taken.bottom, taken.top)};
            put.put("<path class=\"leader\" d=\"M" + frame.x(dot.x) + " " + frame.y(dot.y) + " L" +
                    frame.x(end.x) + " " + frame.y(end.y) + "\"/>\n");
        }
        put.put("</g>\n");
    }
    put.put("<g class=\"labels\" font-family=\"sans-serif\" font-size=\"" + shortestDoubleText(labelFont) +
            "\" fill=\"#222222\">\n");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        put.put("<text class=\"label\" x=\"" + frame.x(labelled[i].start.x) + "\" y=\"" +
                frame.y(labelled[i].start.y) + "\">");
        putXmlText(put, labels[i]);
        put.put("</text>\n");
    }
    put.put("</g>\n");
    // The y of a baseline, measured down from the top of the floor, so one font size is added for
    // the first line's height. Each line moves it on, and after the loop it is the key's baseline.
    // That is the extra line counted in legendLines; half a margin and half a font size remain
    // under it.
    double y = height + margin / 2 + font;
    for (const std::string& text : legend) {
        put.put("<text class=\"legend\" x=\"0\" y=\"" + shortestDoubleText(y) + "\" " + textStyle + ">");
        putXmlText(put, text);
        put.put("</text>\n");
        y += line;
    }
    const std::pair<const char*, const char*> key[] = {{kCoveredColour, "floor"},
                                                       {"#bdbdbd", "column"},
                                                       {kSensorColour, "sensor"},
                                                       {kGapColour, "uncovered"}};
    double x = 0.0;
    for (const auto& [colour, name] : key) {
        // This compares addresses, not spellings. It works because the table's entry is made from
        // kGapColour itself; a literal with the same text might not match.
        if (!gaps && colour == kGapColour) continue;
        put.put("<rect class=\"key\" x=\"" + shortestDoubleText(x) + "\" y=\"" +
                shortestDoubleText(y - 0.85 * font) + "\" width=\"" + shortestDoubleText(font) +
                "\" height=\"" + shortestDoubleText(font) + "\" fill=\"" + colour +
                "\"/>\n<text class=\"key\" x=\"" + shortestDoubleText(x + 1.4 * font) + "\" y=\"" +
                shortestDoubleText(y) + "\" " + textStyle + ">" + name + "</text>\n");
        // Room for the square, the gap after it, about 0.55 of the font for each letter, and the
        // space to the next entry: "floor" moves x on by 2.9 + 2.75 = 5.65 font sizes.
        x += 2.9 * font + 0.55 * font * static_cast<double>(std::string_view(name).size());
    }
    put.put("</svg>\n");
    if (!sheet.nested) put.flush();
    return pixels;
}

}  // namespace

// Draws one sheet, or for a map planned by level works in two passes: the outer image states its
// size at the start, so the sheets are measured before anything is written. The count behind
// `crowded`, which may be null, is added to and never cleared here.
void writeFloorSvg(OutputBuffer& out, const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                   float range, PlanLayout layout, float wallClearance, std::string_view labelPrefix,
                   bool dimensions, std::size_t* crowded) {
    if (!plannedByLevel(floors)) {
        SvgSheet sheet;
        sheet.crowded = crowded;
        writeSvgSheet(&out, floors, layouts, range, layout, wallClearance, labelPrefix, dimensions, sheet);
        return;
    }
    // A sheet a level, each under the one before, all at one scale: the
    // building's levels lie over each other.
    const std::vector<LevelSheet> sheets = levelSheets(floors, layouts);
    // Taken over the rooms of all levels and shared by their sheets, so that a given point of the
    // building has the same place in each sheet's own coordinates.
    Box box;
    for (const DrawingRoom& room : floors.rooms) {
        for (const Point p : room.floor.outline) box.add(p);
    }
    double width = 0.0;
    double height = 0.0;
    std::vector<double> tops;
    for (const LevelSheet& each : sheets) {
        SvgSheet sheet;
        sheet.heading = each.heading;
        sheet.box = &box;
        const PixelSize size = writeSvgSheet(nullptr, each.floors, each.layouts, range, layout, wallClearance,
                                             labelPrefix, dimensions, sheet);
        // The top is noted before the sheet's own height is added. Sheets 600 and 640 high get the
        // tops 0 and 600, and the whole is 1240 high. Heights can differ, because each level has
        // its own legend.
        tops.push_back(height);
        width = std::max(width, std::round(size.width));
        height += std::round(size.height);
    }
    out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + shortestDoubleText(width) +
            "\" height=\"" + shortestDoubleText(height) + "\" viewBox=\"0 0 " + shortestDoubleText(width) +
            " " + shortestDoubleText(height) + "\">\n");
    out.put("<title>Sensor plan of " + counted(sheets.size(), "level") + ": " +
            counted(floors.rooms.size(), "room") + ", range " +
            lengthText(static_cast<double>(range), unitName(floors.units)) + "</title>\n");
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        // A fresh sheet for the second pass, with what the first did not need: its place, its
        // prefix for ids, the number its labels go on from and the count of crowded ones. Heading
        // and box must be the same as when measured.
        SvgSheet sheet;
        sheet.nested = true;
        sheet.top = tops[k];
        sheet.ids = "level-" + std::to_string(k + 1) + "-";
        sheet.heading = sheets[k].heading;
        sheet.box = &box;
        sheet.labelsBefore = sheets[k].labelsBefore;
        sheet.crowded = crowded;
        writeSvgSheet(&out, sheets[k].floors, sheets[k].layouts, range, layout, wallClearance, labelPrefix,
                      dimensions, sheet);
    }
    out.put("</svg>\n");
    out.flush();
}

// Keeps the settings and writes all that comes before the first room. Device rows are chosen by
// one flag and JSON by another; any other format gets the plain table. The plane is held by
// pointer, so it must outlive the writer.
FloorWriter::FloorWriter(OutputBuffer& out, PlanFormat format, int units, float range, PlanLayout layout,
                         float wallClearance, const GeographicPlane* geographic, bool toTerminal,
                         SightRule sight, std::string_view labelPrefix, bool checked, bool refs, bool levels,
                         std::string_view rule)
    : out_(out),
      json_(format == PlanFormat::Json),
      devices_(format == PlanFormat::Devices),
      refs_(refs),
      levels_(levels),
      range_(range),
      wallClearance_(wallClearance),
      rangePerRoom_(!(range > 0.0f)),
      geographic_(geographic),
      toTerminal_(toTerminal),
      labelPrefix_(labelPrefix) {
    if (devices_) {
        // To the millimetre: the places of a drawing in metres, in 3 decimals.
        const double metres = geographic_ != nullptr ? 1.0 : metresPerUnit(units);
        // Without a known length for the unit, the member's default number of decimals stays. A
        // floor in longitude and latitude is planned in metres, hence the 1.0.
        if (metres > 0) decimals_ = millimetreDecimals(metres);
        // The column names here and the fields in room() must stay in the same order, including
        // the optional ones, because nothing else ties them together.
        out_.put(geographic_ != nullptr ? "label,room,longitude,latitude,range,wallClearance"
                                        : "label,room,x,y,range,wallClearance");
        out_.put(",wall1,toWall1,wall2,toWall2");
        out_.put(refs_ ? ",ref" : "");
        out_.put(levels_ ? ",level\n" : "\n");
        return;
    }
    if (!json_) {
        out_.put(geographic_ != nullptr ? "room,longitude,latitude,label" : "room,x,y,label");
        out_.put(levels_ ? ",level\n" : "\n");
        return;
    }
    const std::string unit = unitName(units);
    out_.put("{");
    out_.put('\n');
    out_.put("  \"unit\": ");
    // An unknown unit is written as null, so the member is always there for a reader.
    if (unit.empty()) {
        out_.put("null");
    } else {
        putJsonText(out_, unit);
    }
    out_.put(",");
    out_.put('\n');
    if (geographic_ != nullptr) {
        // Lengths are metres, positions longitude and latitude.
        out_.put("  \"coordinates\": \"longitude/latitude\",");
        out_.put('\n');
        out_.put("  \"planeOrigin\": ");
        putPoint(out_, {geographic_->longitude, geographic_->latitude});
        out_.put(",");
        out_.put('\n');
    }
    // A range that is not above zero means that each room brings its own: it is left out here, and
    // room() writes it with the room instead.
    if (!rangePerRoom_) {
        out_.put("  \"range\": ");
        putShortest(out_, range);
        out_.put(",");
        out_.put('\n');
    }
    if (!rule.empty()) {
        out_.put("  \"rule\": ");
        putJsonText(out_, rule);
        out_.put(",");
        out_.put('\n');
    }
    // A checked layout is named as such whatever `layout` says, because it was not laid by either
    // of the two ways.
    out_.put(checked                          ? "  \"layout\": \"checked\","
             : layout == PlanLayout::Covering ? "  \"layout\": \"covering\","
                                              : "  \"layout\": \"fewest\",");
    out_.put('\n');
    if (wallClearance > 0) {
        out_.put("  \"wallClearance\": ");
        putShortest(out_, wallClearance);
        out_.put(",");
        out_.put('\n');
    }
    if (sight != SightRule::None) {
        out_.put(sight == SightRule::Walls ? "  \"blockedBy\": [\"walls\"],"
                                           : "  \"blockedBy\": [\"walls\", \"columns\"],");
        out_.put('\n');
    }
    // The array stays open without a line end: room() starts with the comma and the line end, and
    // finish() closes the array.
    out_.put("  \"rooms\": [");
}

// Appends one room in the format chosen at construction. The counters are brought up to date
// first, for each format, because the labels, the commas and finish() rely on them.
void FloorWriter::room(const DrawingRoom& room, const FloorLayout& layout, float range) {
    ++rooms_;
    // Must be read before this room's sensors are added. After rooms with 5 sensors in all, this
    // room's third sensor has i = 2 and is passed the number 8.
    const std::uint64_t before = sensors_;  // the floor's sensors in the rooms before
    const auto label = [&](std::size_t i) { return layoutLabel(layout, i, labelPrefix_, before + i + 1); };
    sensors_ += layout.sensors.size();
    lowerBound_ += layout.lowerBound;
    // A floor given in longitude and latitude is written back so.
    const auto placed = [this](Point p) { return geographic_ != nullptr ? toLonLat(*geographic_, p) : p; };
    // The drawn floor is already in longitude and latitude and is written as it stands. Sensors,
    // witness points and gaps are in the plane and go through placed(); converting the drawn floor
    // as well would shift it.
    const Floor& drawn = geographic_ != nullptr ? room.drawn : room.floor;
    if (devices_) {
        // Kept for the table finish() writes. A room without sensors gives no device row, so that
        // table is the one place where it appears.
        counts_.push_back({room.name, room.level, layout.sensors.size()});
        const std::string ranged = shortestText(rangePerRoom_ ? range : range_);
        // A clearance that is not above zero is written as 0, so the column is never empty.
        const std::string kept = shortestText(wallClearance_ > 0 ? wallClearance_ : 0.0f);
        for (std::size_t i = 0; i < layout.sensors.size(); ++i) {
            const Point p = placed(layout.sensors[i]);
            putCsvText(out_, label(i), toTerminal_);
            out_.put(',');
            putCsvText(out_, room.name, toTerminal_);
            for (const std::string& field :
                 {shortestDoubleText(p.x), shortestDoubleText(p.y), ranged, kept}) {
                out_.put(',');
                out_.put(field);
            }
            // Measured from the sensor's place in the plane, not from the converted p, because in
            // degrees the distances would mean nothing. A wall that is not found still gives its
            // two commas, which keeps the later columns in line.
            for (const WallOffset& offset : settingOut(room.floor, layout.sensors[i])) {
                out_.put(',');
                if (offset.found) out_.put(compassSide(offset.toward));
                out_.put(',');
                if (offset.found) out_.put(roundedText(offset.distance, decimals_));
            }
            if (refs_) {
                out_.put(',');
                putCsvText(out_, room.ref, toTerminal_);
            }
            if (levels_) {
                out_.put(',');
                putCsvText(out_, room.level, toTerminal_);
            }
            out_.put('\n');
        }
        return;
    }
    if (!json_) {
        for (std::size_t i = 0; i < layout.sensors.size(); ++i) {
            const Point p = placed(layout.sensors[i]);
            putCsvText(out_, room.name, toTerminal_);
            out_.put(',');
            out_.put(shortestDoubleText(p.x));
            out_.put(',');
            out_.put(shortestDoubleText(p.y));
            out_.put(',');
            putCsvText(out_, label(i), toTerminal_);
            if (levels_) {
                out_.put(',');
                putCsvText(out_, room.level, toTerminal_);
            }
            out_.put('\n');
        }
        return;
    }
    // The comma goes before each room but the first, as the number of rooms to come is not known
    // here. The counter has already been raised, so the first room sees 1.
    out_.put(rooms_ > 1 ? "," : "");
    out_.put('\n');
    out_.put("    {");
    out_.put('\n');
    // Ends with a comma, so it suits only members that have another after them; "labels" closes
    // the room and is written without one.
    const auto textMember = [&](const char* key, const std::string& text) {
        out_.put(std::string("      \"") + key + "\": ");
        putJsonText(out_, text);
        out_.put(",");
        out_.put('\n');
    };
    textMember("name", room.name);
    // A room drawn inside another, and a hole in it.
    if (!room.within.empty()) textMember("within", room.within);
    if (!room.ref.empty()) textMember("ref", room.ref);
    if (!room.levels.empty()) {
        // The levels of an indoor map the room lies on.
        out_.put("      \"levels\": [");
        for (std::size_t i = 0; i < room.levels.size(); ++i) {
            if (i > 0) out_.put(", ");
            putJsonText(out_, room.levels[i]);
        }
        out_.put("],");
        out_.put('\n');
    }
    // The level it is planned on, of a map planned a level a floor.
    if (!room.level.empty()) textMember("level", room.level);
    // Written here exactly when the opening left it out, so the range appears once for the floor
    // or once for each room.
    if (rangePerRoom_) {
        out_.put("      \"range\": ");
        putShortest(out_, range);
        out_.put(",");
        out_.put('\n');
    }
    out_.put("      \"outline\": ");
    putRing(out_, drawn.outline);
    out_.put(",");
    out_.put('\n');
    out_.put("      \"columns\": [");
    for (std::size_t i = 0; i < drawn.columns.size(); ++i) {
        if (i > 0) out_.put(", ");
        putRing(out_, drawn.columns[i]);
    }
    out_.put("],");
    out_.put('\n');
    out_.put("      \"sensorCount\": " + std::to_string(layout.sensors.size()) + ",");
    out_.put('\n');
    out_.put("      \"lowerBound\": " + std::to_string(layout.lowerBound) + ",");
    out_.put('\n');
    if (!layout.lowerBoundWitness.empty()) {
        // Points of the floor pairwise more than RANGE apart: one sensor
        // each, whatever the layout.
        out_.put("      \"lowerBoundWitness\": [");
        for (std::size_t i = 0; i < layout.lowerBoundWitness.size(); ++i) {
            if (i > 0) out_.put(", ");
            putPoint(out_, placed(layout.lowerBoundWitness[i]));
        }
        out_.put("],");
        out_.put('\n');
    }
    // No layout can use fewer sensors than the lower bound, so reaching it proves the count. An
    // empty layout is left out, or 0 sensors against a bound of 0 would pass as a proof.
    if (!layout.sensors.empty() && layout.sensors.size() == layout.lowerBound) {
        out_.put("      \"provedFewest\": true,");
        out_.put('\n');
    }
    const Coverage& coverage = layout.coverage;
    // A point no sensor sees is infinitely far, which JSON cannot say.
    const bool finite = std::isfinite(coverage.farthest);
    // An infinite distance becomes null, while the point it belongs to is written all the same.
    out_.put("      \"coverage\": {\"farthest\": " +
             (finite ? shortestDoubleText(coverage.farthest) : std::string("null")) +
             ", \"farthestPoint\": ");
    putPoint(out_, placed(coverage.farthestPoint));
    out_.put(", \"coveredShare\": " + shortestDoubleText(coverage.coveredShare) +
             ", \"fullyCovered\": " + (coverage.fullyCovered ? "true" : "false") + "},");
    out_.put('\n');
    if (layout.kept > 0) {
        // Planned round sensors already there: the first of its sensors.
        out_.put("      \"keptSensors\": " + std::to_string(layout.kept) + ",");
        out_.put('\n');
    }
    if (layout.checked) {
        // A layout made elsewhere: set against the fewest a plan lays, what
        // it could do without, what is wrong with it, and what it leaves out.
        out_.put("      \"check\": {\"fewest\": " +
                 (layout.fewest > 0 ? std::to_string(layout.fewest) : std::string("null")) +
                 ", \"needless\": [");
        // Skipped entries make the index useless for placing commas, so a flag tells whether one
        // was written. If the second and third of three sensors are needless, the second goes
        // without a comma and the third with one. The flag is set again for the faults.
        bool first = true;
        for (std::size_t i = 0; i < layout.needless.size(); ++i) {
            if (!layout.needless[i]) continue;
            out_.put(first ? "" : ", ");
            first = false;
            putJsonText(out_, label(i));
        }
        out_.put("], \"faults\": [");
        first = true;
        for (std::size_t i = 0; i < layout.faults.size(); ++i) {
            if (layout.faults[i].empty()) continue;
            out_.put(first ? "{\"label\": " : ", {\"label\": ");
            first = false;
            putJsonText(out_, label(i));
            out_.put(", \"fault\": ");
            putJsonText(out_, layout.faults[i]);
            out_.put("}");
        }
        out_.put("], \"uncovered\": [");
        for (std::size_t i = 0; i < layout.uncovered.size(); ++i) {
            const Floor& region = layout.uncovered[i];
            // The uncovered regions were found in the plane, so each corner is converted on the
            // way out; for a drawing in its own coordinates placed() returns it unchanged.
            const auto placedRing = [&](const Polygon& ring) {
                Polygon out;
                for (const Point p : ring) out.push_back(placed(p));
                return out;
            };
            out_.put(i > 0 ? ", {\"outline\": " : "{\"outline\": ");
            putRing(out_, placedRing(region.outline));
            out_.put(", \"holes\": [");
            for (std::size_t h = 0; h < region.columns.size(); ++h) {
                if (h > 0) out_.put(", ");
                putRing(out_, placedRing(region.columns[h]));
            }
            out_.put("]}");
        }
        out_.put("]},");
        out_.put('\n');
    }
    out_.put("      \"sensors\": [");
    // "sensors" and "labels" are arrays in the same order, so a reader pairs them by index. Both
    // are written for a room without sensors too, as empty arrays.
    for (std::size_t i = 0; i < layout.sensors.size(); ++i) {
        out_.put(i > 0 ? "," : "");
        out_.put('\n');
        out_.put("        ");
        putPoint(out_, placed(layout.sensors[i]));
    }
    out_.put('\n');
    out_.put("      ],");
    out_.put('\n');
    out_.put("      \"labels\": [");
    for (std::size_t i = 0; i < layout.sensors.size(); ++i) {
        if (i > 0) out_.put(", ");
        putJsonText(out_, label(i));
    }
    out_.put("]");
    out_.put('\n');
    out_.put("    }");
}

// To be called once, after the last room. It adds the totals that room() gathered; with no rooms
// at all the JSON array is closed empty and is still well formed.
void FloorWriter::finish() {
    if (devices_) {
        // Each room's count after a blank line, as a table of its own.
        out_.put(levels_ ? "\nroom,sensors,level\n" : "\nroom,sensors\n");
        for (const RoomCount& each : counts_) {
            putCsvText(out_, each.name, toTerminal_);
            out_.put(',');
            out_.put(std::to_string(each.sensors));
            if (levels_) {
                out_.put(',');
                putCsvText(out_, each.level, toTerminal_);
            }
            out_.put('\n');
        }
        out_.put("total,");
        out_.put(std::to_string(sensors_));
        out_.put('\n');
        out_.flush();
        return;
    }
    // The plain table needs nothing after its rows, so what is buffered just goes out.
    if (!json_) {
        out_.flush();
        return;
    }
    out_.put('\n');
    out_.put("  ],");
    out_.put('\n');
    // The lower bound here is the sum of the rooms' own bounds, as the sensor count is the sum of
    // their sensors.
    out_.put("  \"total\": {\"rooms\": " + std::to_string(rooms_) + ", \"sensorCount\": " +
             std::to_string(sensors_) + ", \"lowerBound\": " + std::to_string(lowerBound_) + "}");
    out_.put('\n');
    out_.put("}");
    out_.endLine();
}

}  // namespace sensor_layout
