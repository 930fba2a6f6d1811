#include "bounded_simplex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "unit_sequence.h"

namespace sensor_layout {
namespace {

constexpr double kNone = std::numeric_limits<double>::infinity();

double lowerOf(const LinearProgram& program, std::size_t j) {
    return program.lower.empty() ? 0.0 : program.lower[j];
}

// The best corner by brute force: every choice of `variables` tight
// constraints (rows or bounds) solved by elimination, the feasible ones
// compared. Slow, plainly right, and no simplex in it.
double bestCorner(const LinearProgram& program) {
    const std::size_t n = program.variables;
    const std::size_t m = program.limits.size();
    // Each tight constraint as a · x = b: the rows, then x_j = lower_j, then x_j = upper_j.
    std::vector<std::vector<double>> planes;
    std::vector<double> levels;
    for (std::size_t i = 0; i < m; ++i) {
        planes.emplace_back(program.rows.begin() + static_cast<std::ptrdiff_t>(i * n),
                            program.rows.begin() + static_cast<std::ptrdiff_t>((i + 1) * n));
        levels.push_back(program.limits[i]);
    }
    for (std::size_t j = 0; j < n; ++j) {
        std::vector<double> unit(n, 0.0);
        unit[j] = 1.0;
        planes.push_back(unit);
        levels.push_back(lowerOf(program, j));
        if (program.upper[j] < kNone) {
            planes.push_back(unit);
            levels.push_back(program.upper[j]);
        }
    }
    double best = -kNone;
    const std::size_t count = planes.size();
    std::vector<std::size_t> pick(n);
    for (std::size_t i = 0; i < n; ++i) pick[i] = i;
    while (true) {
        // Solve the picked planes by Gaussian elimination with pivoting.
        std::vector<std::vector<double>> a(n, std::vector<double>(n + 1));
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < n; ++c) a[r][c] = planes[pick[r]][c];
            a[r][n] = levels[pick[r]];
        }
        bool singular = false;
        for (std::size_t c = 0; c < n && !singular; ++c) {
            std::size_t p = c;
            for (std::size_t r = c + 1; r < n; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
            if (std::fabs(a[p][c]) < 1e-12) {
                singular = true;
                break;
            }
            std::swap(a[p], a[c]);
            for (std::size_t r = 0; r < n; ++r) {
                if (r == c) continue;
                const double f = a[r][c] / a[c][c];
                for (std::size_t k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
            }
        }
        if (!singular) {
            std::vector<double> x(n);
            for (std::size_t c = 0; c < n; ++c) x[c] = a[c][n] / a[c][c];
            bool feasible = true;
            for (std::size_t j = 0; j < n; ++j)
                feasible = feasible && x[j] >= lowerOf(program, j) - 1e-9 && x[j] <= program.upper[j] + 1e-9;
            for (std::size_t i = 0; i < m; ++i) {
                double lhs = 0.0;
                for (std::size_t j = 0; j < n; ++j) lhs += program.rows[i * n + j] * x[j];
                feasible = feasible && lhs <= program.limits[i] + 1e-9;
            }
            if (feasible) {
                double value = 0.0;
                for (std::size_t j = 0; j < n; ++j) value += program.objective[j] * x[j];
                best = std::max(best, value);
            }
        }
        // The next choice of n planes out of all of them.
        std::size_t i = n;
        while (i > 0 && pick[i - 1] == count - n + i - 1) --i;
        if (i == 0) break;
        ++pick[i - 1];
        for (std::size_t k = i; k < n; ++k) pick[k] = pick[k - 1] + 1;
    }
    return best;
}

void expectFeasible(const LinearProgram& program, const LinearSolution& solution) {
    const std::size_t n = program.variables;
    for (std::size_t j = 0; j < n; ++j) {
        EXPECT_GE(solution.x[j], lowerOf(program, j) - 1e-9);
        EXPECT_LE(solution.x[j], program.upper[j] + 1e-9);
    }
    for (std::size_t i = 0; i < program.limits.size(); ++i) {
        double lhs = 0.0;
        for (std::size_t j = 0; j < n; ++j) lhs += program.rows[i * n + j] * solution.x[j];
        EXPECT_LE(lhs, program.limits[i] + 1e-9) << "row " << i;
    }
}

TEST(BoundedSimplex, SmallProgramsByHand) {
    struct Case {
        const char* what;
        LinearProgram program;
        double value;
    };
    const Case cases[] = {
        // Two rows meet at (8/5, 6/5).
        {"rows only", {2, {1, 1}, {kNone, kNone}, {1, 2, 3, 1}, {4, 6}, {}}, 2.8},
        // The bound on x stops it before the row does; y takes the rest.
        {"a bound", {2, {1, 1}, {1, kNone}, {1, 1}, {3}, {}}, 3.0},
        // Both reach their own bounds before the row binds: each entering
        // variable crosses to its upper bound with no pivot.
        {"bound flip", {2, {3, 1}, {2, 5}, {1, 1}, {10}, {}}, 11.0},
        // Every row tight at the origin (the polish's case: the active
        // corners), and still room to gain along a free direction.
        {"degenerate", {3, {0, 0, 1}, {1, 1, 10}, {1, -1, 1, -1, 1, 1, 0, 0, 1}, {0, 0, 0}, {}}, 0.0},
        {"degenerate, then a gain", {3, {0, 0, 1}, {1, 1, 10}, {-1, 0, 1, 0, -1, 1}, {0, 0}, {}}, 1.0},
        // A variable that gains by going below 0 goes down to its lower bound.
        {"downwards to a bound", {2, {-1, 1}, {1, 1}, {1, 1}, {5}, {-2, 0}}, 3.0},
        // Both gain by going down, until the row stops them together.
        {"downwards to a row", {2, {-1, -1}, {5, 5}, {-1, -1}, {1}, {-4, -4}}, 1.0},
        // One goes down and the other up, each to its bound.
        {"both ways", {2, {-2, 1}, {3, 3}, {1, 1}, {1}, {-3, -3}}, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LinearSolution solution = maximise(c.program);
        EXPECT_TRUE(solution.optimal);
        EXPECT_NEAR(solution.value, c.value, 1e-12);
        EXPECT_NEAR(solution.value, bestCorner(c.program), 1e-12);
        expectFeasible(c.program, solution);
    }
}

// Random programs of the polish's shape (rows of gradients and a 1 for the
// drop, limits 0 for the active ones), against the brute-force corners.
TEST(BoundedSimplex, RandomProgramsAgreeWithTheCorners) {
    UnitSequence sequence(20261216);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        LinearProgram program;
        program.variables = 2 + static_cast<std::size_t>(trial % 3);
        const std::size_t rows = 2 + static_cast<std::size_t>(trial % 5);
        const std::size_t n = program.variables;
        for (std::size_t j = 0; j < n; ++j) {
            program.objective.push_back(j + 1 == n ? 1.0 : sequence() - 0.5);
            program.upper.push_back(j + 1 == n && trial % 2 == 0 ? kNone : 0.1 + sequence());
            // Half the programs let the moves go below 0 too, as the polish's do.
            program.lower.push_back(j + 1 < n && trial % 4 >= 2 ? -0.1 - sequence() : 0.0);
        }
        for (std::size_t i = 0; i < rows; ++i) {
            for (std::size_t j = 0; j < n; ++j) program.rows.push_back(j + 1 == n ? 1.0 : 2 * sequence() - 1);
            program.limits.push_back(i % 2 == 0 ? 0.0 : sequence());
        }
        const LinearSolution solution = maximise(program);
        ASSERT_TRUE(solution.optimal);
        expectFeasible(program, solution);
        EXPECT_NEAR(solution.value, bestCorner(program), 1e-9);
    }
}

}  // namespace
}  // namespace sensor_layout
