// Prints what finding rooms from walls costs: a building of n x n rooms
// drawn as single-line walls, each room's door a gap in its south wall
// that the wall ends facing each other close, with a name in every room;
// the faces of the arrangement alone beside the whole reading.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing_floors.h"
#include "wall_faces.h"

namespace {

namespace sl = sensor_layout;

template <typename Work>
double seconds(Work&& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return took.count();
}

// Rooms of 4 x 3 m in n columns and n rows, in metres.
sl::DxfDrawing building(int n) {
    sl::DxfDrawing drawing;
    drawing.units = 6;
    const auto wall = [&](sl::Point a, sl::Point b) {
        sl::DxfOther line;
        line.type = "LINE";
        line.layer = "A-WALL";
        line.at = a;
        line.to = b;
        drawing.others.push_back(line);
    };
    for (int row = 0; row <= n; ++row) {
        const double y = 3.0 * row;
        for (int column = 0; column < n; ++column) {
            const double x = 4.0 * column;
            if (row == 0 || row == n) {
                wall({x, y}, {x + 4, y});
            } else {
                // A door of 0.9 m in each room's south wall.
                wall({x, y}, {x + 1, y});
                wall({x + 1.9, y}, {x + 4, y});
            }
        }
    }
    for (int column = 0; column <= n; ++column) wall({4.0 * column, 0}, {4.0 * column, 3.0 * n});
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            drawing.texts.push_back({"A-ANNO",
                                     {4.0 * column + 2, 3.0 * row + 1.5},
                                     "Room " + std::to_string(row * n + column + 1)});
        }
    }
    return drawing;
}

}  // namespace

int main() {
    std::printf("rooms from walls: n x n rooms of 4 x 3 m, a door's gap in each\n");
    for (const int n : {5, 20, 50}) {
        const sl::DxfDrawing drawing = building(n);
        std::vector<sl::WallSegment> walls;
        for (const sl::DxfOther& line : drawing.others) walls.push_back({line.at, line.to});
        std::size_t faces = 0;
        const double arranged = seconds([&] { faces = sl::facesOfWalls(walls, 0.002).faces.size(); });
        sl::DrawingFloors floors;
        const double read = seconds([&] { floors = sl::floorsOfDrawing(drawing, ""); });
        std::printf(
            "%4d rooms, %6zu wall lines: %5zu faces in %.4f s; %5zu rooms found and named in %.4f s%s\n",
            n * n, walls.size(), faces, arranged, floors.rooms.size(), read,
            floors.problem.empty() ? "" : (" (" + floors.problem + ")").c_str());
    }
    return 0;
}
