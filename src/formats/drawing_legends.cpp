/*
 * Turns finished plans into the words and positions a drawing of them needs: legend sentences, a
 * spot for a room's name, places for the sensors' labels and the lines that set sensors out from
 * walls. Nothing is kept between calls; each function works from its arguments and hands back new
 * values. Text and lists are matched by position, so a floor's layouts must stand in the order of
 * its rooms. Names and sensor labels are tested with the same boxClearance, which asks how a box
 * lies to a floor's walls. Placement is greedy: a label put down earlier holds its place and later
 * ones go round it.
 */
#include "drawing_legends.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "drawing_units.h"
#include "plan_text.h"
#include "setting_out.h"

namespace sensor_layout {
namespace {

// The product is taken in 64 bits, so two counts that each fit 32 bits cannot overflow it. A grid
// of 4 by 3 reads "4 x 3 = 12 sensors".
std::string gridText(std::uint64_t nx, std::uint64_t ny) {
    return std::to_string(nx) + " x " + std::to_string(ny) + " = " + std::to_string(nx * ny) + " sensors";
}

// The grid's nx and ny are read once `found` is true; otherwise the sentence gives the limit on
// sensors instead of a count.
std::string fullCoverageText(const Plan& plan) {
    if (!plan.fullCoverage.found) {
        return "A covering grid needs more than " + std::to_string(plan.input.maxSensors) + " sensors";
    }
    return "A covering grid needs " + gridText(plan.fullCoverage.nx, plan.fullCoverage.ny);
}

// Report and Covering layouts are grids, so their count is columns times rows with a spacing each
// way. A Fewest layout has no rows to multiply and takes its total from sensorCount.
std::string layoutText(const Plan& plan) {
    switch (plan.input.layout) {
        case PlanLayout::Report:
        case PlanLayout::Covering:
            return std::string(plan.input.layout == PlanLayout::Report ? "Report layout: "
                                                                       : "Covering layout: ") +
                   gridText(plan.xs.size(), plan.ys.size()) + ", spacing " + lengthText(plan.spacingX) +
                   "m x " + lengthText(plan.spacingY) + "m";
        case PlanLayout::Fewest: return "Fewest layout: " + std::to_string(plan.sensorCount()) + " sensors";
    }
    // Reached by a value that is none of the cases above; the legend then holds an empty line in
    // this place.
    return "";
}

}  // namespace

// One scale serves both sides, so the proportions stay and the tighter limit decides. A 20 x 10
// floor gets min(40, 86) = 40 and becomes 800 x 400; a 10 x 20 floor gets min(80, 43) = 43 and
// becomes 430 x 860. Both sizes must be above zero, as they are divided by.
PixelSize pixelSize(double width, double height) {
    constexpr double kMostWidth = 800.0;
    constexpr double kMostHeight = 860.0;
    const double scale = std::min(kMostWidth / width, kMostHeight / height);
    return {width * scale, height * scale};
}

// The lines come in a fixed order and number, whatever the plan holds. Halving the range gives the
// reach: a range of 5 is a reach of 2.5, the figure the farthest point is to be compared with.
std::vector<std::string> planLegend(const Plan& plan) {
    const auto length = static_cast<double>(plan.input.length);
    const auto breadth = static_cast<double>(plan.input.breadth);
    const double radius = static_cast<double>(plan.input.range) / 2.0;
    return {
        // The reach, which is what a point of the floor is measured against,
        // beside the range (its diameter) that the numbers were given as.
        "Reach " + lengthText(radius) + "m, range " + lengthText(plan.input.range) + "m, room " +
            lengthText(length) + "m x " + lengthText(breadth) + "m",
        layoutText(plan),
        "Covered: " + percentText(plan.coverage.coveredShare) + " of the floor" +
            (plan.coverage.fullyCovered ? ", all of it" : ""),
        "Farthest point from a sensor: " + lengthText(plan.coverage.farthest) + "m; each reaches " +
            lengthText(radius) + "m",
        fullCoverageText(plan),
        "Any layout that covers the floor needs at least " + std::to_string(plan.lowerBound) + " sensors",
    };
}

// A dot is a twelfth of the range across its radius, but no more than 1/120 of the longer side, so
// that long ranges do not give blots. With range 6 in a 20 x 10 room the choice is between 0.5 and
// 0.167, and 0.167 is taken.
float sensorMarkerRadius(const Plan& plan) {
    const float extent = std::max(plan.input.length, plan.input.breadth);
    return std::min(plan.input.range / 2.0f / 6.0f, extent / 120.0f);
}

// The middle of the bounding box can miss the floor, as in an L-shaped room or where a column
// stands there. The first sensor is then used instead. With no sensors the middle is returned even
// when it is off the floor.
Point roomLabelPoint(const DrawingRoom& room, const FloorLayout& layout) {
    const Box box = boxOf(room.floor.outline);
    const Point middle{(box.left + box.right) / 2, (box.bottom + box.top) / 2};
    if (onFloor(middle, room.floor, 0.0) || layout.sensors.empty()) return middle;
    return layout.sensors.front();
}

std::string roomNameText(const DrawingRoom& room, const FloorLayout& layout) {
    return room.name + " - " + std::to_string(layout.sensors.size());
}

// Gives each line's height relative to the anchor, y upwards, first line first; no lines give an
// empty list. For two lines of height 3 the spacing is 5, and `vertical` 0 gives 0 and -5.
std::vector<double> drawnTextBaselines(const DrawnText& text) {
    const double spacing = 5.0 / 3.0 * text.height;
    const double lines = static_cast<double>(text.lines.size());
    // The first line's baseline, from the anchor: on it, or the whole
    // block's bottom (a descender's fifth below the last baseline), middle
    // or top there.
    double first = 0.0;
    // Lifts the block so that its last baseline is a fifth of the height above the anchor: two
    // lines of height 3 get 5.6 and 0.6.
    if (text.vertical == 1) first = (lines - 1) * spacing + 0.2 * text.height;
    // Half the block's extent, less the height of the first line. Two lines of height 3 get 1 and
    // -4, so the text runs from 4 down to -4 about the anchor. Descenders are not counted here.
    if (text.vertical == 2) first = ((lines - 1) * spacing + text.height) / 2 - text.height;
    if (text.vertical == 3) first = -text.height;
    std::vector<double> baselines;
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        baselines.push_back(first - static_cast<double>(i) * spacing);
    return baselines;
}

// A text height of 7.2 gives a font size of 10.
double drawnTextFontSize(const DrawnText& text) { return text.height / 0.72; }

// No text size comes in, so the result is for a size of 1 and has to be multiplied by the real
// one. Characters are counted, not bytes: a "ü" takes two bytes in UTF-8 yet counts once, so
// "Büro" gives 4 x 0.6 = 2.4.
double textWidth(std::string_view text) {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
    });
    return 0.6 * static_cast<double>(characters);
}

