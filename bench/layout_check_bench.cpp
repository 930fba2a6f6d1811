// Prints what checking a layout costs: the certificate of a hall of 10,000
// sensors (and with one moved out of place, with the floor it then leaves
// out), one room's check beside it, and what one moved sensor costs to
// check again round itself, which does not grow with the layout.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "floor_coverage.h"
#include "layout_check.h"
#include "sight_coverage.h"
#include "uncovered_regions.h"

namespace {

namespace sl = sensor_layout;

template <typename Work>
double seconds(Work&& work) {
    const auto started = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return took.count();
}

sl::Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// A square grid of n x n sensors a step apart, each covering its square.
std::vector<sl::Point> grid(int n, double step) {
    std::vector<sl::Point> sensors;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) sensors.push_back({(i + 0.5) * step, (j + 0.5) * step});
    }
    return sensors;
}

}  // namespace

int main() {
    constexpr int kAcross = 100;
    constexpr double kStep = 3.0;
    const double radius = kStep / std::numbers::sqrt2 * 1.01;
    const sl::Floor hall{rectangle(0, 0, kAcross * kStep, kAcross * kStep), {}};
    std::vector<sl::Point> sensors = grid(kAcross, kStep);
    std::printf("%-58s %8s %10s\n", "layout checked", "sensors", "seconds");
    sl::Coverage coverage;
    double took = seconds([&] { coverage = sl::floorCoverage(hall, sensors, radius); });
    std::printf("%-58s %8zu %10.3f  covered: %s\n", "hall 300 x 300, the certificate", sensors.size(), took,
                coverage.fullyCovered ? "yes" : "no");
    // One sensor moved 2 m: the whole certificate again, and the gap.
    const std::size_t moved = kAcross * kAcross / 2 + kAcross / 2;
    sensors[moved].x += 2.0;
    took = seconds([&] { coverage = sl::floorCoverage(hall, sensors, radius); });
    std::printf("%-58s %8zu %10.3f  covered: %s\n", "one sensor moved 2 m, the certificate again",
                sensors.size(), took, coverage.fullyCovered ? "yes" : "no");
    std::size_t regions = 0;
    took = seconds([&] {
        regions = sl::uncoveredRegions(hall, sensors, radius, sl::SightRule::None)
                      .value_or(std::vector<sl::Floor>{})
                      .size();
    });
    std::printf("%-58s %8zu %10.3f  regions: %zu\n", "the floor it leaves out", sensors.size(), took,
                regions);
    // Round the moved sensor alone: what it and its neighbours cover,
    // where it stood and where it stands.
    const sl::ColumnBoxes boxes = sl::columnBoxes(hall);
    const sl::RingBands bands = sl::ringBands(hall.outline);
    double around = 0.0;
    took = seconds([&] {
        std::vector<sl::Point> others;
        for (std::size_t j = 0; j < sensors.size(); ++j) {
            if (j != moved && sl::distance(sensors[j], sensors[moved]) <= 3.5 * radius)
                others.push_back(sensors[j]);
        }
        const sl::Point was{sensors[moved].x - 2.0, sensors[moved].y};
        others.push_back(sensors[moved]);
        around = sl::farthestAround(hall, boxes, bands, was, others, radius);
    });
    std::printf("%-58s %8zu %10.6f  farthest %.4f, reach %.4f\n",
                "one sensor moved, checked round where it stood", sensors.size(), took, around, radius);
    // A room of the hall's size at a tenth: its whole check, as --check
    // makes it (certificate, sensors it could do without, the fewest plan).
    const sl::Floor room{rectangle(0, 0, 30, 30), {}};
    const std::vector<sl::Point> roomSensors = grid(10, kStep);
    sl::FloorLayout checked;
    took = seconds([&] {
        checked = sl::checkLayout(room, nullptr, roomSensors, radius, 1, 100000, 0.0, sl::SightRule::None);
    });
    std::size_t needless = 0;
    for (const bool each : checked.needless) needless += each ? 1 : 0;
    std::printf("%-58s %8zu %10.3f  a plan lays %llu, %zu needless\n", "room 30 x 30, the whole check",
                roomSensors.size(), took, static_cast<unsigned long long>(checked.fewest), needless);
    // The same room with a column, its walls and column blocking the view.
    const sl::Floor columned{rectangle(0, 0, 30, 30), {rectangle(13, 13, 14, 14)}};
    took = seconds([&] {
        checked = sl::checkLayout(columned, nullptr, roomSensors, radius, 1, 100000, 0.0,
                                  sl::SightRule::WallsAndColumns);
    });
    std::printf("%-58s %8zu %10.3f  covered: %s, regions: %zu\n", "room 30 x 30 with a column that blocks",
                roomSensors.size(), took, checked.coverage.fullyCovered ? "yes" : "no",
                checked.uncovered.size());
    return 0;
}
