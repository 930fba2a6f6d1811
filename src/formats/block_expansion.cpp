/*
 * Turns a drawing's block inserts into the plain entities they draw, and answers two questions
 * about a single insert: what quadrilateral it covers and whether it draws an arc. Expansion walks
 * nested blocks depth first, with expand() placing an insert's array copies and place() writing
 * out a block's contents and calling expand() again for its inner inserts. The way from block
 * frame to drawing is carried down as one composed affine map. Limits on depth, on the number of
 * entities and on self-insertion end the walk by setting the result's `problem` and returning
 * false up the whole chain. The two questions read the block definitions directly and stop at the
 * depth limit without reporting anything.
 */
#include "block_expansion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "portable_trig.h"
#include "quoted_text.h"

namespace sensor_layout {
namespace {

// Straight pieces an arc becomes where a block is stretched more one way
// than the other, and its arcs are arcs no more.
constexpr int kPiecesPerStretchedArc = 64;

// An affine map of the plane: (x, y) to (a x + b y + e, c x + d y + f).
struct Placing {
    // The defaults are the identity map, so Placing{} leaves points where they are; inserts of the
    // model space are expanded under it.
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double e = 0.0;
    double f = 0.0;

    Point operator()(Point p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
    double determinant() const { return a * d - b * c; }
    // Whether it turns and scales alike in every direction (mirrored or not).
    bool similar() const {
        // The images of the x and y unit vectors, (a, c) and (b, d), must be equally long and at
        // right angles. Scales 2 and -2 give 4, 4 and 0, which is similar though mirrored; scales
        // 2 and 1 give 4 and 1, which is not. The tolerance is relative to the larger square, so
        // drawing units do not matter.
        const double first = a * a + c * c;
        const double second = b * b + d * d;
        const double across = a * b + c * d;
        return std::fabs(first - second) <= 1e-12 * std::max(first, second) &&
               std::fabs(across) <= 1e-12 * std::max(first, second);
    }
};

// `outer` after `inner`.
Placing then(const Placing& outer, const Placing& inner) {
    // The order of the arguments matters: `inner` acts on the point first, and its shift (e, f) is
    // itself turned and scaled by `outer` before outer's own shift is added.
    return {outer.a * inner.a + outer.b * inner.c,           outer.a * inner.b + outer.b * inner.d,
            outer.c * inner.a + outer.d * inner.c,           outer.c * inner.b + outer.d * inner.d,
            outer.a * inner.e + outer.b * inner.f + outer.e, outer.c * inner.e + outer.d * inner.f + outer.f};
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Where the insert puts its block's copy in column i and row j: the block's
// base point to the insertion point, scaled, the array's offset, turned,
// and mirrored last when the insert's plane is seen from below.
Placing placingOf(const DxfInsert& insert, Point base, int column, int row) {
    // With base (1, 0), both scales 2, a turn of 90 degrees and insertion point (10, 5), the
    // block's point (2, 0) becomes (2, 0) when scaled about the base, (0, 2) when turned, and
    // lands at (10, 7).
    const double cosine = portable::cos(radians(insert.rotation));
    const double sine = portable::sin(radians(insert.rotation));
    // The array's spacing is turned with the insert but not multiplied by its scales.
    const double dx = column * insert.columnSpacing;
    const double dy = row * insert.rowSpacing;
    // Turned: (u, v) -> (cos u - sin v, sin u + cos v), where u = sx (x - bx) + dx.
    Placing placing{cosine * insert.scaleX,
                    -sine * insert.scaleY,
                    sine * insert.scaleX,
                    cosine * insert.scaleY,
                    cosine * (dx - insert.scaleX * base.x) - sine * (dy - insert.scaleY * base.y),
                    sine * (dx - insert.scaleX * base.x) + cosine * (dy - insert.scaleY * base.y)};
    // Negating the whole x row mirrors the result about the y axis. It must come before the
    // insertion point is added, or that point would be mirrored as well.
    if (insert.mirrored) {
        placing.a = -placing.a;
        placing.b = -placing.b;
        placing.e = -placing.e;
    }
    placing.e += insert.at.x;
    placing.f += insert.at.y;
    return placing;
}

// The insert's fields for a placing, as near as they say it: its turn,
// its scales (the second negative where it mirrors), no array.
DxfInsert placedInsert(const DxfInsert& insert, const Placing& placing, Point base) {
    DxfInsert placed = insert;
    // The x scale is the length of the x axis's image. Dividing the determinant by it gives the y
    // scale with the mirroring in its sign, and the test keeps a collapsed x axis from dividing by
    // zero. An unturned mirrored insert of scale 1 has a = -1 and d = 1, and comes out as scales 1
    // and -1 turned by 180 degrees, which is the same map. A skew has no field here and is lost.
    placed.scaleX = lengthOf(placing.a, placing.c);
    placed.scaleY = placed.scaleX > 0 ? placing.determinant() / placed.scaleX : 0.0;
    placed.rotation = portable::atan2(placing.c, placing.a) * 180.0 / std::numbers::pi;
    // The mirroring now sits in scaleY and the array offset in `at`, so both are reset; left as
    // they were, placingOf() would apply them a second time to an expanded insert.
    placed.mirrored = false;
    placed.columns = 1;
    placed.rows = 1;
    // The base point is what placingOf() sends to the insertion point, so its image is the new
    // insertion point.
    placed.at = placing(base);
    return placed;
}

// The points along an arc from `from` to `to` degrees round `centre`.
Polygon arcPoints(Point centre, double radius, double from, double to) {
    // The sweep runs counter-clockwise and ends up above 0 and at most 360: from 350 to 10 gives
    // -340, then 20. Equal angles give a full circle.
    double sweep = std::fmod(to - from, 360.0);
    if (sweep <= 0) sweep += 360.0;
    Polygon points;
    for (int k = 0; k <= kPiecesPerStretchedArc; ++k) {
        const double at = radians(from + sweep * k / kPiecesPerStretchedArc);
        points.push_back({centre.x + radius * portable::cos(at), centre.y + radius * portable::sin(at)});
    }
    return points;
}

// A polyline's corners with each arc as straight pieces (for a stretch,
// which no bulge can follow).
DxfPolyline flattened(const DxfPolyline& polyline) {
    DxfPolyline flat = polyline;
    flat.corners.clear();
    flat.bulges.clear();
    const std::size_t count = polyline.corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Point p = polyline.corners[i];
        flat.corners.push_back(p);
        // One bulge is pushed for each corner, so the two lists stay in step.
        flat.bulges.push_back(0.0);
        const double bulge = i < polyline.bulges.size() ? polyline.bulges[i] : 0.0;
        // The last corner of an open polyline starts no segment, so its bulge is ignored.
        if (bulge == 0.0 || !std::isfinite(bulge) || (i + 1 == count && !polyline.closed)) continue;
        const Point q = polyline.corners[(i + 1) % count];
        // A bulge is the tangent of a quarter of the arc's angle, positive for counter-clockwise.
        // From (0, 0) to (2, 0) with bulge 1 the angle is half a turn, the offset 0 and the centre
        // (1, 0), and the arc passes through (1, -1).
        const double angle = 4 * portable::atan(bulge);
        // The arc's points, turning from p by the angle round its centre.
        const double chord = distance(p, q);
        // Coinciding ends have no direction to place a centre by, and the division below would be
        // by zero.
        if (chord == 0.0) continue;
        // The offset is signed: it moves the centre to the left of p to q when positive, and
        // changes side with the bulge's sign and again when the bulge passes 1 in size, for arcs
        // of more than half a turn.
        const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
        const Point centre{(p.x + q.x) / 2 - (q.y - p.y) / chord * offset,
                           (p.y + q.y) / 2 + (q.x - p.x) / chord * offset};
        const double start = portable::atan2(p.y - centre.y, p.x - centre.x);
        const double radius = distance(p, centre);
        // Both ends are left out: p is already in the list, and q is added as the next corner or
        // is the first one of a closed polyline.
        for (int k = 1; k < kPiecesPerStretchedArc; ++k) {
            const double at = start + angle * k / kPiecesPerStretchedArc;
            flat.corners.push_back(
                {centre.x + radius * portable::cos(at), centre.y + radius * portable::sin(at)});
            flat.bulges.push_back(0.0);
        }
    }
    return flat;
}

// The state of one expansion. `blocks` points into `drawing`, which must therefore stay unchanged
// meanwhile, while results go to the separate `out`. `entities` runs on across all the inserts of
// the model space, so the limit holds for the drawing as a whole.
struct Expander {
    const DxfDrawing& drawing;
    DxfDrawing& out;
    std::map<std::string, const DxfBlock*> blocks;
    std::size_t entities = 0;

