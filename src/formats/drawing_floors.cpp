#include "drawing_floors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string_view>

#include "block_expansion.h"
#include "drawing_units.h"
#include "floor_coverage.h"
#include "floor_validation.h"
#include "letter_case.h"
#include "plan_text.h"
#include "portable_trig.h"
#include "quoted_text.h"
#include "wall_columns.h"
#include "wall_rooms.h"

namespace sensor_layout {
namespace {

// How far apart, for its largest coordinate, an outline's first and last
// corners may be for it to close itself: far above the rounding of
// coordinates written with 15 or more digits, far below any wall.
constexpr double kClosingTolerance = 1e-9;

// The most handles a note lists before it counts the rest.
constexpr std::size_t kMostNamedInANote = 5;

std::string quoted(const std::string& text) { return quotedText(text, false); }

std::string whereIs(const DxfPolyline& polyline) {
    // The loops of one hatch share its handle: each is named apart.
    const std::string loop = polyline.loop > 0 ? ", loop " + std::to_string(polyline.loop) : "";
    return (polyline.handle.empty() ? "line " + std::to_string(polyline.line) : "handle " + polyline.handle) +
           loop;
}

// "\"Rooms\" (3), \"Furniture\" (12)"
std::string layerList(const std::vector<std::pair<std::string, std::size_t>>& layers) {
    std::string list;
    for (const auto& [name, count] : layers) {
        if (!list.empty()) list += ", ";
        list += quoted(name) + " (" + std::to_string(count) + ")";
    }
    return list;
}

// Whether an open polyline ends where it starts, as many CAD programs and
// converters close an outline: its last corner is its first, to within
// rounding of the drawing's coordinates.
bool closesItself(const DxfPolyline& polyline) {
    if (polyline.corners.size() < 4) return false;
    double largest = 0.0;
    for (const Point p : polyline.corners) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    return distance(polyline.corners.front(), polyline.corners.back()) <= kClosingTolerance * largest;
}

// The polyline closed, its repeated last corner dropped.
DxfPolyline closedForm(const DxfPolyline& polyline) {
    DxfPolyline closed = polyline;
    closed.corners.pop_back();
    if (closed.bulges.size() > closed.corners.size()) closed.bulges.resize(closed.corners.size());
    closed.closed = true;
    return closed;
}

// "1 line", "3 lines"
std::string counted(std::size_t many, const std::string& one, const std::string& more) {
    return many == 1 ? (one.rfind("a ", 0) == 0 ? one : "1 " + one) : std::to_string(many) + " " + more;
}

// A layer's name as CAD programs compare them.
// An outline's corners in an order of their own, to tell the same ring
// drawn again from any corner, either way round.
Polygon sortedCorners(const DxfPolyline& outline) {
    Polygon corners = withoutRepeats(outline.corners);
    std::sort(corners.begin(), corners.end(), byXThenY);
    return corners;
}

struct OutlineOrder {
    bool operator()(const std::pair<std::string, Polygon>& a,
                    const std::pair<std::string, Polygon>& b) const {
        if (a.first != b.first) return a.first < b.first;
        return std::lexicographical_compare(a.second.begin(), a.second.end(), b.second.begin(),
                                            b.second.end(), byXThenY);
    }
};

// One more on the layer, counted in the order the layers first appear.
void countOn(std::vector<std::pair<std::string, std::size_t>>& layers, const std::string& layer) {
    const auto known = std::find_if(layers.begin(), layers.end(),
                                    [&](const auto& entry) { return sameLayer(entry.first, layer); });
    if (known == layers.end()) {
        layers.emplace_back(layer, 1);
    } else {
        ++known->second;
    }
}

bool inBox(Point p, const Box& box) {
    return p.x >= box.left && p.x <= box.right && p.y >= box.bottom && p.y <= box.top;
}

// An outline whose area is below this many square metres is no room
// (a lamp, a pillar, a desk's leg).
constexpr double kSmallestOutlineRoom = 1.0;

// "; the rooms look to be on \"A-AREA\"": of several layers, the one whose
// outlines hold the most texts, then the largest area; "" when none holds
// a text.
std::string likelyRoomsLayer(const DxfDrawing& drawing, const std::vector<DxfPolyline>& outlines,
                             const std::vector<std::pair<std::string, std::size_t>>& layers) {
    std::size_t best = layers.size();
    std::pair<std::size_t, double> bestScore{0, 0.0};
    for (std::size_t k = 0; k < layers.size(); ++k) {
        std::pair<std::size_t, double> score{0, 0.0};
        for (const DxfPolyline& outline : outlines) {
            if (!sameLayer(outline.layer, layers[k].first)) continue;
            const Polygon plain = withoutRepeats(outline.corners);
            if (plain.size() < 3) continue;
            score.second += std::fabs(signedArea(plain));
            const Box box = boxOf(plain);
            score.first += static_cast<std::size_t>(
                std::count_if(drawing.texts.begin(), drawing.texts.end(), [&](const DxfText& text) {
                    return !text.text.empty() && inBox(text.at, box) && insidePolygon(text.at, plain);
                }));
        }
        if (score.first > 0 && score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best < layers.size() ? "; the rooms look to be on " + quoted(layers[best].first) : "";
}

}  // namespace

bool layerMatches(const std::string& layer, const std::string& name) {
    if (!name.empty() && name.back() == '*') {
        const std::string prefix = name.substr(0, name.size() - 1);
        return layer.size() >= prefix.size() &&
               sameLayer(std::string_view(layer).substr(0, prefix.size()), prefix);
    }
    return sameLayer(layer, name);
}

DrawingFloors floorsOfDrawing(const DxfDrawing& source, const DrawingLayers& layers) {
    DrawingFloors floors;
    floors.units = source.units;
    floors.drawn = source.extent;
    // Rooms, columns and names drawn inside blocks are read as drawn.
    const DxfDrawing drawing = withBlocksExpanded(source);
    if (!drawing.problem.empty()) {
        floors.problem = drawing.problem;
        return floors;
    }
    const bool roomsNamed = !layers.rooms.empty();
    const auto onGiven = [&](const std::string& name) {
        return std::any_of(layers.rooms.begin(), layers.rooms.end(),
                           [&](const std::string& each) { return layerMatches(name, each); });
    };
    // "the layer \"Rooms\"", "the layers \"Room - *\" or \"Hall\""
    std::string givenText;
    for (const std::string& each : layers.rooms)
        givenText += (givenText.empty() ? "" : " or ") + quoted(each);
    const bool several = layers.rooms.size() > 1 || (roomsNamed && layers.rooms.front().back() == '*');
    givenText = (several ? "the layers " : "the layer ") + givenText;
    const auto onAny = [](const std::string& name, const std::vector<std::string>& names) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& each) { return sameLayer(name, each); });
    };
    // Every closed outline, those whose last corner repeats the first
    // closed; closed outlines per layer, in the order the layers first
    // appear; and what is open.
    std::vector<DxfPolyline> outlines;
    std::vector<const DxfPolyline*> open;
    std::vector<std::pair<std::string, std::size_t>> closedLayers;
    // A hatch whose boundary follows a polyline (an associative one) is the
    // same outline again: the polyline is taken.
    std::set<std::pair<std::string, Polygon>, OutlineOrder> polylineOutlines;
    for (const DxfPolyline& polyline : drawing.polylines) {
        if (!polyline.hatch && (polyline.closed || closesItself(polyline))) {
            polylineOutlines.insert({asciiLowered(polyline.layer),
                                     sortedCorners(polyline.closed ? polyline : closedForm(polyline))});
        }
    }
    for (const DxfPolyline& polyline : drawing.polylines) {
        if (polyline.hatch &&
            polylineOutlines.count({asciiLowered(polyline.layer), sortedCorners(polyline)}) > 0)
            continue;
        if (!polyline.closed && !closesItself(polyline)) {
            open.push_back(&polyline);
            continue;
        }
        outlines.push_back(polyline.closed ? polyline : closedForm(polyline));
        countOn(floors.outlineLayers, polyline.layer);
        if (onAny(polyline.layer, layers.columns) || onAny(polyline.layer, layers.names)) continue;
        countOn(closedLayers, polyline.layer);
    }
    for (const DxfText& text : drawing.texts) {
        if (!text.text.empty()) countOn(floors.textLayers, text.layer);
    }
    const auto onLayer = [&](const auto& each) { return !roomsNamed || onGiven(each.layer); };
    // The rooms found from the walls instead, when they enclose any.
    const auto fromWalls = [&](std::vector<std::string> notes) {
        WallLayers walls;
        walls.walls = layers.walls.empty() ? layers.rooms : layers.walls;
        walls.columns = layers.columns;
        walls.names = layers.names;
        walls.doorWidth = layers.doorWidth;
        walls.units = source.units;
        DrawingFloors found = roomsFromWalls(source, walls);
        found.outlineLayers = floors.outlineLayers;
        found.textLayers = floors.textLayers;
        notes.insert(notes.end(), found.notes.begin(), found.notes.end());
        found.notes = std::move(notes);
        return found;
    };
    if (layers.fromWalls) return fromWalls({});
    // Of the layers that hold closed outlines, those that could hold rooms:
    // not furniture's, columns', doors' or windows' by their names, and not
    // outlines all far smaller than a room (a lamp, a pillar). When none
    // could, the walls may enclose the rooms.
    double metres = metresPerUnit(source.units);
    if (!roomsNamed && !closedLayers.empty()) {
        // Where walls are drawn on a layer of their own and rooms are named,
        // outlines with no name inside (a worktop, a rug) are not the rooms;
        // where nothing is named, outlines may be rooms all the same.
        const bool named = std::any_of(drawing.texts.begin(), drawing.texts.end(), [](const DxfText& text) {
            return !text.text.empty() && !onlyFigures(text.text);
        });
        const bool wallsDrawn =
            named && (std::any_of(drawing.others.begin(), drawing.others.end(),
                                  [](const DxfOther& other) {
                                      return (other.type == "LINE" || other.type == "ARC") &&
                                             wallsLayerName(other.layer);
                                  }) ||
                      std::any_of(open.begin(), open.end(),
                                  [](const DxfPolyline* p) { return wallsLayerName(p->layer); }));
        std::vector<std::string> passed;
        for (const auto& [name, count] : closedLayers) {
            double largest = 0.0;
            bool holdsName = false;
            for (const DxfPolyline& outline : outlines) {
                if (!sameLayer(outline.layer, name)) continue;
                const Polygon plain = withoutRepeats(outline.corners);
                if (plain.size() < 3) continue;
                largest = std::max(largest, std::fabs(signedArea(plain)));
                const Box box = boxOf(plain);
                holdsName = holdsName ||
                            std::any_of(drawing.texts.begin(), drawing.texts.end(), [&](const DxfText& text) {
                                return !text.text.empty() && !onlyFigures(text.text) && inBox(text.at, box) &&
                                       insidePolygon(text.at, plain);
                            });
            }
            const double squareMetres = largest * metres * metres;
            if (furnitureLayerName(name) || columnsLayerName(name) || openingName(name)) {
                passed.push_back(quoted(name) + " (its name says it holds no rooms)");
            } else if (metres > 0 && squareMetres < kSmallestOutlineRoom) {
                passed.push_back(quoted(name) + " (far smaller than a room: the largest " +
                                 shortestDoubleText(std::round(squareMetres * 1e4) / 1e4) + " m\xc2\xb2)");
            } else if (wallsDrawn && !holdsName) {
                passed.push_back(quoted(name) + " (no name lies inside them)");
            }
        }
        if (passed.size() == closedLayers.size()) {
            std::string list;
            for (const std::string& each : passed) list += (list.empty() ? "" : ", ") + each;
            const std::string note =
                "the closed outlines on " + list +
                " are passed over; name a layer with --layer to plan its outlines as rooms";
            DrawingFloors walled = fromWalls({note});
            if (walled.problem.empty()) return walled;
            floors.problem = note + "; and " + walled.problem;
            return floors;
        }
    }
    if (!roomsNamed ? closedLayers.empty()
                    : std::none_of(closedLayers.begin(), closedLayers.end(),
                                   [&](const auto& entry) { return onGiven(entry.first); })) {
        // No outline to be a room: the walls may enclose rooms. Else say
        // what the walls are drawn with.
        const auto many = [&](const char* type) {
            return static_cast<std::size_t>(
                std::count_if(drawing.others.begin(), drawing.others.end(),
                              [&](const DxfOther& other) { return other.type == type && onLayer(other); }));
        };
        const std::size_t openCount = static_cast<std::size_t>(
            std::count_if(open.begin(), open.end(), [&](const DxfPolyline* p) { return onLayer(*p); }));
        std::vector<std::string> drawn;
        if (const std::size_t lines = many("LINE"); lines > 0)
            drawn.push_back(counted(lines, "line", "lines"));
        if (const std::size_t arcs = many("ARC"); arcs > 0) drawn.push_back(counted(arcs, "arc", "arcs"));
        if (openCount > 0) drawn.push_back(counted(openCount, "open polyline", "open polylines"));
        if (!drawn.empty() || !layers.walls.empty()) {
            DrawingFloors walled = fromWalls({});
            if (walled.problem.empty()) return walled;
            std::string list;
            for (std::size_t k = 0; k < drawn.size(); ++k)
                list += (k == 0 ? "" : k + 1 == drawn.size() ? " and " : ", ") + drawn[k];
            floors.problem = (roomsNamed ? givenText : "the drawing") + " holds " +
                             (list.empty() ? "no lines" : list) + " and no closed outline, and " +
                             walled.problem;
        } else if (!roomsNamed) {
            floors.problem = "the drawing holds no closed polylines to be rooms";
        } else {
            floors.problem =
                "no closed polylines lie on " +
                (several ? givenText : "a layer " + quoted(layers.rooms.front())) +
                (closedLayers.empty() ? std::string() : "; they lie on " + layerList(closedLayers));
        }
        return floors;
    }
    if (!roomsNamed && closedLayers.size() > 1) {
        floors.problem = "closed polylines lie on several layers: " + layerList(closedLayers) +
                         "; name the rooms' layer with --layer" +
                         likelyRoomsLayer(drawing, outlines, closedLayers);
        return floors;
    }
    std::vector<std::string> chosen;
    for (const auto& [name, count] : closedLayers) {
        if (roomsNamed ? onGiven(name) : chosen.empty()) chosen.push_back(name);
    }
    for (const std::string& each : chosen) floors.layer += (floors.layer.empty() ? "" : ", ") + each;
    const auto onRooms = [&](const std::string& name) {
        return std::any_of(chosen.begin(), chosen.end(),
                           [&](const std::string& each) { return sameLayer(name, each); });
    };
    // "the layer \"A-AREA\"", or the layers when several
    const std::string roomsLayers =
        chosen.size() == 1 ? "the layer " + quoted(chosen.front()) : "the rooms' layers";
    // What on the rooms' layer is no outline, and so is left out.
    for (const DxfPolyline* polyline : open) {
        if (!onRooms(polyline->layer)) continue;
        floors.notes.push_back("the open polyline at " + whereIs(*polyline) + " on " + roomsLayers +
                               " is left out: its ends do not meet, and a room's outline is closed");
    }
    const std::pair<const char*, const char*> kinds[] = {{"LINE", "line"},     {"ARC", "arc"},
                                                         {"CIRCLE", "circle"}, {"ELLIPSE", "ellipse"},
                                                         {"SPLINE", "spline"}, {"HATCH", "hatch"}};
    for (const auto& [kind, word] : kinds) {
        std::vector<const DxfOther*> found;
        for (const DxfOther& other : drawing.others) {
            if (other.type == kind && onRooms(other.layer)) found.push_back(&other);
        }
        if (found.empty()) continue;
        std::string at;
        for (std::size_t i = 0; i < found.size() && i < kMostNamedInANote; ++i) {
            at += (i == 0 ? "" : ", ") + (found[i]->handle.empty() ? "line " + std::to_string(found[i]->line)
                                                                   : "handle " + found[i]->handle);
        }
        if (found.size() > kMostNamedInANote)
            at += " and " + std::to_string(found.size() - kMostNamedInANote) + " more";
        const std::string one =
            std::string(std::string_view("aeiou").find(word[0]) == std::string_view::npos ? "a " : "an ") +
            word;
        std::string note =
            counted(found.size(), one, std::string(word) + (std::string_view(kind) == "HATCH" ? "es" : "s"));
        note += " on ";
        note += roomsLayers;
        note += " (" + at + ") " + (found.size() == 1 ? "is" : "are") + " left out: ";
        note += std::string_view(kind) == "HATCH" ? "a boundary of elliptic or spline edges is not read"
                                                  : "a room's outline is a closed polyline";
        floors.notes.push_back(std::move(note));
    }

