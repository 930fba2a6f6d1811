#include "wall_rooms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

#include "arc_walls.h"
#include "block_expansion.h"
#include "drawing_units.h"
#include "floor_coverage.h"
#include "floor_validation.h"
#include "letter_case.h"
#include "plan_text.h"
#include "portable_trig.h"
#include "quoted_text.h"
#include "wall_columns.h"
#include "wall_faces.h"

namespace sensor_layout {
namespace {

// Lengths in metres, turned into the drawing's unit. Walls are rarely
// thicker than 0.25 m (a face that thin is wall), never 0.6 m but for old
// masonry (a long band that thin is wall); no room is smaller than 1 m^2;
// lines that miss each other by 2 mm meet.
constexpr double kThinWallMetres = 0.25;
constexpr double kThickWallMetres = 0.6;
constexpr double kSmallestRoomSquareMetres = 1.0;
constexpr double kSnapMetres = 0.002;
// A face whose perimeter squared is this many times its area is a band:
// a square's is 16, a room four times as long as wide 25.
constexpr double kBandShape = 30.0;
// How far from straight ahead a wall end may look at another, or at a
// wall, to face it: 30 degrees.
constexpr double kFacingCosine = 0.8660254037844386;
// The most loose wall ends carried on to the walls they face.
constexpr std::size_t kMostLooseEnds = 5000;
// A door's closing line reaches this share of its length past each end,
// to meet walls its block stops short of.
constexpr double kClosingReach = 0.05;
// The most places a note lists before it counts the rest.
constexpr std::size_t kMostNamedInANote = 5;

bool holdsAny(const std::string& text, std::initializer_list<const char*> words) {
    const std::string low = asciiLowered(text);
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return low.find(word) != std::string::npos; });
}

bool onAny(const std::string& layer, const std::vector<std::string>& layers) {
    return std::any_of(layers.begin(), layers.end(),
                       [&](const std::string& each) { return sameLayer(layer, each); });
}

std::string quoted(const std::string& text) { return quotedText(text, false); }

std::string pointText(Point p) {
    // To the drawing's thousandth, as a user reads a coordinate off it.
    const auto rounded = [](double v) { return shortestDoubleText(std::round(v * 1000.0) / 1000.0 + 0.0); };
    return rounded(p.x) + ", " + rounded(p.y);
}

std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i == 0 ? "" : ", ") + items[i];
    return out;
}

// The straight walls an arc becomes, chords within the arc tolerance.
void addArcWalls(std::vector<WallSegment>& walls, Point centre, double radius, double from, double to) {
    double sweep = std::fmod(to - from, 360.0);
    if (sweep <= 0) sweep += 360.0;
    const double step = 2 * portable::acos(1 - kArcTolerance) * 180.0 / std::numbers::pi;
    const int pieces = std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, 256);
    Point last{};
    for (int k = 0; k <= pieces; ++k) {
        const double at = (from + sweep * k / pieces) * std::numbers::pi / 180.0;
        const Point p{centre.x + radius * portable::cos(at), centre.y + radius * portable::sin(at)};
        if (k > 0) walls.push_back({last, p});
        last = p;
    }
}

void addPolylineWalls(std::vector<WallSegment>& walls, const DxfPolyline& polyline) {
    Polygon corners = withArcsAsWalls(polyline, true, true);
    if (corners.size() < 2) return;
    const bool closed = polyline.closed || polyline.hatch;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) walls.push_back({corners[i], corners[i + 1]});
    if (closed) walls.push_back({corners.back(), corners.front()});
}

double distanceToWalls(Point p, const std::vector<WallSegment>& walls) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const WallSegment& wall : walls)
        nearest = std::min(nearest, distance(p, closestOnSegment(p, wall.a, wall.b)));
    return nearest;
}

