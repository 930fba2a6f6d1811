// What every drawing of a plan shares, whether SVG or DXF: the colours,
// the size a viewer first shows, the marker at each sensor, the legend's
// lines, and where a room's name goes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "floor_plan.h"
#include "floor_rooms.h"
#include "room_plan.h"

namespace sensor_layout {

// The pictures' colours: floor within reach and out of it, each disc's
// edge, and the sensors; and the hatching of the floor a checked layout
// leaves out.
inline constexpr const char* kCoveredColour = "#9fd8a8";
inline constexpr const char* kUncoveredColour = "#f4b6b0";
inline constexpr const char* kReachColour = "#4c9a5a";
inline constexpr const char* kSensorColour = "#1b5e20";
inline constexpr const char* kGapColour = "#c62828";

// The size a viewer first shows: 800 pixels wide, or less for a tall
// drawing, so that the whole of it, legend included, fits a window or
// screen 900 pixels high.
struct PixelSize {
    double width = 0.0;
    double height = 0.0;
};
PixelSize pixelSize(double width, double height);

// The legend's lines: the room, the layout, its coverage, the covering grid
// and the lower bound, as a person reads them (the same in every drawing).
std::vector<std::string> planLegend(const Plan& plan);

// The radius of the small circle that marks each sensor in a drawing: a
// sixth of its reach, but at most 1/120 of the room's longer side, so that
// markers stay apart and small beside the room.
float sensorMarkerRadius(const Plan& plan);

// Where a room's name goes: the middle of its bounds when that is floor,
// else its first sensor.
Point roomLabelPoint(const DrawingRoom& room, const FloorLayout& layout);

// The text a drawing names a room by: its name and how many sensors it
// takes ("Meeting 1 - 3").
std::string roomNameText(const DrawingRoom& room, const FloorLayout& layout);

// Where a room's name text goes and how large: the centre of its box and
// its height, inside the room, clear of its walls and columns and of every
// sensor's dot of `marker`, where it stands farthest from them. The text
// is `width` times its height wide; it is at most `height` high, and no
// higher than a third of the room nor wider than it, and then as large as
// fits, down to a third of that; else at the old point, a third as high.
struct NameSpot {
    Point centre;
    double height = 0.0;
};
// `keepClear`: boxes the name stays off too where it can (sensors'
// labels), else it may meet them.
NameSpot roomNameSpot(const DrawingRoom& room, const FloorLayout& layout, double width, double height,
                      double marker, const std::vector<Box>& keepClear = {});

// The box a name at `spot` takes, `width` wide a unit of its height.
Box nameBox(const NameSpot& spot, double width);

// Each sensor's setting out drawn on a sheet: a line from it to each of
// its two walls (where it stands off them) and the length written on it,
// to the millimetre in the drawing's unit, as the device schedule gives it.
struct SetOutLine {
    Point sensor;
    Point wall;
    std::string length;
};
std::vector<SetOutLine> setOutLines(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts);

// Where each sensor's label starts (its baseline's left end), beside the
// sensor's dot of `marker`: above to the right, or where that would meet a
// label placed before it or another sensor's dot, below to the right, above
// to the left or below to the left, the first that is clear (else above to
// the right). With a `room`, the first clear side that also lies on its
// floor with no wall through it comes first, so that a label stays in its
// own room where it can. `widths` holds each label's width, `height` their
// height, in the drawing's units.
std::vector<Point> labelPlaces(const std::vector<Point>& sensors, const std::vector<double>& widths,
                               double height, double marker, const Floor* room = nullptr);

// A sensor's label on a sheet: its dot, its width and the room it stands
// in (an index into the sheet's rooms; past them for none).
struct SheetLabel {
    Point at;
    double width = 0.0;
    std::size_t room = 0;
};
struct LabelPlace {
    Point start;          // its baseline's left end
    bool leader = false;  // set apart from its dot: a line joins them
    // No clear place was found: it meets another label, a dot or a name.
    bool crowded = false;
};

// Where each label of a sheet goes, as labelPlaces places a room's, but
// clear of the labels and dots of every room and of `obstacles` (the
// rooms' names), and within `frame` when one is given; where none of its
// four sides is clear, the nearest clear place in up to `rings` rings of
// label-sized steps round its dot, with a leader (else above to the right,
// where it meets another).
// How far a sheet's labels may go from their dots, in label-sized steps.
inline constexpr int kLabelRings = 16;

std::vector<LabelPlace> sheetLabelPlaces(const std::vector<SheetLabel>& labels,
                                         const std::vector<const Floor*>& rooms, double height, double marker,
                                         const Box* frame, int rings, const std::vector<Box>& obstacles);

// The box a label of `width` and `height` starting at `start` (its
// baseline's left end) takes: from a fifth of its height below the
// baseline to the top of its capitals.
Box labelBox(Point start, double width, double height);

// The boxes of labels starting at `starts`, each as wide as `widths` says
// and a fifth wider still, with a quarter of their height round them: what
// a room's name keeps clear of, so that the two never touch however a
// viewer's font draws them.
std::vector<Box> labelMargins(const std::vector<Point>& starts, const std::vector<double>& widths,
                              double height);

// Where a drawing's text sets its lines: each line's baseline, up from its
// anchor along the text's own upright (the first line's first), for lines
// 5/3 of the height apart as CAD programs set them; and the font size that
// gives capitals of the text's height (a sans-serif font's are 0.72 of it).
std::vector<double> drawnTextBaselines(const DrawnText& text);
double drawnTextFontSize(const DrawnText& text);

// How wide a line of text is, in its font size: about half a size a
// character of a sans-serif font (counting characters, not bytes).
double textWidth(std::string_view text);

// The legend of a floor's picture and drawing, a line each. A
// `wallClearance` above 0 is how far sensors were kept from the walls.
std::vector<std::string> floorLegend(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                                     float range, PlanLayout layout, float wallClearance);

}  // namespace sensor_layout