namespace {

// How far the box reaches clear of the room's walls and columns and of
// its sensors' dots, or a negative figure when it crosses one or leaves
// the floor: its corners, edges' middles and middle on the floor, no
// corner of a wall inside it.
// Once it is no more than `beat`, the rest is not asked.
double boxClearance(const Floor& floor, const ColumnBoxes& boxes, const RingBands& bands,
                    const std::vector<Point>& sensors, const Box& box, double marker, double beat) {
    // Fifteen points, five across and three up, must be on the floor. The wall tests below cannot
    // replace this: a box lying wholly outside the room, or wholly within a column, is crossed by
    // no wall.
    for (int i = 0; i <= 4; ++i) {
        for (int j = 0; j <= 2; ++j) {
            const Point p{box.left + (box.right - box.left) * i / 4,
                          box.bottom + (box.top - box.bottom) * j / 2};
            if (!onFloor(p, floor, boxes, bands, 0.0)) return -1.0;
        }
    }
    // Whether the wall a -> b passes through the box (clipped to it, some
    // of it is left).
    const auto crosses = [&](Point a, Point b) {
        // The part of the wall still within the box, as fractions of the way from a to b; each
        // edge of the box cuts it shorter. For a box 0..10 by 0..4 and a wall from (-5, 2) to (15,
        // 2), the left edge sets `from` to 0.25 and the right edge sets `to` to 0.75, so the wall
        // crosses.
        double from = 0.0;
        double to = 1.0;
        const auto side = [&](double p, double q) {
            // The wall runs parallel to this edge, so there is nothing to divide by: it is either
            // strictly on the inner side or out. A wall lying along the edge does not count as
            // crossing.
            if (p == 0) return q > 0;
            const double t = q / p;
            if (p < 0)
                from = std::max(from, t);
            else
                to = std::min(to, t);
            // Strict, so a wall that touches the box at a single point does not cross it.
            return from < to;
        };
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        return side(-dx, a.x - box.left) && side(dx, box.right - a.x) && side(-dy, a.y - box.bottom) &&
               side(dy, box.top - a.y);
    };
    // Distance from a point to the box, zero for a point inside or on its edge.
    const auto away = [&](Point p) {
        const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
        const double dy = std::max({box.bottom - p.y, 0.0, p.y - box.top});
        return std::sqrt(dx * dx + dy * dy);
    };
    double clearance = std::numeric_limits<double>::infinity();
    const auto walls = [&](const Polygon& ring) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i];
            // The remainder joins the last corner to the first, so the ring need not repeat its
            // first corner.
            const Point b = ring[(i + 1) % ring.size()];
            if (crosses(a, b)) return false;
            // The nearest a wall comes to the box: to one of its corners,
            // or a corner of the wall to the box.
            for (const Point corner : {Point{box.left, box.bottom}, Point{box.right, box.bottom},
                                       Point{box.right, box.top}, Point{box.left, box.top}})
                clearance = std::min(clearance, distance(corner, closestOnSegment(corner, a, b)));
            // One end of the wall is enough, as b is the next wall's a.
            clearance = std::min(clearance, away(a));
        }
        return true;
    };
    // Sensors come before walls because they are the cheaper test and may already bring the figure
    // down to `beat`. Taking off two marker radii leaves a dot's radius free beyond the dot
    // itself, and the figure can go below zero. What is returned early is then just some value not
    // above `beat`, not the true clearance.
    for (const Point sensor : sensors) {
        clearance = std::min(clearance, away(sensor) - 2 * marker);
        if (clearance <= beat) return clearance;
    }
    if (!walls(floor.outline)) return -1.0;
    for (const Polygon& column : floor.columns) {
        if (clearance <= beat) return clearance;
        if (!walls(column)) return -1.0;
    }
    return clearance;
}

}  // namespace