// Where a ray from p along the unit `way` first meets a wall, within
// `reach`; none when it meets none. Walls through p itself are passed over.
std::optional<Point> rayHit(Point p, Point way, double reach, const std::vector<WallSegment>& walls,
                            double snap) {
    double best = reach;
    std::optional<Point> hit;
    for (const WallSegment& wall : walls) {
        const double ex = wall.b.x - wall.a.x;
        const double ey = wall.b.y - wall.a.y;
        const double denominator = way.x * ey - way.y * ex;
        if (std::fabs(denominator) < 1e-12 * lengthOf(ex, ey)) continue;
        const double qx = wall.a.x - p.x;
        const double qy = wall.a.y - p.y;
        const double t = (qx * ey - qy * ex) / denominator;        // along the ray
        const double u = (qx * way.y - qy * way.x) / denominator;  // along the wall
        if (t <= snap || t > best || u < 0 || u > 1) continue;
        best = t;
        hit = Point{p.x + t * way.x, p.y + t * way.y};
    }
    return hit;
}

double perimeterOf(const Polygon& ring) {
    double length = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) length += distance(ring[i], ring[(i + 1) % ring.size()]);
    return length;
}

bool onFace(Point p, const WallFace& face) {
    if (!insidePolygon(p, face.outline)) return false;
    return std::none_of(face.holes.begin(), face.holes.end(),
                        [&](const Polygon& hole) { return insidePolygon(p, hole); });
}

}  // namespace

bool wallsLayerName(const std::string& layer) {
    return holdsAny(layer, {"wall", "wand", "w\xc3\xa4nd", "waend", "mauer", "mur", "pared", "parede"});
}

bool openingName(const std::string& name) {
    return holdsAny(name, {"door", "t\xc3\xbcr", "tuer", "porte", "puerta", "window", "fenster", "fenetre",
                           "fen\xc3\xaatre", "ventana", "glaz", "opening"});
}

// Whether a layer's name says it holds furniture and fittings.
bool furnitureLayerName(const std::string& layer) {
    const std::string low = asciiLowered(layer);
    for (const char* word : {"furn", "m\xc3\xb6\x62\x65\x6c", "moebel", "mobel", "mobilier", "mueble",
                             "equip", "chair", "table", "desk", "sofa", "fixt", "sanit", "lamp", "light"}) {
        if (low.find(word) != std::string::npos) return true;
    }
    return false;
}

bool columnsLayerName(const std::string& layer) {
    return holdsAny(layer, {"column", "s-col", "cols", "st\xc3\xbctz", "stuetz", "pillar", "poteau", "pilar",
                            "s\xc3\xa4ule", "saeule"});
}

bool onlyFigures(const std::string& text) {
    std::string low = asciiLowered(text);
    // An area's unit, then what is left must be a number.
    for (const char* unit :
         {"m\xc2\xb2", "m2", "qm", "sq ft", "sq. ft.", "sq.ft.", "sqft", "ft\xc2\xb2", "ft2", "sf", "m"}) {
        const std::string u = unit;
        if (low.size() >= u.size() && low.compare(low.size() - u.size(), u.size(), u) == 0) {
            low.resize(low.size() - u.size());
            break;
        }
    }
    bool digit = false;
    for (const char c : low) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.' && c != ',' && c != ' ' && c != '+' && c != '-') {
            return false;
        }
    }
    return digit;
}

