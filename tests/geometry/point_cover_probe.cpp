// The exact point cover and the floor's bound, for a checker in another
// language: one question a line on standard input, one answer a line out.
//
//   points RADIUS STEPS N x1 y1 ... xN yN
//     -> DISCS EXACT(0|1) cx1 cy1 ...        the fewest discs covering them
//   floor RADIUS STEPS N x1 y1 ... xN yN [COLUMN-N x y ...]...
//     -> BOUND W wx1 wy1 ... C cx1 cy1 ...  the floor's bound, its witness
//                                           points and a covering of that
//                                           many when one was found
//
// Numbers are written to 17 digits, so that they read back as they were.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "covering_bounds.h"
#include "point_cover.h"

namespace {

using sensor_layout::Point;
using sensor_layout::Polygon;

bool readPoints(std::istream& in, std::vector<Point>& points) {
    std::size_t n = 0;
    if (!(in >> n)) return false;
    points.resize(n);
    for (Point& p : points) {
        if (!(in >> p.x >> p.y)) return false;
    }
    return true;
}

void writePoints(const std::vector<Point>& points) {
    for (const Point p : points) std::printf(" %.17g %.17g", p.x, p.y);
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string kind;
        double radius = 0;
        std::uint64_t steps = 0;
        std::vector<Point> points;
        if (!(in >> kind >> radius >> steps) || !readPoints(in, points)) {
            std::fprintf(stderr, "point_cover_probe: cannot read \"%s\"\n", line.c_str());
            return 2;
        }
        if (kind == "points") {
            const sensor_layout::PointCover cover = sensor_layout::fewestDiscsCovering(points, radius, steps);
            std::printf("%llu %d", static_cast<unsigned long long>(cover.discs), cover.exact ? 1 : 0);
            writePoints(cover.centres);
        } else if (kind == "floor") {
            sensor_layout::Floor floor{points, {}};
            std::vector<Point> column;
            while (readPoints(in, column)) floor.columns.push_back(column);
            std::vector<Point> witness;
            std::vector<Point> covering;
            const std::uint64_t bound =
                sensor_layout::floorLowerBound(floor, radius, &witness, steps, &covering);
            std::printf("%llu W", static_cast<unsigned long long>(bound));
            writePoints(witness);
            std::printf(" C");
            writePoints(covering);
        } else {
            std::fprintf(stderr, "point_cover_probe: no such question \"%s\"\n", kind.c_str());
            return 2;
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
