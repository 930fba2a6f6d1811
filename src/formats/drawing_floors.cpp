#include "drawing_floors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>

#include "floor_validation.h"
#include "portable_trig.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

// The most straight walls one arc becomes.
constexpr int kMostWallsPerArc = 256;

std::string quoted(const std::string& text) { return quotedText(text, false); }

void addArc(Polygon& out, Point p, Point q, double bulge, bool floorOnDiscSide) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double chord = lengthOf(dx, dy);
    const double angle = 4 * portable::atan(bulge);  // signed, counter-clockwise positive
    if (chord == 0.0 || angle == 0.0) return;
    const double radius = chord / (2 * portable::sin(std::fabs(angle) / 2));
    // The centre lies left of p -> q for a counter-clockwise arc, by the
    // chord's half times (1 - b^2) / (2 b).
    const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const Point centre{(p.x + q.x) / 2 - dy / chord * offset, (p.y + q.y) / 2 + dx / chord * offset};
    const double start = portable::atan2(p.y - centre.y, p.x - centre.x);
    // The widest step that keeps each wall within the tolerance of the arc.
    const double widest =
        floorOnDiscSide ? 2 * portable::acos(1 / (1 + kArcTolerance)) : 2 * portable::acos(1 - kArcTolerance);
    const int walls = std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / widest)), 1, kMostWallsPerArc);
    const double step = angle / walls;
    if (floorOnDiscSide) {
        // Tangents at the ends of each step meet beyond the circle.
        const double reach = radius / portable::cos(step / 2);
        for (int i = 1; i <= walls; ++i) {
            const double at = start + (i - 0.5) * step;
            out.push_back({centre.x + reach * portable::cos(at), centre.y + reach * portable::sin(at)});
        }
    } else {
        for (int i = 1; i < walls; ++i) {
            const double at = start + i * step;
            out.push_back({centre.x + radius * portable::cos(at), centre.y + radius * portable::sin(at)});
        }
    }
}

std::string whereIs(const DxfPolyline& polyline) {
    return polyline.handle.empty() ? "line " + std::to_string(polyline.line) : "handle " + polyline.handle;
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

}  // namespace

bool arcAt(const DxfPolyline& polyline, std::size_t i) {
    const std::size_t count = polyline.corners.size();
    const double bulge = i < polyline.bulges.size() ? polyline.bulges[i] : 0.0;
    return i < count && bulge != 0.0 && std::isfinite(bulge) && (i + 1 < count || polyline.closed);
}

Polygon withArcsAsWalls(const DxfPolyline& polyline, bool floorLeft) {
    Polygon ring;
    const std::size_t count = polyline.corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        ring.push_back(polyline.corners[i]);
        if (!arcAt(polyline, i)) continue;
        const double bulge = polyline.bulges[i];
        // A counter-clockwise arc has its circle on its left.
        addArc(ring, polyline.corners[i], polyline.corners[(i + 1) % count], bulge, (bulge > 0) == floorLeft);
    }
    return ring;
}