// `start` is the left end of the baseline. The box reaches a fifth of the height below it and four
// fifths above: with height 2 at y = 0 it runs from -0.4 to 1.6.
Box labelBox(Point start, double width, double height) {
    Box box;
    box.add({start.x, start.y - 0.2 * height});
    box.add({start.x + width, start.y + 0.8 * height});
    return box;
}

// Each label's box with room to spare: a fifth more width to the right, then a quarter of the
// height on every side. A label 10 wide and 4 high at (0, 0) gives 0..12 by -0.8..3.2, and then
// -1..13 by -1.8..4.2. There must be a width for each start.
std::vector<Box> labelMargins(const std::vector<Point>& starts, const std::vector<double>& widths,
                              double height) {
    std::vector<Box> boxes;
    boxes.reserve(starts.size());
    const double margin = height / 4;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        Box box = labelBox(starts[k], 1.2 * widths[k], height);
        box.add({box.left - margin, box.bottom - margin});
        box.add({box.right + margin, box.top + margin});
        boxes.push_back(box);
    }
    return boxes;
}

// Tries a lattice of centres at falling sizes and takes the centre with the most clearance at the
// first size that fits at all. Size therefore counts for more than clearance. `width` is the
// name's width for a height of 1, as nameBox multiplies it by the height.
NameSpot roomNameSpot(const DrawingRoom& room, const FloorLayout& layout, double width, double height,
                      double marker, const std::vector<Box>& keepClear) {
    const Box bounds = boxOf(room.floor.outline);
    const ColumnBoxes boxes = columnBoxes(room.floor);
    const RingBands bands = ringBands(room.floor.outline);
    constexpr int kSpots = 24;  // a side of the lattice of centres tried
    // The height asked for, cut to a third of the room's height and to the height at which the
    // name just spans the room. A room 12 x 9 with a name of width 6 and height 5 gives min(5, 3,
    // 2) = 2, so the sizes tried are 2, 1.5, 1 and 0.67.
    const double largest =
        std::min({height, (bounds.top - bounds.bottom) / 3, (bounds.right - bounds.left) / width});
    // Only the boxes near the room can meet its name.
    std::vector<Box> near;
    for (const Box& other : keepClear) {
        if (other.left < bounds.right && bounds.left < other.right && other.bottom < bounds.top &&
            bounds.bottom < other.top)
            near.push_back(other);
    }
    const auto meets = [&](const Box& box) {
        return std::any_of(near.begin(), near.end(), [&](const Box& other) {
            return box.left < other.right && other.left < box.right && box.bottom < other.top &&
                   other.bottom < box.top;
        });
    };
    // Clear of the labels at any size first, then at any size apart from them.
    for (const bool clearOfLabels : {true, false}) {
        // With no label near, this pass would do the same work as the second one.
        if (clearOfLabels && near.empty()) continue;
        for (const double scale : {1.0, 0.75, 0.5, 1.0 / 3}) {
            const double h = largest * scale;
            NameSpot best{{}, h};
            double most = -1.0;
            for (int i = 0; i < kSpots; ++i) {
                for (int j = 0; j < kSpots; ++j) {
                    // The half puts centres in the middle of the lattice's cells, so none lies on
                    // the edge of the bounds.
                    const Point centre{bounds.left + (bounds.right - bounds.left) * (i + 0.5) / kSpots,
                                       bounds.bottom + (bounds.top - bounds.bottom) * (j + 0.5) / kSpots};
                    const Box box = nameBox({centre, h}, width);
                    if (clearOfLabels && meets(box)) continue;
                    // A clearance of zero or less is of no use, so the figure to beat starts at
                    // zero although `most` starts below it.
                    const double clearance = boxClearance(room.floor, boxes, bands, layout.sensors, box,
                                                          marker, std::max(most, 0.0));
                    if (clearance > most) {
                        most = clearance;
                        best.centre = centre;
                    }
                }
            }
            if (most > 0) return best;
        }
    }
    // No size fitted anywhere. The name goes to the room's label point at the smallest size tried,
    // where it may lie over walls, dots or labels.
    return {roomLabelPoint(room, layout), largest / 3};
}

