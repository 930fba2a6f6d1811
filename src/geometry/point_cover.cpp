#include "point_cover.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <numeric>

namespace sensor_layout {
namespace {

// Discs a hair larger than they are: a centre computed from two points is
// off by rounding, which must not lose a point the true disc holds.
constexpr double kLarger = 1 + 1e-7;

// Which of the points: a centre's, those left, those one may share a disc with.
using Bits = std::bitset<kMostCoveredPoints>;

class Search {
public:
    Search(const std::vector<Point>& points, double radius, std::uint64_t mostSteps)
        : points_(points), mostSteps_(mostSteps) {
        const std::size_t n = points.size();
        const double reach = radius * kLarger;
        // Every centre a disc holding some of the points can be moved to.
        std::vector<Point> centres(points.begin(), points.end());
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                const double d = distance(points[i], points[j]);
                if (!(d > 0) || d > 2 * radius) continue;
                const Point middle{(points[i].x + points[j].x) / 2, (points[i].y + points[j].y) / 2};
                const double h = std::sqrt(std::max(0.0, radius * radius - d * d / 4));
                const double nx = -(points[j].y - points[i].y) / d;
                const double ny = (points[j].x - points[i].x) / d;
                centres.push_back({middle.x + h * nx, middle.y + h * ny});
                centres.push_back({middle.x - h * nx, middle.y - h * ny});
            }
        }
        std::vector<Bits> sets;
        for (const Point c : centres) {
            Bits held;
            for (std::size_t p = 0; p < n; ++p) {
                if (distance(c, points[p]) <= reach) held.set(p);
            }
            sets.push_back(held);
        }
        // A centre whose points another centre holds as well is never
        // needed: of equal ones the first is kept.
        std::vector<std::size_t> order(sets.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return sets[a].count() > sets[b].count(); });
        for (const std::size_t c : order) {
            const bool dominated = std::any_of(kept_.begin(), kept_.end(),
                                               [&](std::size_t k) { return (sets[c] & ~sets[k]).none(); });
            if (!dominated) kept_.push_back(c);
        }
        for (const std::size_t c : kept_) {
            sets_.push_back(sets[c]);
            centres_.push_back(centres[c]);
        }
        holders_.resize(n);
        for (std::size_t s = 0; s < sets_.size(); ++s) {
            for (std::size_t p = 0; p < n; ++p) {
                if (sets_[s].test(p)) holders_[p].push_back(s);
            }
        }
        // Two points one disc may hold: no more than a diameter apart.
        together_.resize(n);
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = 0; q < n; ++q) {
                if (distance(points[p], points[q]) <= 2 * reach) together_[p].set(q);
            }
        }
        byHolders_.resize(n);
        std::iota(byHolders_.begin(), byHolders_.end(), std::size_t{0});
        std::stable_sort(byHolders_.begin(), byHolders_.end(), [&](std::size_t a, std::size_t b) {
            return holders_[a].size() < holders_[b].size();
        });
    }

    PointCover run() {
        Bits all;
        for (std::size_t p = 0; p < points_.size(); ++p) all.set(p);
        PointCover cover;
        cover.discs = static_cast<std::uint64_t>(apart(all));
        // A first cover, greedy: the bound to beat.
        std::vector<std::size_t> greedy;
        Bits left = all;
        while (!left.none()) {
            std::size_t pick = 0;
            int most = -1;
            for (std::size_t s = 0; s < sets_.size(); ++s) {
                const auto held = static_cast<int>((sets_[s] & left).count());
                if (held > most) {
                    most = held;
                    pick = s;
                }
            }
            greedy.push_back(pick);
            left &= ~sets_[pick];
        }
        best_ = greedy;
        chosen_.clear();
        if (cover.discs < best_.size()) branch(all);
        cover.steps = std::min(steps_, mostSteps_);
        if (steps_ > mostSteps_) return cover;
        cover.exact = true;
        cover.discs = best_.size();
        for (const std::size_t s : best_) cover.centres.push_back(centres_[s]);
        return cover;
    }

private:
    // Points left pairwise too far apart for one disc: each needs its own.
    int apart(const Bits& left) const {
        Bits blocked;
        int count = 0;
        for (const std::size_t p : byHolders_) {
            if (!left.test(p) || blocked.test(p)) continue;
            ++count;
            blocked |= together_[p];
        }
        return count;
    }

    void branch(const Bits& left) {
        if (++steps_ > mostSteps_) return;
        if (left.none()) {
            if (chosen_.size() < best_.size()) best_ = chosen_;
            return;
        }
        if (chosen_.size() + static_cast<std::size_t>(apart(left)) >= best_.size()) return;
        // The point the fewest centres hold, each of them tried, the one
        // holding the most of what is left first.
        std::size_t point = 0;
        std::size_t fewest = SIZE_MAX;
        for (const std::size_t p : byHolders_) {
            if (left.test(p) && holders_[p].size() < fewest) {
                fewest = holders_[p].size();
                point = p;
            }
        }
        std::vector<std::pair<int, std::size_t>> tries;
        for (const std::size_t s : holders_[point])
            tries.push_back({-static_cast<int>((sets_[s] & left).count()), s});
        std::stable_sort(tries.begin(), tries.end());
        for (const auto& [held, s] : tries) {
            chosen_.push_back(s);
            branch(left & ~sets_[s]);
            chosen_.pop_back();
            if (steps_ > mostSteps_) return;
        }
    }

    const std::vector<Point>& points_;
    std::uint64_t mostSteps_;
    std::uint64_t steps_ = 0;
    std::vector<std::size_t> kept_;
    std::vector<Bits> sets_;
    std::vector<Point> centres_;
    std::vector<std::vector<std::size_t>> holders_;
    std::vector<Bits> together_;
    std::vector<std::size_t> byHolders_;
    std::vector<std::size_t> best_;
    std::vector<std::size_t> chosen_;
};

}  // namespace

PointCover fewestDiscsCovering(const std::vector<Point>& points, double radius, std::uint64_t mostSteps) {
    if (points.empty() || points.size() > kMostCoveredPoints || !(radius > 0)) return {};
    return Search(points, radius, mostSteps).run();
}

}  // namespace sensor_layout