    const DxfBlock* blockOf(const std::string& name) const {
        const auto found = blocks.find(name);
        return found == blocks.end() ? nullptr : found->second;
    }

    // Called before an entity or an insert's copy is produced, so that huge arrays and blocks
    // nested many times over stop at the limit instead of filling memory. Exactly
    // kMostExpandedEntities are let through.
    bool counted() {
        if (++entities <= kMostExpandedEntities) return true;
        out.problem = "its blocks expand to more than " + std::to_string(kMostExpandedEntities) +
                      " entities, more than a floor plan holds";
        return false;
    }

    // The block's entities, placed, into the drawing. `top`: the insert of
    // the model space they come from, whose handle and line they take.
    bool place(const DxfBlock& block, const Placing& placing, const std::string& layer, const DxfInsert& top,
               int depth, std::vector<const DxfBlock*>& within) {
        // An entity on layer "0" takes the layer of the insert that draws it. Since nested inserts
        // pass through here too, "0" inside "0" inside an insert on "WALLS" ends up on "WALLS".
        const auto layerOf = [&](const std::string& own) { return own == "0" ? layer : own; };
        const bool similar = placing.similar();
        const bool mirrors = placing.determinant() < 0;
        for (const DxfPolyline& polyline : block.polylines) {
            if (!counted()) return false;
            // A similar map keeps an arc's angle and so its bulge, which lets the corners be moved
            // alone. Any other map would turn the arc into part of an ellipse, so it is cut up
            // before the corners are placed.
            DxfPolyline placed = similar ? polyline : flattened(polyline);
            for (Point& p : placed.corners) p = placing(p);
            // Mirroring reverses the sense of turning, so an arc that bowed to the left of its
            // segment now bows to the right.
            if (mirrors) {
                for (double& bulge : placed.bulges) bulge = -bulge;
            }
            placed.layer = layerOf(polyline.layer);
            placed.handle = top.handle;
            placed.line = top.line;
            out.polylines.push_back(std::move(placed));
        }
        for (const DxfText& text : block.texts) {
            if (!counted()) return false;
            DxfText placed = text;
            placed.at = placing(text.at);
            placed.anchor = placing(text.anchor);
            placed.layer = layerOf(text.layer);
            // Its direction and height placed too: a unit step along it and
            // its height across it, where the block's placing takes them.
            const double turn = text.rotation * std::numbers::pi / 180.0;
            // Both helper points are measured from the placed anchor, so the map's shift cancels
            // out. For unturned text of height 3, a stretch of 2 along x and 1 along y leaves the
            // height at 3.
            const Point along =
                placing({text.anchor.x + portable::cos(turn), text.anchor.y + portable::sin(turn)});
            const Point across = placing({text.anchor.x - portable::sin(turn) * text.height,
                                          text.anchor.y + portable::cos(turn) * text.height});
            placed.rotation = portable::atan2(along.y - placed.anchor.y, along.x - placed.anchor.x) * 180.0 /
                              std::numbers::pi;
            placed.height = distance(across, placed.anchor);
            out.texts.push_back(std::move(placed));
        }
        for (const DxfOther& other : block.others) {
            if (!counted()) return false;
            DxfOther placed = other;
            placed.layer = layerOf(other.layer);
            placed.handle = top.handle;
            placed.line = top.line;
            placed.at = placing(other.at);
            placed.to = placing(other.to);
            // The square root of the area factor is the exact scale for a similar map. Under a
            // stretch of 4 by 1 it is 2, which gives a circle the same area as the ellipse it
            // would become.
            const double scale = std::sqrt(std::fabs(placing.determinant()));
            placed.radius = other.radius * scale;
            if (other.type == "ARC") {
                if (!similar) {
                    // Stretched, the arc is an open polyline of straight pieces.
                    DxfPolyline pieces;
                    pieces.layer = placed.layer;
                    pieces.handle = top.handle;
                    pieces.line = top.line;
                    for (const Point p :
                         arcPoints(other.at, other.radius, other.startAngle, other.endAngle)) {
                        pieces.corners.push_back(placing(p));
                        pieces.bulges.push_back(0.0);
                    }
                    out.polylines.push_back(std::move(pieces));
                    // The polyline stands in for the arc, so nothing goes to `others` for it.
                    continue;
                }
                // The angle is found by placing the arc's end point and measuring from the placed
                // centre, so `placed.at` must be set first. This covers turning and mirroring
                // alike: an arc from 0 to 90 degrees mirrored about the y axis becomes one from 90
                // to 180.
                const auto angleOf = [&](double degrees) {
                    const Point end = placing({other.at.x + other.radius * portable::cos(radians(degrees)),
                                               other.at.y + other.radius * portable::sin(radians(degrees))});
                    return portable::atan2(end.y - placed.at.y, end.x - placed.at.x) * 180.0 /
                           std::numbers::pi;
                };
                // Mirrored, the arc runs the other way: its end is its start.
                placed.startAngle = angleOf(mirrors ? other.endAngle : other.startAngle);
                placed.endAngle = angleOf(mirrors ? other.startAngle : other.endAngle);
            }
            out.others.push_back(std::move(placed));
        }
        for (const DxfInsert& insert : block.inserts) {
            if (!expand(insert, placing, layerOf(insert.layer), top, depth + 1, within)) return false;
        }
        return true;
    }