Box nameBox(const NameSpot& spot, double width) {
    Box box;
    box.add({spot.centre.x - width * spot.height / 2, spot.centre.y - spot.height / 2});
    box.add({spot.centre.x + width * spot.height / 2, spot.centre.y + spot.height / 2});
    return box;
}

// One line for each usable offset of each sensor, from the sensor to the point the offset leads
// to. For a sensor at (2, 3), an offset toward (-1, 0) of 2 ends at (0, 3). `layouts` needs an
// entry for every room, in the rooms' order.
std::vector<SetOutLine> setOutLines(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts) {
    const double metres = floors.geographic ? 1.0 : metresPerUnit(floors.units);
    // A unit with no known length in metres falls back to three decimals.
    const int decimals = metres > 0 ? millimetreDecimals(metres) : 3;
    std::vector<SetOutLine> lines;
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        for (const Point sensor : layouts[r].sensors) {
            for (const WallOffset& offset : settingOut(floors.rooms[r].floor, sensor)) {
                // Written as a negation so that a distance that is not a number is dropped too,
                // along with zero, which would draw no line.
                if (!offset.found || !(offset.distance > 0)) continue;
                lines.push_back({sensor,
                                 {sensor.x + offset.toward.x * offset.distance,
                                  sensor.y + offset.toward.y * offset.distance},
                                 roundedText(offset.distance, decimals)});
            }
        }
    }
    return lines;
}