DrawingFloors roomsFromWalls(const DxfDrawing& drawn, const WallLayers& layers) {
    DrawingFloors floors;
    floors.units = layers.units != 0 ? layers.units : drawn.units;
    floors.drawn = drawn.extent;
    const DxfDrawing drawing = withBlocksExpanded(drawn);
    if (!drawing.problem.empty()) {
        floors.problem = drawing.problem;
        return floors;
    }
    // Doors and windows: their blocks' lines are no walls; each closes the
    // opening it stands in.
    std::vector<const DxfInsert*> openings;
    std::set<std::size_t> openingLines;
    const auto isOpening = [&](const DxfInsert& insert) {
        return openingName(insert.layer) || openingName(insert.block);
    };
    for (const DxfInsert& insert : drawing.inserts) {
        if (!isOpening(insert)) continue;
        openings.push_back(&insert);
        if (std::any_of(drawn.inserts.begin(), drawn.inserts.end(),
                        [&](const DxfInsert& top) { return top.line == insert.line && isOpening(top); }))
            openingLines.insert(insert.line);
    }
    // The walls' layers: given, else those named so, else every layer that
    // draws lines but doors', windows', columns' and names'.
    std::vector<std::string> wallLayers;
    const auto addLayer = [&](const std::string& layer) {
        if (!onAny(layer, wallLayers)) wallLayers.push_back(layer);
    };
    const auto drawsLines = [&](const auto& visit) {
        for (const DxfOther& other : drawing.others) {
            if (other.type == "LINE" || other.type == "ARC") visit(other.layer, other.line);
        }
        for (const DxfPolyline& polyline : drawing.polylines) visit(polyline.layer, polyline.line);
    };
    const bool chosen = !layers.walls.empty();
    if (chosen) {
        for (const std::string& layer : layers.walls) addLayer(layer);
    } else {
        drawsLines([&](const std::string& layer, std::size_t line) {
            if (wallsLayerName(layer) && openingLines.count(line) == 0) addLayer(layer);
        });
    }
    const bool byName = !chosen && !wallLayers.empty();
    if (wallLayers.empty()) {
        drawsLines([&](const std::string& layer, std::size_t line) {
            if (openingLines.count(line) > 0 || openingName(layer) || columnsLayerName(layer) ||
                onAny(layer, layers.columns) || onAny(layer, layers.names))
                return;
            addLayer(layer);
        });
    }
    std::vector<WallSegment> walls;
    for (const DxfOther& other : drawing.others) {
        if (!onAny(other.layer, wallLayers) || openingLines.count(other.line) > 0) continue;
        if (other.type == "LINE") walls.push_back({other.at, other.to});
        if (other.type == "ARC") addArcWalls(walls, other.at, other.radius, other.startAngle, other.endAngle);
        if (other.type == "CIRCLE") addArcWalls(walls, other.at, other.radius, 0.0, 360.0);
    }
    for (const DxfPolyline& polyline : drawing.polylines) {
        if (onAny(polyline.layer, wallLayers) && openingLines.count(polyline.line) == 0)
            addPolylineWalls(walls, polyline);
    }
    if (walls.empty()) {
        floors.problem = chosen ? "the walls' layers " + listed([&] {
                                      std::vector<std::string> names;
                                      for (const std::string& layer : layers.walls)
                                          names.push_back(quoted(layer));
                                      return names;
                                  }()) +
                                      " draw no lines, arcs or polylines"
                                : "the drawing draws no walls: no lines, arcs or polylines";
        return floors;
    }
    if (walls.size() > kMostWallPieces) {
        floors.problem = "the walls' layers hold " + std::to_string(walls.size()) +
                         " straight pieces of wall, more than the " + std::to_string(kMostWallPieces) +
                         " rooms are found among: name the walls' layers alone with --walls-layer";
        return floors;
    }
    // Lengths in the drawing's unit.
    double metres = metresPerUnit(floors.units);
    if (metres == 0.0) {
        // No unit named: a drawing whose walls span thousands is in
        // millimetres, else metres, for what is thin and what is small.
        Box box;
        for (const WallSegment& wall : walls) {
            box.add(wall.a);
            box.add(wall.b);
        }
        metres = std::max(box.right - box.left, box.top - box.bottom) > 2000 ? 0.001 : 1.0;
    }
    const double snap = kSnapMetres / metres;
    const double doorWidth = layers.doorWidth > 0 ? layers.doorWidth : kDoorWidthMetres / metres;
    // Each door and window closes its opening along the side of its box
    // that lies on the walls.
    std::vector<WallSegment> closings;
    for (const DxfInsert* opening : openings) {
        const Polygon box = insertExtent(drawn, *opening);
        if (box.size() != 4) continue;
        double best = std::numeric_limits<double>::infinity();
        WallSegment side{};
        for (std::size_t i = 0; i < 4; ++i) {
            const Point a = box[i];
            const Point b = box[(i + 1) % 4];
            const double off = distanceToWalls(a, walls) + distanceToWalls(b, walls);
            if (off < best) {
                best = off;
                side = {a, b};
            }
        }
        const double dx = (side.b.x - side.a.x) * kClosingReach;
        const double dy = (side.b.y - side.a.y) * kClosingReach;
        if (dx == 0 && dy == 0) continue;
        closings.push_back({{side.a.x - dx, side.a.y - dy}, {side.b.x + dx, side.b.y + dy}});
    }
    walls.insert(walls.end(), closings.begin(), closings.end());
    // Wall ends facing each other across a door's width are joined; a wall
    // end facing a wall within it is carried on to that wall.
    const std::vector<WallEnd> ends = looseEnds(walls, snap);
    std::vector<std::tuple<double, std::size_t, std::size_t>> pairs;
    // Ends in order of x, each compared with those a door's width on.
    std::vector<std::size_t> byX(ends.size());
    for (std::size_t k = 0; k < ends.size(); ++k) byX[k] = k;
    std::sort(byX.begin(), byX.end(), [&](std::size_t p, std::size_t q) {
        return std::tuple(ends[p].at.x, ends[p].at.y, p) < std::tuple(ends[q].at.x, ends[q].at.y, q);
    });
    for (std::size_t oi = 0; oi < byX.size(); ++oi) {
        for (std::size_t oj = oi + 1; oj < byX.size(); ++oj) {
            if (ends[byX[oj]].at.x - ends[byX[oi]].at.x > doorWidth) break;
            const std::size_t i = std::min(byX[oi], byX[oj]);
            const std::size_t j = std::max(byX[oi], byX[oj]);
            const double apart = distance(ends[i].at, ends[j].at);
            if (apart > doorWidth || apart <= snap) continue;
            const Point way{(ends[j].at.x - ends[i].at.x) / apart, (ends[j].at.y - ends[i].at.y) / apart};
            if (way.x * ends[i].out.x + way.y * ends[i].out.y < kFacingCosine ||
                -(way.x * ends[j].out.x + way.y * ends[j].out.y) < kFacingCosine)
                continue;
            pairs.emplace_back(apart, i, j);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    std::vector<bool> used(ends.size(), false);
    std::size_t joined = 0;
    std::vector<WallSegment> added;
    for (const auto& [apart, i, j] : pairs) {
        if (used[i] || used[j]) continue;
        used[i] = used[j] = true;
        added.push_back({ends[i].at, ends[j].at});
        ++joined;
    }
    // Each end left is carried on to a wall it faces; past a few thousand
    // loose ends (no floor plan has them) the walls are not searched.
    for (std::size_t i = 0; i < ends.size() && ends.size() <= kMostLooseEnds; ++i) {
        if (used[i]) continue;
        if (const auto hit = rayHit(ends[i].at, ends[i].out, doorWidth, walls, snap)) {
            added.push_back({ends[i].at, *hit});
            ++joined;
        }
    }
    walls.insert(walls.end(), added.begin(), added.end());
    const WallFaces found = facesOfWalls(walls, snap);
    if (found.tooMany) {
        floors.problem =
            "the walls cross or meet more than " + std::to_string(kMostWallMeetings) +
            " times, far more than a floor plan's: name the walls' layers alone with --walls-layer";
        return floors;
    }
    // Rooms, walls and spaces too small, told apart by their shape.
    std::vector<const WallFace*> rooms;
    std::vector<std::string> small;
    std::size_t smallCount = 0;
    for (const WallFace& face : found.faces) {
        double area = signedArea(face.outline);
        double perimeter = perimeterOf(face.outline);
        for (const Polygon& hole : face.holes) {
            area -= std::fabs(signedArea(hole));
            perimeter += perimeterOf(hole);
        }
        if (!(area > 0) || !(perimeter > 0)) continue;
        const double width = 2 * area / perimeter;
        const bool wall = width < kThinWallMetres / metres ||
                          (width < kThickWallMetres / metres && perimeter * perimeter / area > kBandShape);
        if (wall) continue;
        if (area < kSmallestRoomSquareMetres / (metres * metres)) {
            if (smallCount++ < kMostNamedInANote) small.push_back(pointText(face.outline.front()));
            continue;
        }
        rooms.push_back(&face);
    }
    if (rooms.empty()) {
        floors.problem = "the walls on " + listed([&] {
                             std::vector<std::string> names;
                             names.reserve(wallLayers.size());
                             for (const std::string& layer : wallLayers) names.push_back(quoted(layer));
                             return names;
                         }()) +
                         " enclose no room: close each room's walls (a gap wider than --door-width " +
                         shortestDoubleText(doorWidth) +
                         " stays open), or name the walls' layers with --walls-layer";
        if (!found.faces.empty()) {
            const std::string unit = unitName(floors.units);
            const std::size_t many = found.faces.size();
            floors.problem += "; the " +
                              (many == 1 ? std::string("space") : std::to_string(many) + " spaces") +
                              " they enclose " + (many == 1 ? "is" : "are") +
                              " as thin as a wall or smaller than a room (1 m\xc2\xb2)" +
                              (unit.empty() ? "" : " in " + unit) +
                              ": if the drawing is drawn in another unit, give it with --units";
        }
        return floors;
    }
    // In the order a plan is read: from the top, left to right.
    std::stable_sort(rooms.begin(), rooms.end(), [](const WallFace* a, const WallFace* b) {
        const Box p = boxOf(a->outline);
        const Box q = boxOf(b->outline);
        return p.top > q.top || (p.top == q.top && p.left < q.left);
    });
    // Names: texts inside a room that are not figures alone, from the
    // names' layers, else from the layer whose texts name the most rooms.
    std::vector<const DxfText*> texts;
    for (const DxfText& text : drawing.texts) {
        if (text.text.empty() || onlyFigures(text.text)) continue;
        if (!layers.names.empty() && !onAny(text.layer, layers.names)) continue;
        texts.push_back(&text);
    }
    std::map<std::string, std::set<std::size_t>> roomsNamedBy;
    std::vector<std::vector<const DxfText*>> inside(rooms.size());
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        const Box box = boxOf(rooms[r]->outline);
        for (const DxfText* text : texts) {
            if (text->at.x < box.left || text->at.x > box.right || text->at.y < box.bottom ||
                text->at.y > box.top || !onFace(text->at, *rooms[r]))
                continue;
            inside[r].push_back(text);
            roomsNamedBy[asciiLowered(text->layer)].insert(r);
        }
    }
    for (std::size_t r = 0; r < rooms.size(); ++r) {
        DrawingRoom room;
        room.floor.outline = rooms[r]->outline;
        room.floor.columns = rooms[r]->holes;
        const DxfText* name = nullptr;
        std::vector<const DxfText*> same;
        for (const DxfText* text : inside[r]) {
            const std::size_t score = roomsNamedBy[asciiLowered(text->layer)].size();
            if (name == nullptr || score > roomsNamedBy[asciiLowered(name->layer)].size()) {
                name = text;
                same.clear();
            }
            if (sameLayer(text->layer, name->layer)) same.push_back(text);
        }
        room.where = "the walls round " + pointText(name != nullptr ? name->at : rooms[r]->outline.front());
        room.name = name != nullptr ? name->text : "room " + std::to_string(r + 1);
        if (same.size() > 1) {
            std::vector<std::string> names;
            names.reserve(same.size());
            for (const DxfText* text : same) names.push_back(quoted(text->text));
            floors.notes.push_back(
                "the walls round " + pointText(name->at) + " enclose one room named " + listed(names) +
                ": planned as " + quoted(room.name) +
                "; if they are rooms of their own, a wall between them is missing or open");
        }
        floors.rooms.push_back(std::move(room));
    }
    // Columns: closed outlines on the columns' layers, each in its room.
    std::vector<std::vector<std::string>> columnWhere(floors.rooms.size());
    for (std::size_t r = 0; r < floors.rooms.size(); ++r)
        columnWhere[r].assign(floors.rooms[r].floor.columns.size(), "the walls");
    std::vector<std::pair<std::string, std::size_t>> elsewhere;
    for (const DxfPolyline& polyline : drawing.polylines) {
        if (polyline.hatch || onAny(polyline.layer, wallLayers) || openingLines.count(polyline.line) > 0)
            continue;
        const bool closed =
            polyline.closed || (polyline.corners.size() >= 4 &&
                                distance(polyline.corners.front(), polyline.corners.back()) <= snap);
        if (!closed || polyline.corners.empty()) continue;
        const bool column =
            layers.columns.empty() ? columnsLayerName(polyline.layer) : onAny(polyline.layer, layers.columns);
        for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
            DrawingRoom& room = floors.rooms[r];
            // A column drawn into a wall has corners off the floor.
            if (std::none_of(polyline.corners.begin(), polyline.corners.end(),
                             [&](Point p) { return insidePolygon(p, room.floor.outline); }))
                continue;
            if (column) {
                DxfPolyline ring = polyline;
                if (!ring.closed) {
                    ring.corners.pop_back();
                    ring.closed = true;
                }
                const Polygon plain = withoutRepeats(ring.corners);
                room.floor.columns.push_back(
                    withArcsAsWalls(ring, plain.size() >= 3 && signedArea(plain) < 0));
                columnWhere[r].push_back(polyline.handle.empty() ? "line " + std::to_string(polyline.line)
                                                                 : "handle " + polyline.handle);
            } else if (std::fabs(signedArea(withoutRepeats(polyline.corners))) <
                       std::fabs(signedArea(room.floor.outline)) / 2) {
                // An outline of the room itself (drawn over its walls) is
                // the room, not a thing inside it.
                const auto known = std::find_if(elsewhere.begin(), elsewhere.end(), [&](const auto& each) {
                    return sameLayer(each.first, polyline.layer);
                });
                if (known == elsewhere.end()) {
                    elsewhere.emplace_back(polyline.layer, 1);
                } else {
                    ++known->second;
                }
            }
            break;
        }
    }
    std::vector<std::string> wallNames;
    wallNames.reserve(wallLayers.size());
    for (const std::string& layer : wallLayers) wallNames.push_back(quoted(layer));
    floors.layer = listed(wallLayers);
    floors.notes.insert(
        floors.notes.begin(),
        std::to_string(floors.rooms.size()) + (floors.rooms.size() == 1 ? " room" : " rooms") +
            " found from the walls on the " + (wallLayers.size() == 1 ? "layer " : "layers ") +
            listed(wallNames) +
            (chosen   ? ""
             : byName ? ", named as walls' layers are"
                      : ", every layer that draws lines") +
            (openings.empty()
                 ? ""
                 : "; " + std::to_string(openings.size()) +
                       (openings.size() == 1 ? " door or window closed" : " doors and windows closed")) +
            (joined == 0 ? ""
                         : "; " + std::to_string(joined) + (joined == 1 ? " gap" : " gaps") + " up to " +
                               shortestDoubleText(doorWidth) + " closed"));
    for (const auto& [layer, many] : elsewhere) {
        // Furniture stands on the floor, which is planned under it.
        if (furnitureLayerName(layer)) continue;
        floors.notes.push_back(
            "the layer " + quoted(layer) + " holds " + std::to_string(many) +
            (many == 1 ? " closed outline" : " closed outlines") + " inside rooms, planned as floor; if " +
            (many == 1 ? "it is a column" : "they are columns") + ", name the layer with --columns-layer");
    }
    if (smallCount > 0) {
        floors.notes.push_back(
            std::to_string(smallCount) + (smallCount == 1 ? " space" : " spaces") + " the walls enclose " +
            (smallCount == 1 ? "is" : "are") + " smaller than a room (1 m\xc2\xb2) and left out, at " +
            listed(small) +
            (smallCount > small.size() ? " and " + std::to_string(smallCount - small.size()) + " more" : ""));
    }
    // Names that lie in no room: the walls round them may be open.
    for (const DxfText* text : texts) {
        if (layers.names.empty() &&
            !std::any_of(roomsNamedBy.begin(), roomsNamedBy.end(),
                         [&](const auto& each) { return each.first == asciiLowered(text->layer); }))
            continue;
        const bool placed = std::any_of(rooms.begin(), rooms.end(),
                                        [&](const WallFace* face) { return onFace(text->at, *face); });
        if (!placed) {
            floors.notes.push_back(
                "the name " + quoted(text->text) + " at " + pointText(text->at) +
                " lies in no room the walls enclose: a wall round it may be open wider than --door-width");
        }
    }
    if (std::string problem = notchColumnsInWalls(floors.rooms, columnWhere, floors.notes);
        !problem.empty()) {
        floors.problem = std::move(problem);
        return floors;
    }
    for (DrawingRoom& room : floors.rooms) {
        if (const std::string problem = floorProblem(room.floor); !problem.empty()) {
            floors.problem = "the room " + quoted(room.name) + " (" + room.where + "): " + problem;
            return floors;
        }
    }
    return floors;
}

}  // namespace sensor_layout