    // The rings of the layer, and which lie inside which.
    std::vector<const DxfPolyline*> rings;
    for (const DxfPolyline& polyline : outlines) {
        if (onRooms(polyline.layer)) rings.push_back(&polyline);
    }
    if (rings.size() > kMostRings) {
        floors.problem = roomsLayers + " " + (chosen.size() == 1 ? "holds " : "hold ") +
                         std::to_string(rings.size()) + " closed polylines, more than the " +
                         std::to_string(kMostRings) + " rooms and columns a floor may have";
        return floors;
    }
    std::vector<Polygon> plain;  // corners only, to tell what lies inside what
    std::vector<double> areas;
    // Each ring's bounds, so that most pairs are told apart at once.
    std::vector<Box> bounds;
    for (const DxfPolyline* ring : rings) {
        plain.push_back(withoutRepeats(ring->corners));
        areas.push_back(plain.back().size() >= 3 ? std::fabs(signedArea(plain.back())) : 0.0);
        bounds.push_back(boxOf(plain.back()));
    }
    const std::size_t count = rings.size();
    // Each ring's nearest ring round it (the smallest that holds its first
    // corner), and how deep it lies.
    std::vector<std::ptrdiff_t> parent(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        if (plain[i].empty()) continue;
        for (std::size_t j = 0; j < count; ++j) {
            if (i == j || plain[j].size() < 3 || areas[j] <= areas[i] ||
                !inBox(plain[i].front(), bounds[j]) || !insidePolygon(plain[i].front(), plain[j]))
                continue;
            if (parent[i] < 0 || areas[j] < areas[static_cast<std::size_t>(parent[i])]) {
                parent[i] = static_cast<std::ptrdiff_t>(j);
            }
        }
    }
    // Texts that may name rooms.
    std::vector<const DxfText*> names;
    for (const DxfText& text : drawing.texts) {
        if (!text.text.empty() && (onRooms(text.layer) || onAny(text.layer, layers.names)))
            names.push_back(&text);
    }
    // What each ring is, from the outside in: a ring in a column is a room
    // (an island of floor); one in a room is a room of its own when a name
    // lies inside it, else a column.
    std::vector<std::size_t> order(count);
    std::vector<int> depth(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
        for (std::ptrdiff_t at = parent[i]; at >= 0 && depth[i] <= static_cast<int>(count);
             at = parent[static_cast<std::size_t>(at)]) {
            ++depth[i];
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
    std::vector<bool> isRoom(count, true);
    for (const std::size_t i : order) {
        if (parent[i] < 0 || !isRoom[static_cast<std::size_t>(parent[i])]) continue;
        isRoom[i] = std::any_of(names.begin(), names.end(), [&](const DxfText* text) {
            return inBox(text->at, bounds[i]) && insidePolygon(text->at, plain[i]);
        });
    }
    for (const DxfPolyline* ring : rings) {
        for (std::size_t i = 0; i < ring->corners.size() && !floors.arcs; ++i) floors.arcs = arcAt(*ring, i);
    }
    std::map<std::size_t, std::size_t> roomOfRing;
    for (std::size_t i = 0; i < count; ++i) {
        if (!isRoom[i]) continue;
        DrawingRoom room;
        room.where = whereIs(*rings[i]);
        room.floor.outline = withArcsAsWalls(*rings[i], signedArea(plain[i]) > 0);
        room.ground.outline = withArcsAsWalls(*rings[i], signedArea(plain[i]) > 0, true);
        roomOfRing[i] = floors.rooms.size();
        floors.rooms.push_back(std::move(room));
    }
    // Every ring in a room is a hole in it: a column, or a room of its own.
    std::vector<std::vector<std::string>> columnWhere(floors.rooms.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (parent[i] < 0 || !isRoom[static_cast<std::size_t>(parent[i])]) continue;
        // The floor lies outside a hole.
        DrawingRoom& room = floors.rooms[roomOfRing[static_cast<std::size_t>(parent[i])]];
        room.floor.columns.push_back(withArcsAsWalls(*rings[i], signedArea(plain[i]) < 0));
        room.ground.columns.push_back(withArcsAsWalls(*rings[i], signedArea(plain[i]) < 0, true));
        columnWhere[roomOfRing[static_cast<std::size_t>(parent[i])]].push_back(whereIs(*rings[i]));
    }
    // Columns drawn on layers of their own, each in the room round it.
    std::vector<std::pair<std::string, std::size_t>> strayColumns;
    std::vector<Box> roomBounds;
    for (const DrawingRoom& room : floors.rooms) roomBounds.push_back(boxOf(room.floor.outline));
    const auto roomAt = [&](Point p) -> std::ptrdiff_t {
        // The innermost: the smallest room whose floor holds the point.
        std::ptrdiff_t found = -1;
        for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
            if (!inBox(p, roomBounds[r]) || !onFloor(p, floors.rooms[r].floor, 0.0)) continue;
            found = static_cast<std::ptrdiff_t>(r);
        }
        return found;
    };
    std::vector<std::pair<std::string, std::size_t>> closedElsewhere;
    for (const DxfPolyline& outline : outlines) {
        if (onRooms(outline.layer) || outline.corners.empty()) continue;
        const bool column = onAny(outline.layer, layers.columns);
        if (!column && onAny(outline.layer, layers.names)) continue;
        // A column drawn into a wall has corners off the floor: the room
        // is the one its first corner on a floor is on.
        std::ptrdiff_t room = -1;
        for (std::size_t k = 0; k < outline.corners.size() && room < 0; ++k)
            room = roomAt(outline.corners[k]);
        // One that crosses a room with every corner beyond its walls is in
        // the room all the same, to be refused there.
        for (std::size_t r = 0; r < floors.rooms.size() && room < 0; ++r) {
            if (ringsMeet(withoutRepeats(outline.corners), withoutRepeats(floors.rooms[r].floor.outline)))
                room = static_cast<std::ptrdiff_t>(r);
        }
        if (!column) {
            if (room >= 0) countOn(closedElsewhere, outline.layer);
            continue;
        }
        if (room < 0) {
            countOn(strayColumns, outline.layer);
            continue;
        }
        const Polygon corners = withoutRepeats(outline.corners);
        const bool floorLeft = corners.size() >= 3 && signedArea(corners) < 0;
        DrawingRoom& into = floors.rooms[static_cast<std::size_t>(room)];
        into.floor.columns.push_back(withArcsAsWalls(outline, floorLeft));
        into.ground.columns.push_back(withArcsAsWalls(outline, floorLeft, true));
        columnWhere[static_cast<std::size_t>(room)].push_back(whereIs(outline));
        for (std::size_t i = 0; i < outline.corners.size() && !floors.arcs; ++i)
            floors.arcs = arcAt(outline, i);
    }
    for (const auto& [name, many] : strayColumns) {
        floors.notes.push_back(counted(many, "closed outline", "closed outlines") +
                               " on the columns' layer " + quoted(name) + (many == 1 ? " lies" : " lie") +
                               " in no room and " + (many == 1 ? "is" : "are") + " left out");
    }
    for (const auto& [name, many] : closedElsewhere) {
        floors.notes.push_back(
            "the layer " + quoted(name) + " holds " + counted(many, "closed outline", "closed outlines") +
            " inside rooms, planned as floor; if " + (many == 1 ? "it is a column" : "they are columns") +
            ", name the layer with --columns-layer");
    }
    std::vector<bool> named(names.size(), false);
    for (DrawingRoom& room : floors.rooms) {
        for (std::size_t t = 0; t < names.size(); ++t) {
            if (onFloor(names[t]->at, room.floor, 0.0)) {
                room.name = names[t]->text;
                named[t] = true;
                break;
            }
        }
    }
    // A name that lies on no room's floor (in a column, or just outside
    // the walls, as a tag drawn a little off) names the room without a
    // name nearest it, within a quarter of that room's size, and says so:
    // a name is not lost for lying a little wrong.
    for (std::size_t t = 0; t < names.size(); ++t) {
        const bool onSome =
            std::any_of(floors.rooms.begin(), floors.rooms.end(),
                        [&](const DrawingRoom& room) { return onFloor(names[t]->at, room.floor, 0.0); });
        if (named[t] || onSome) continue;
        const Point at = names[t]->at;
        std::size_t nearest = floors.rooms.size();
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
            const DrawingRoom& room = floors.rooms[r];
            if (!room.name.empty()) continue;
            double away = std::numeric_limits<double>::infinity();
            const auto along = [&](const Polygon& ring) {
                for (std::size_t i = 0; i < ring.size(); ++i)
                    away = std::min(away,
                                    distance(at, closestOnSegment(at, ring[i], ring[(i + 1) % ring.size()])));
            };
            along(room.floor.outline);
            for (const Polygon& column : room.floor.columns) along(column);
            const Box box = boxOf(room.floor.outline);
            const double size = std::max(box.right - box.left, box.top - box.bottom);
            if (away <= size / 4 && away < best) {
                best = away;
                nearest = r;
            }
        }
        if (nearest == floors.rooms.size()) continue;
        DrawingRoom& room = floors.rooms[nearest];
        const bool inColumn = insidePolygon(at, room.floor.outline);
        room.name = names[t]->text;
        named[t] = true;
        floors.notes.push_back("the name " + quoted(room.name) + " lies " +
                               (inColumn ? "in a column of" : "outside") + " the room at " + room.where +
                               " and names it, the nearest room without a name");
    }
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        if (floors.rooms[r].name.empty()) floors.rooms[r].name = "room " + std::to_string(r + 1);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (isRoom[i] && parent[i] >= 0 && isRoom[static_cast<std::size_t>(parent[i])]) {
            floors.rooms[roomOfRing[i]].within =
                floors.rooms[roomOfRing[static_cast<std::size_t>(parent[i])]].name;
        }
    }
    // Names on layers not read, when a room has none.
    const bool unnamed = std::any_of(floors.rooms.begin(), floors.rooms.end(), [](const DrawingRoom& room) {
        return room.name.rfind("room ", 0) == 0;
    });
    if (unnamed) {
        std::vector<std::pair<std::string, std::size_t>> textsElsewhere;
        for (const DxfText& text : drawing.texts) {
            if (text.text.empty() || onRooms(text.layer) || onAny(text.layer, layers.names)) continue;
            if (roomAt(text.at) >= 0) countOn(textsElsewhere, text.layer);
        }
        for (const auto& [name, many] : textsElsewhere) {
            floors.notes.push_back("the layer " + quoted(name) + " holds " + counted(many, "text", "texts") +
                                   " inside rooms; if " +
                                   (many == 1 ? "it names a room" : "they name rooms") +
                                   ", name the layer with --names-layer");
        }
    }
    // Columns drawn into the walls are notches of the room.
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
        // Straight walls stand where they are drawn.
        if (room.ground.outline == room.floor.outline && room.ground.columns == room.floor.columns)
            room.ground = Floor{};
    }
    return floors;
}

}  // namespace sensor_layout