// Places are returned in the order of the labels, one for each, even where no clear place was
// found. Labels are settled one after another, so a different order can give different places.
std::vector<LabelPlace> sheetLabelPlaces(const std::vector<SheetLabel>& labels,
                                         const std::vector<const Floor*>& rooms, double height, double marker,
                                         const Box* frame, int rings, const std::vector<Box>& obstacles) {
    std::vector<LabelPlace> places;
    places.reserve(labels.size());
    if (labels.empty()) return places;
    // Labels and dots sorted into cells as large as the widest label and
    // its dot, so that a box meets only what is in the cells round it.
    const double gap = 1.5 * marker;
    double widest = 0.0;
    Box bounds;
    for (const SheetLabel& label : labels) {
        widest = std::max(widest, label.width);
        bounds.add(label.at);
    }
    if (frame != nullptr) {
        bounds.add({frame->left, frame->bottom});
        bounds.add({frame->right, frame->top});
    }
    // The tiny last value keeps the cell above zero when labels, height and marker are all zero,
    // as the cell is divided by below.
    const double cell = std::max({widest + 2 * gap, height + 2 * gap, 1e-300});
    // The cap keeps the table to at most 4097 cells each way when labels are tiny beside the
    // floor; what lies farther out shares the last cell.
    const auto across = static_cast<std::size_t>(std::min((bounds.right - bounds.left) / cell, 4096.0)) + 1;
    const auto up = static_cast<std::size_t>(std::min((bounds.top - bounds.bottom) / cell, 4096.0)) + 1;
    const auto cellOf = [&](double at, double from, std::size_t count) {
        const double i = std::floor((at - from) / cell);
        // Anything not above zero, a value that is not a number included, goes to the first cell
        // before the cast, since a negative number cannot be converted to an unsigned type.
        return !(i > 0) ? std::size_t{0} : std::min(static_cast<std::size_t>(i), count - 1);
    };
    std::vector<std::vector<std::uint32_t>> dots(across * up);
    for (std::size_t k = 0; k < labels.size(); ++k)
        dots[cellOf(labels[k].at.y, bounds.bottom, up) * across + cellOf(labels[k].at.x, bounds.left, across)]
            .push_back(static_cast<std::uint32_t>(k));
    std::vector<std::vector<Box>> placed(across * up);
    // What is there already (the rooms' names), larger than a cell: in each
    // cell it covers.
    for (const Box& obstacle : obstacles) {
        const std::size_t firstColumn = cellOf(obstacle.left, bounds.left, across);
        const std::size_t lastColumn = cellOf(obstacle.right, bounds.left, across);
        const std::size_t firstRow = cellOf(obstacle.bottom, bounds.bottom, up);
        const std::size_t lastRow = cellOf(obstacle.top, bounds.bottom, up);
        for (std::size_t r = firstRow; r <= lastRow; ++r) {
            for (std::size_t c = firstColumn; c <= lastColumn; ++c)
                placed[r * across + c].push_back(obstacle);
        }
    }
    // Each room's walls, sorted for asking, once a label asks for them.
    std::vector<std::optional<std::pair<ColumnBoxes, RingBands>>> walls(rooms.size());
    // A room's sorted walls are built on first use and kept for its later labels. No sensors are
    // passed, as `clear` tests the dots, and a beat of -1 lets no early stop hide a crossing. Zero
    // passes, so a label may touch a wall.
    const auto onItsFloor = [&](std::size_t room, const Box& box) {
        if (!walls[room]) walls[room].emplace(columnBoxes(*rooms[room]), ringBands(rooms[room]->outline));
        return boxClearance(*rooms[room], walls[room]->first, walls[room]->second, {}, box, 0.0, -1.0) >= 0;
    };
    // An index no label has: given to `clear` as `self`, it exempts no dot.
    const std::size_t none = labels.size();
    // On a sheet, labels keep a sixth of their height apart: a font's box
    // reaches that far above and below the one a label is placed by (its
    // ascent and descent), and a reader of the sheet sees those boxes.
    const double pad = rings > 0 ? 0.17 * height : 0.0;
    // Clear of every label placed and every dot but its own (`self`), and
    // within the frame.
    const auto clear = [&](std::size_t self, const Box& tight) {
        // Just the box being tested is padded; boxes are stored tight. Two labels thus end up one
        // pad apart, not two: 0.51 for a height of 3.
        Box box = tight;
        box.left -= pad;
        box.right += pad;
        box.bottom -= pad;
        box.top += pad;
        if (frame != nullptr && (box.left < frame->left || box.right > frame->right ||
                                 box.bottom < frame->bottom || box.top > frame->top))
            return false;
        const std::size_t column = cellOf((box.left + box.right) / 2, bounds.left, across);
        const std::size_t row = cellOf((box.bottom + box.top) / 2, bounds.bottom, up);
        // The tests for zero come before the subtraction because these indexes are unsigned and
        // would wrap round. Overlaps are tested strictly, so boxes may share an edge, and a dot
        // counts as the square round it.
        for (std::size_t r = row > 0 ? row - 1 : 0; r <= std::min(row + 1, up - 1); ++r) {
            for (std::size_t c = column > 0 ? column - 1 : 0; c <= std::min(column + 1, across - 1); ++c) {
                for (const Box& other : placed[r * across + c]) {
                    if (box.left < other.right && other.left < box.right && box.bottom < other.top &&
                        other.bottom < box.top)
                        return false;
                }
                for (const std::uint32_t k : dots[r * across + c]) {
                    const Point p = labels[k].at;
                    if (k != self && p.x + marker > box.left && p.x - marker < box.right &&
                        p.y + marker > box.bottom && p.y - marker < box.top)
                        return false;
                }
            }
        }
        return true;
    };
    std::vector<std::pair<double, Point>> ring;  // a ring's starts, nearest first
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const Point p = labels[k].at;
        const double w = labels[k].width;
        const std::size_t room = labels[k].room < rooms.size() ? labels[k].room : none;
        // A box from a fifth of the height below the baseline to the top.
        const Point starts[] = {{p.x + gap, p.y + gap},
                                {p.x + gap, p.y - gap - 0.8 * height},
                                {p.x - gap - w, p.y + gap},
                                {p.x - gap - w, p.y - gap - 0.8 * height}};
        // The first side clear and on the room's floor, no wall through it;
        // else the first clear.
        LabelPlace chosen{starts[0], false, false};
        bool found = false;
        // All four sides are tried on the room's own floor before any is accepted off it, so a
        // left side within the room wins over a right side across a wall. Without a room the first
        // pass has nothing to test.
        for (const bool inside : {true, false}) {
            if (inside && room == none) continue;
            for (const Point start : starts) {
                const Box box = labelBox(start, w, height);
                if (clear(k, box) && (!inside || onItsFloor(room, box))) {
                    chosen.start = start;
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
        // Else the nearest clear place in rings of label-sized steps round
        // the dot, joined to it by a leader.
        for (int s = 1; s <= rings && !found; ++s) {
            ring.clear();
            const double stepX = w + gap;
            const double stepY = height + gap;
            for (int i = -s; i <= s; ++i) {
                for (int j = -s; j <= s; ++j) {
                    // Keeps the border of the square alone, as the inner places belonged to
                    // earlier rings: 8 places in ring 1, 16 in ring 2.
                    if (std::max(std::abs(i), std::abs(j)) != s) continue;
                    const Point centre{p.x + i * stepX, p.y + j * stepY};
                    // Squared, in sums and products alone: the same order on every platform.
                    const double dx = centre.x - p.x;
                    const double dy = centre.y - p.y;
                    // The label's box runs from 0.2 of the height below its baseline to 0.8 above,
                    // so its middle is 0.3 above, and the baseline lies that far under the centre.
                    ring.emplace_back(dx * dx + dy * dy, Point{centre.x - w / 2, centre.y - 0.3 * height});
                }
            }
            // Equal distances are common here, as places mirror each other round the dot; a stable
            // sort settles them by the order they were added. Nearest holds within one ring: with
            // steps of 10 and 2, the place 10 to the side in ring 1 is tried before the one 4
            // above in ring 2.
            std::stable_sort(ring.begin(), ring.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [distance, start] : ring) {
                // The label's own dot counts as an obstacle here. The room's floor is not asked
                // for, so such a label may lie across walls or outside.
                if (clear(none, labelBox(start, w, height))) {
                    chosen = {start, true, false};
                    found = true;
                    break;
                }
            }
        }
        // No clear place was found: the label keeps its first side and is marked so. Its box is
        // still stored below, so that later labels avoid it.
        chosen.crowded = !found;
        const Box box = labelBox(chosen.start, w, height);
        placed[cellOf((box.bottom + box.top) / 2, bounds.bottom, up) * across +
               cellOf((box.left + box.right) / 2, bounds.left, across)]
            .push_back(box);
        places.push_back(chosen);
    }
    return places;
}

// The plain form for one room: no frame, no rings and no obstacles, so each label gets one of the
// four sides of its dot. Labels carry room index 0; without a room the list is empty, that index
// is out of range and the floor is not tested. Whether a label is crowded is not passed on.
std::vector<Point> labelPlaces(const std::vector<Point>& sensors, const std::vector<double>& widths,
                               double height, double marker, const Floor* room) {
    std::vector<SheetLabel> labels;
    labels.reserve(sensors.size());
    for (std::size_t k = 0; k < sensors.size(); ++k) labels.push_back({sensors[k], widths[k], 0});
    std::vector<const Floor*> rooms;
    if (room != nullptr) rooms.push_back(room);
    std::vector<Point> places;
    places.reserve(sensors.size());
    for (const LabelPlace& place : sheetLabelPlaces(labels, rooms, height, marker, nullptr, 0, {}))
        places.push_back(place.start);
    return places;
}

namespace {

// What blocks the view, as the legend says it; `after` another clause.
std::string sightText(SightRule sight, bool after) {
    switch (sight) {
        case SightRule::Walls:
            return after ? "walls block sensors, columns do not" : "Walls block sensors, columns do not";
        case SightRule::WallsAndColumns:
            return after ? "walls and columns block sensors" : "Walls and columns block sensors";
        // Falls to the last return, which says that walls do not block.
        case SightRule::None: break;
    }
    return after ? "walls do not block sensors" : "Walls do not block sensors";
}

}  // namespace

// Sums the rooms into one legend. The lower bounds are added because each room is planned by
// itself, while the farthest distance is the worst of any room. With no layouts the totals are
// zero and the floor counts as covered.
std::vector<std::string> floorLegend(const DrawingFloors& floors, const std::vector<FloorLayout>& layouts,
                                     float range, PlanLayout layout, float wallClearance) {
    std::uint64_t sensors = 0;
    std::uint64_t bound = 0;
    double farthest = 0.0;
    bool covered = true;
    for (const FloorLayout& planned : layouts) {
        sensors += planned.sensors.size();
        bound += planned.lowerBound;
        farthest = std::max(farthest, planned.coverage.farthest);
        covered = covered && planned.coverage.fullyCovered;
    }
    const std::string unit = unitName(floors.units);
    const bool one = floors.rooms.size() == 1;
    // Taken from the first layout and said of the whole floor, as is the sight rule, so the
    // layouts are expected to agree on both.
    const bool checked = !layouts.empty() && layouts.front().checked;
    std::vector<std::string> lines{
        "Reach " + lengthText(static_cast<double>(range) / 2, unit) + ", range " +
            lengthText(static_cast<double>(range), unit) + ", " +
            (checked                          ? "checked"
             : layout == PlanLayout::Covering ? "covering"
                                              : "fewest") +
            " layout: " + counted(sensors, "sensor") + " in " + counted(floors.rooms.size(), "room"),
        (one ? "Any layout that covers the floor needs at least " + counted(bound, "sensor")
             : "Any layouts covering these rooms need at least " + counted(bound, "sensor") + " in all"),
        covered ? std::string("All covered: no point of ") + (one ? "the floor" : "a room") +
                      " is farther than " + lengthText(farthest, unit) + " from a sensor"
                : std::string("Not all covered: ") + (std::isfinite(farthest)
                                                          ? "a point lies " + lengthText(farthest, unit) +
                                                                " from the nearest sensor that sees it"
                                                          : std::string("a point is seen by no sensor")),
        (floors.arcs ? std::string("Arcs as walls within 0.1% of their radius; ") : std::string()) +
            sightText(layouts.empty() ? SightRule::None : layouts.front().sight, floors.arcs),
    };
    // The rule the reach was set by, beside it.
    if (!floors.rule.empty()) lines.insert(lines.begin() + 1, floors.rule);
    if (std::any_of(layouts.begin(), layouts.end(),
                    [](const FloorLayout& each) { return !each.uncovered.empty(); })) {
        lines.push_back("Hatched: the floor no sensor covers");
    }
    if (wallClearance > 0) {
        lines.push_back("Sensors at least " + lengthText(static_cast<double>(wallClearance), unit) +
                        " from every wall and column");
    }
    // No layout can go below its room's lower bound, so meeting it in every room proves the count:
    // bounds 3 and 2 met by 3 and 2 sensors do, 4 and 2 do not. The test for no layouts is needed
    // because all_of is true of an empty list, and a room without sensors also bars the claim.
    const bool proved =
        !layouts.empty() && std::all_of(layouts.begin(), layouts.end(), [](const FloorLayout& each) {
            return !each.sensors.empty() && each.sensors.size() == each.lowerBound;
        });
    if (proved) {
        lines.push_back(one ? "The fewest possible: no layout covers the floor with fewer sensors"
                            : "The fewest possible: no layouts cover these rooms with fewer sensors");
    }
    if (floors.geographic) {
        lines.push_back("Drawn in metres east and north of longitude " +
                        shortestDoubleText(floors.geographic->longitude) + ", latitude " +
                        shortestDoubleText(floors.geographic->latitude));
    }
    return lines;
}

}  // namespace sensor_layout
