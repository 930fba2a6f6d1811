"""The exact point cover and the floor bound built on it, checked by an
integer-programming solver written by others: scipy's HiGHS
(scipy.optimize.milp) solves the same set cover, over centres it finds for
itself, and must reach the same fewest; a bound cut short must stay at or
below it; the points behind a floor's bound must lie on the floor and need
as many discs, and a covering given with the bound must cover the floor.

Usage: point_cover_milp_test.py PATH-TO-point_cover_probe
(exits 77, skipped, without scipy)"""
import math
import random
import subprocess
import sys
import unittest

try:
    import numpy
    from scipy.optimize import Bounds, LinearConstraint, milp
except ImportError:
    print("scipy is not installed: skipped")
    sys.exit(77)

PROBE = None


def ask(questions):
    """The probe's answers, one line of numbers each."""
    result = subprocess.run([PROBE], input="".join(q + "\n" for q in questions), capture_output=True,
                            text=True, timeout=240, check=True)
    return [line.split() for line in result.stdout.splitlines()]


def written(points):
    return f"{len(points)} " + " ".join(f"{x!r} {y!r}" for x, y in points)


def pairs(numbers):
    return [(float(numbers[i]), float(numbers[i + 1])) for i in range(0, len(numbers), 2)]


def centres(points, radius):
    """Every centre a disc holding some of the points can be moved to: on a
    point, or with two of them on its circle."""
    found = list(points)
    for i, (ax, ay) in enumerate(points):
        for bx, by in points[i + 1:]:
            d = math.hypot(bx - ax, by - ay)
            if d == 0 or d > 2 * radius:
                continue
            h = math.sqrt(max(0.0, radius * radius - d * d / 4))
            mx, my = (ax + bx) / 2, (ay + by) / 2
            ux, uy = -(by - ay) / d, (bx - ax) / d
            found += [(mx + h * ux, my + h * uy), (mx - h * ux, my - h * uy)]
    return found


def fewest(points, radius, reach):
    """HiGHS's fewest discs of `radius`, each taken out to `reach`."""
    sites = centres(points, radius)
    p = numpy.array(points)
    c = numpy.array(sites)
    held = (numpy.hypot(p[:, None, 0] - c[None, :, 0], p[:, None, 1] - c[None, :, 1]) <= reach).astype(float)
    # Of sites holding the same points one is enough, which keeps HiGHS quick.
    held = numpy.unique(held, axis=1)
    solved = milp(numpy.ones(held.shape[1]), constraints=LinearConstraint(held, lb=1, ub=numpy.inf),
                  integrality=numpy.ones(held.shape[1]), bounds=Bounds(0, 1), options={"time_limit": 120})
    assert solved.status == 0, solved.message
    return round(solved.fun)


def on_floor(point, rings, tolerance=1e-9):
    """Inside the outline and outside every column, or on a wall."""
    x, y = point

    def near(ring):
        for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if math.hypot(ax + t * dx - x, ay + t * dy - y) <= tolerance:
                return True
        return False

    def inside(ring):
        crossings = 0
        for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings += 1
        return crossings % 2 == 1

    if any(near(ring) for ring in rings):
        return True
    return inside(rings[0]) and not any(inside(column) for column in rings[1:])


def regular(corners, side):
    radius = side / (2 * math.sin(math.pi / corners))
    return [(radius * math.cos(2 * math.pi * i / corners), radius * math.sin(2 * math.pi * i / corners))
            for i in range(corners)]


# Rooms at range 2 (radius 1) but the square (whose bound is its area's), with what a layout that
# covers each is known to need: no bound may pass it.
ROOMS = [
    ("triangle of side 3.3", [[(0, 0), (3.3, 0), (1.65, 3.3 * math.sqrt(3) / 2)]], 1.0, 100000, 3),
    ("hexagon of side 2", [regular(6, 2.0)], 1.0, 100000, 7),
    ("L of 6 x 4 less 3 x 2", [[(0, 0), (6, 0), (6, 2), (3, 2), (3, 4), (0, 4)]], 1.0, 1600000, 10),
    ("5 x 4 with a column", [[(0, 0), (5, 0), (5, 4), (0, 4)], [(2.25, 1.75), (2.75, 1.75), (2.75, 2.25),
                                                                 (2.25, 2.25)]], 1.0, 6400000, 10),
    ("square of 10 at range 3", [[(0, 0), (10, 0), (10, 10), (0, 10)]], 1.5, 100000, 21),
]


class PointCover(unittest.TestCase):
    def test_the_fewest_discs_are_highs_fewest(self):
        generator = random.Random(20270104)
        instances = []
        for trial in range(120):
            side = 1.5 + 4.5 * generator.random()
            count = 3 + trial % 28
            instances.append([(side * generator.random(), side * generator.random()) for _ in range(count)])
        answers = ask([f"points 1 100000000 {written(points)}" for points in instances])
        for trial, (points, answer) in enumerate(zip(instances, answers)):
            with self.subTest(trial=trial):
                discs, exact, found = int(answer[0]), answer[1] == "1", pairs(answer[2:])
                self.assertTrue(exact)
                # The discs as the probe takes them: a ten-millionth larger.
                self.assertEqual(discs, fewest(points, 1.0, 1 + 1e-7))
                self.assertEqual(len(found), discs)
                for p in points:
                    self.assertTrue(any(math.dist(p, c) <= 1 + 2e-7 for c in found), p)

    def test_cut_short_it_stays_at_or_below_highs(self):
        generator = random.Random(7)
        instances = [[(9 * generator.random(), 6 * generator.random()) for _ in range(60)] for _ in range(6)]
        answers = ask([f"points 1 20 {written(points)}" for points in instances])
        for trial, (points, answer) in enumerate(zip(instances, answers)):
            with self.subTest(trial=trial):
                self.assertEqual(answer[1], "0")
                self.assertLessEqual(int(answer[0]), fewest(points, 1.0, 1 + 1e-7))


class FloorBound(unittest.TestCase):
    def test_the_points_behind_a_bound_need_it(self):
        questions = []
        for _, rings, radius, steps, _ in ROOMS:
            questions.append(f"floor {radius!r} {steps} " + " ".join(written(ring) for ring in rings))
        for (name, rings, radius, _, known), answer in zip(ROOMS, ask(questions)):
            with self.subTest(room=name):
                bound = int(answer[0])
                split = answer.index("C")
                witness, covering = pairs(answer[2:split]), pairs(answer[split + 1:])
                self.assertLessEqual(bound, known)
                for p in witness:
                    self.assertTrue(on_floor(p, rings), p)
                # A hair larger discs than the bound's own, so that only a
                # true excess of the bound over the points' need fails.
                if witness:
                    self.assertEqual(fewest(witness, radius * (1 + 1e-6), radius * (1 + 2e-6)), bound)
                if covering:
                    self.assertEqual(len(covering), bound)
                    # Every floor point on a fine lattice within the reach.
                    xs = [x for ring in rings for x, _ in ring]
                    ys = [y for ring in rings for _, y in ring]
                    step = radius / 40
                    for i in range(int((max(xs) - min(xs)) / step) + 1):
                        for j in range(int((max(ys) - min(ys)) / step) + 1):
                            p = (min(xs) + i * step, min(ys) + j * step)
                            if on_floor(p, rings):
                                self.assertTrue(any(math.dist(p, c) <= radius * (1 + 1e-9) for c in covering), p)


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