DrawingFloors floorsOfDrawing(const DxfDrawing& drawing, const std::string& layer) {
    DrawingFloors floors;
    floors.units = drawing.units;
    // Closed polylines per layer, in the order the layers first appear.
    std::vector<std::pair<std::string, std::size_t>> closedLayers;
    std::size_t open = 0;
    for (const DxfPolyline& polyline : drawing.polylines) {
        if (!polyline.closed) {
            if (layer.empty() || sameLayer(polyline.layer, layer)) ++open;
            continue;
        }
        const auto known = std::find_if(closedLayers.begin(), closedLayers.end(), [&](const auto& entry) {
            return sameLayer(entry.first, polyline.layer);
        });
        if (known == closedLayers.end()) {
            closedLayers.emplace_back(polyline.layer, 1);
        } else {
            ++known->second;
        }
    }
    if (layer.empty()) {
        if (closedLayers.empty()) {
            floors.problem = open > 0 ? "the drawing's " + std::to_string(open) +
                                            " polylines are all open, and a room's outline must be closed"
                                      : "the drawing holds no closed polylines to be rooms";
            return floors;
        }
        if (closedLayers.size() > 1) {
            floors.problem = "closed polylines lie on several layers: " + layerList(closedLayers) +
                             "; name the rooms' layer with --layer";
            return floors;
        }
        floors.layer = closedLayers.front().first;
    } else {
        const auto known = std::find_if(closedLayers.begin(), closedLayers.end(),
                                        [&](const auto& entry) { return sameLayer(entry.first, layer); });
        if (known == closedLayers.end()) {
            if (open > 0) {
                floors.problem = "the layer " + quoted(layer) +
                                 " holds only open polylines, and a room's outline "
                                 "must be closed";
            } else {
                floors.problem =
                    "no closed polylines lie on a layer " + quoted(layer) +
                    (closedLayers.empty() ? std::string() : "; they lie on " + layerList(closedLayers));
            }
            return floors;
        }
        floors.layer = known->first;
    }
    // Outlines placed through blocks would be left out: say so.
    for (const DxfInsert& insert : drawing.inserts) {
        const auto block = std::find_if(drawing.blocks.begin(), drawing.blocks.end(),
                                        [&](const DxfBlock& each) { return each.name == insert.block; });
        if (block == drawing.blocks.end()) continue;
        const bool holdsRooms =
            std::any_of(block->polylines.begin(), block->polylines.end(), [&](const auto& p) {
                return p.closed && (sameLayer(p.layer, floors.layer) ||
                                    (p.layer == "0" && sameLayer(insert.layer, floors.layer)));
            });
        if (holdsRooms) {
            floors.problem = "the block " + quoted(insert.block) + " (inserted at line " +
                             std::to_string(insert.line) + ") holds outlines on the layer " +
                             quoted(floors.layer) +
                             ": explode it in the CAD program, then save the drawing again";
            return floors;
        }
    }

    // The rings of the layer, and which lie inside which.
    std::vector<const DxfPolyline*> rings;
    for (const DxfPolyline& polyline : drawing.polylines) {
        if (polyline.closed && sameLayer(polyline.layer, floors.layer)) rings.push_back(&polyline);
    }
    if (rings.size() > kMostRings) {
        floors.problem = "the layer " + quoted(floors.layer) + " holds " + std::to_string(rings.size()) +
                         " closed polylines, more than the " + std::to_string(kMostRings) +
                         " rooms and columns a floor may have";
        return floors;
    }
    std::vector<Polygon> plain;  // corners only, to tell what lies inside what
    std::vector<double> areas;
    // Each ring's bounds, so that most pairs are told apart at once.
    std::vector<std::pair<Point, Point>> bounds;
    for (const DxfPolyline* ring : rings) {
        plain.push_back(withoutRepeats(ring->corners));
        areas.push_back(plain.back().size() >= 3 ? std::fabs(signedArea(plain.back())) : 0.0);
        Point low = ring->corners.empty() ? Point{} : ring->corners.front();
        Point high = low;
        for (const Point p : plain.back()) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        bounds.emplace_back(low, high);
    }
    const auto inBounds = [&](Point p, std::size_t j) {
        return p.x >= bounds[j].first.x && p.x <= bounds[j].second.x && p.y >= bounds[j].first.y &&
               p.y <= bounds[j].second.y;
    };
    const std::size_t count = rings.size();
    // Each ring's nearest ring round it (the smallest that holds its first
    // corner), and how deep it lies.
    std::vector<std::ptrdiff_t> parent(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        if (plain[i].empty()) continue;
        for (std::size_t j = 0; j < count; ++j) {
            if (i == j || plain[j].size() < 3 || areas[j] <= areas[i] || !inBounds(plain[i].front(), j) ||
                !insidePolygon(plain[i].front(), plain[j]))
                continue;
            if (parent[i] < 0 || areas[j] < areas[static_cast<std::size_t>(parent[i])]) {
                parent[i] = static_cast<std::ptrdiff_t>(j);
            }
        }
    }
    const auto depth = [&](std::size_t i) {
        int levels = 0;
        for (std::ptrdiff_t at = parent[i]; at >= 0 && levels <= static_cast<int>(count);
             at = parent[static_cast<std::size_t>(at)]) {
            ++levels;
        }
        return levels;
    };
    for (const DxfPolyline* ring : rings) {
        for (std::size_t i = 0; i < ring->corners.size() && !floors.arcs; ++i) floors.arcs = arcAt(*ring, i);
    }
    std::map<std::size_t, std::size_t> roomOfRing;
    for (std::size_t i = 0; i < count; ++i) {
        if (depth(i) % 2 != 0) continue;
        const double orientation = signedArea(plain[i]);
        DrawingRoom room;
        room.where = whereIs(*rings[i]);
        room.floor.outline = withArcsAsWalls(*rings[i], orientation > 0);
        roomOfRing[i] = floors.rooms.size();
        floors.rooms.push_back(std::move(room));
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (depth(i) % 2 == 0) continue;
        // The floor lies outside a column.
        floors.rooms[roomOfRing[static_cast<std::size_t>(parent[i])]].floor.columns.push_back(
            withArcsAsWalls(*rings[i], signedArea(plain[i]) < 0));
    }
    for (std::size_t r = 0; r < floors.rooms.size(); ++r) {
        DrawingRoom& room = floors.rooms[r];
        for (const DxfText& text : drawing.texts) {
            if (!text.text.empty() && sameLayer(text.layer, floors.layer) &&
                onFloor(text.at, room.floor, 0.0)) {
                room.name = text.text;
                break;
            }
        }
        if (room.name.empty()) room.name = "room " + std::to_string(r + 1);
        if (const std::string problem = floorProblem(room.floor); !problem.empty()) {
            floors.problem = "the room " + quoted(room.name) + " (" + room.where + "): " + problem;
            return floors;
        }
    }
    return floors;
}

}  // namespace sensor_layout