    // Places the copies of one insert under `outer`. `layer` is already resolved by the caller,
    // and `top` is handed down unchanged through all levels.
    bool expand(const DxfInsert& insert, const Placing& outer, const std::string& layer, const DxfInsert& top,
                int depth, std::vector<const DxfBlock*>& within) {
        const DxfBlock* block = blockOf(insert.block);
        if (block == nullptr) return true;  // a block not defined draws nothing
        // `within` holds the blocks now open on the way down, not those seen before, so one block
        // may be inserted many times side by side. Testing this before the depth gives a cycle its
        // own message.
        if (std::find(within.begin(), within.end(), block) != within.end()) {
            out.problem = "the block " + quotedText(insert.block, false) + " inserts itself" +
                          (top.handle.empty() ? "" : " (through the INSERT of handle " + top.handle + ")") +
                          ", which no CAD program draws";
            return false;
        }
        if (depth > kDeepestBlocks) {
            out.problem = "its blocks are nested more than " + std::to_string(kDeepestBlocks) + " deep";
            return false;
        }
        within.push_back(block);
        for (int column = 0; column < insert.columns; ++column) {
            for (int row = 0; row < insert.rows; ++row) {
                if (!counted()) return false;
                const Placing placing = then(outer, placingOf(insert, block->base, column, row));
                DxfInsert placed = placedInsert(insert, placing, block->base);
                placed.layer = layer;
                placed.handle = top.handle;
                placed.line = top.line;
                // The insert is kept as a record of its own beside the entities it draws, one for
                // each copy of an array.
                out.inserts.push_back(std::move(placed));
                if (!place(*block, placing, layer, top, depth, within)) return false;
            }
        }
        // Reached on success alone. After a failure `within` keeps its entries, which does no harm
        // because the whole expansion is then given up.
        within.pop_back();
        return true;
    }
};

// The box round a block's lines, arcs and polylines in its own frame,
// nested blocks' boxes placed in it too.
void addBlockBox(const DxfDrawing& drawing, const DxfBlock& block, const Placing& placing, Box& box,
                 int depth) {
    // This is also what ends the walk for a block that inserts itself, as no list of open blocks
    // is kept here.
    if (depth > kDeepestBlocks) return;
    for (const DxfPolyline& polyline : block.polylines) {
        // Arcs are flattened even where nothing is stretched, because the corners alone would miss
        // how far an arc bows out.
        for (const Point p : flattened(polyline).corners) box.add(placing(p));
    }
    for (const DxfOther& other : block.others) {
        if (other.type == "LINE") {
            box.add(placing(other.at));
            box.add(placing(other.to));
        } else if (other.type == "ARC") {
            for (const Point p : arcPoints(other.at, other.radius, other.startAngle, other.endAngle))
                box.add(placing(p));
        }
    }
    for (const DxfInsert& insert : block.inserts) {
        const auto nested = std::find_if(drawing.blocks.begin(), drawing.blocks.end(),
                                         [&](const DxfBlock& each) { return each.name == insert.block; });
        if (nested == drawing.blocks.end()) continue;
        // A nested array counts with its first copy, at column 0 and row 0.
        addBlockBox(drawing, *nested, then(placing, placingOf(insert, nested->base, 0, 0)), box, depth + 1);
    }
}

// Looks at the block's own entities before its nested blocks. A polyline counts when a bulge
// exceeds 1e-9 in size, so nearly straight segments do not make it an arc.
bool drawsArc(const DxfDrawing& drawing, const DxfBlock& block, int depth) {
    if (depth > kDeepestBlocks) return false;
    const bool own = std::any_of(block.others.begin(), block.others.end(),
                                 [](const DxfOther& other) { return other.type == "ARC"; }) ||
                     std::any_of(block.polylines.begin(), block.polylines.end(), [](const DxfPolyline& p) {
                         return std::any_of(p.bulges.begin(), p.bulges.end(),
                                            [](double bulge) { return std::fabs(bulge) > 1e-9; });
                     });
    if (own) return true;
    return std::any_of(block.inserts.begin(), block.inserts.end(), [&](const DxfInsert& insert) {
        const auto nested = std::find_if(drawing.blocks.begin(), drawing.blocks.end(),
                                         [&](const DxfBlock& each) { return each.name == insert.block; });
        return nested != drawing.blocks.end() && drawsArc(drawing, *nested, depth + 1);
    });
}

// The pointer leads into `drawing.blocks` and is good as long as that list is left alone. Of
// several blocks with one name the first is found, as in the expander's map, where emplace() keeps
// the first.
const DxfBlock* findBlock(const DxfDrawing& drawing, const std::string& name) {
    const auto found = std::find_if(drawing.blocks.begin(), drawing.blocks.end(),
                                    [&](const DxfBlock& each) { return each.name == name; });
    return found == drawing.blocks.end() ? nullptr : &*found;
}

}  // namespace

// Returns a copy and leaves `drawing` as it was. On failure the copy holds what was placed so far
// and its `problem` is set, so a caller must look at that before using the entities.
DxfDrawing withBlocksExpanded(const DxfDrawing& drawing) {
    DxfDrawing out = drawing;
    if (drawing.inserts.empty()) return out;
    // expand() appends the placed copies, so the originals must go first or they would be listed
    // twice.
    out.inserts.clear();
    Expander expander{drawing, out, {}, 0};
    for (const DxfBlock& block : drawing.blocks) expander.blocks.emplace(block.name, &block);
    for (const DxfInsert& insert : drawing.inserts) {
        std::vector<const DxfBlock*> within;
        const DxfBlock* block = expander.blockOf(insert.block);
        if (block == nullptr) {
            // An insert in the model space whose block is not defined is kept as it stands,
            // whereas one nested in a block is dropped by expand().
            out.inserts.push_back(insert);
            continue;
        }
        if (!expander.expand(insert, Placing{}, insert.layer, insert, 0, within)) return out;
    }
    return out;
}

// The box is taken in the block's own frame and its corners placed afterwards, so the result turns
// with the insert instead of being a wider upright box. The corners run counter-clockwise, or
// clockwise where the insert mirrors.
Polygon insertExtent(const DxfDrawing& drawing, const DxfInsert& insert) {
    const DxfBlock* block = findBlock(drawing, insert.block);
    if (block == nullptr) return {};
    Box box;
    addBlockBox(drawing, *block, Placing{}, box, 0);
    // Written as a negation so that a NaN edge also counts as no box.
    if (!(box.left <= box.right)) return {};
    // An array's first copy: an opening is never drawn as an array.
    const Placing placing = placingOf(insert, block->base, 0, 0);
    Polygon corners;
    for (const Point p : {Point{box.left, box.bottom}, Point{box.right, box.bottom},
                          Point{box.right, box.top}, Point{box.left, box.top}}) {
        corners.push_back(placing(p));
    }
    return corners;
}

// Placing plays no part here, since turning or scaling does not change whether an arc is drawn; an
// undefined block draws none.
bool insertDrawsArc(const DxfDrawing& drawing, const DxfInsert& insert) {
    const DxfBlock* block = findBlock(drawing, insert.block);
    return block != nullptr && drawsArc(drawing, *block, 0);
}

}  // namespace sensor_layout
