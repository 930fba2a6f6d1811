/*
 * Expands the drawing's blocks, then turns the entities on the requested layers into point paths
 * and texts. Paths go through one add step, which keeps a running count of straight pieces and
 * tallies those over the limit. Lines, arcs and circles come before polylines, so polylines get
 * only what remains of the limit; texts do not count towards it.
 */
#include "drawing_background.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "arc_walls.h"
#include "block_expansion.h"
#include "drawing_floors.h"
#include "portable_trig.h"

namespace sensor_layout {
namespace {

// Points along an arc, within the arcs' tolerance of it.
Polygon arcPath(Point centre, double radius, double from, double to) {
    // The sweep ends up above 0 and at most 360: from 350 to 10 gives -340, then 20, while 0 to
    // 360 gives 0, then a full circle.
    double sweep = std::fmod(to - from, 360.0);
    if (sweep <= 0) sweep += 360.0;
    // A chord spanning this angle strays from the arc by kArcTolerance times the radius, so the
    // piece count does not depend on the radius.
    const double step = 2 * portable::acos(1 - kArcTolerance) * 180.0 / std::numbers::pi;
    const int pieces = std::clamp(static_cast<int>(std::ceil(sweep / step)), 1, 256);
    Polygon path;
    for (int k = 0; k <= pieces; ++k) {
        const double at = (from + sweep * k / pieces) * std::numbers::pi / 180.0;
        path.push_back({centre.x + radius * portable::cos(at), centre.y + radius * portable::sin(at)});
    }
    return path;
}

}  // namespace

DrawingBackground drawingBackground(const DxfDrawing& source, const std::vector<std::string>& layers) {
    DrawingBackground background;
    const bool all = std::find(layers.begin(), layers.end(), "all") != layers.end();
    const auto shown = [&](const std::string& layer) {
        return all || std::any_of(layers.begin(), layers.end(),
                                  [&](const std::string& name) { return layerMatches(layer, name); });
    };
    const DxfDrawing drawing = withBlocksExpanded(source);
    std::size_t pieces = 0;
    const auto add = [&](Polygon path) {
        // Also keeps the unsigned subtraction below from wrapping on an empty path.
        if (path.size() < 2) return;
        const std::size_t more = path.size() - 1;
        // A path is kept whole or left out whole; a shorter one after it may still fit.
        if (pieces + more > kMostBackgroundPieces) {
            background.left += more;
            return;
        }
        pieces += more;
        background.paths.push_back(std::move(path));
    };
    for (const DxfOther& other : drawing.others) {
        if (!shown(other.layer)) continue;
        if (other.type == "LINE") add({other.at, other.to});
        if (other.type == "ARC") add(arcPath(other.at, other.radius, other.startAngle, other.endAngle));
        if (other.type == "CIRCLE") add(arcPath(other.at, other.radius, 0.0, 360.0));
    }
    for (const DxfPolyline& polyline : drawing.polylines) {
        if (!shown(polyline.layer)) continue;
        Polygon path = withArcsAsWalls(polyline, true, true);
        if ((polyline.closed || polyline.hatch) && !path.empty()) path.push_back(path.front());
        add(std::move(path));
    }
    for (const DxfText& text : drawing.texts) {
        const bool words = std::any_of(text.lines.begin(), text.lines.end(),
                                       [](const std::string& line) { return !line.empty(); });
        // The negated comparison also turns away a NaN height.
        if (!shown(text.layer) || !words || !(text.height > 0) || !std::isfinite(text.height)) continue;
        background.texts.push_back(
            {text.lines, text.anchor, text.height, text.rotation, text.horizontal, text.vertical});
    }
    return background;
}

}  // namespace sensor_layout
