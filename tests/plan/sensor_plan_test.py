"""sensor-plan as a user runs it: exact CSV, SVG that parses with every
sensor where it belongs, JSON, and every error's message, status and file.

Usage: sensor_plan_test.py [--runner EMULATOR] PATH-TO-sensor-plan [TEST...]

With --runner (a Windows build under Wine, say) only the tests that need no
POSIX file system tricks run: the plan's text, figures, messages and status."""
import csv
import io
import json
import re
import math
import os
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zipfile
import zlib

# Messages are compared whole, and a long run's progress would be among
# them on a slow machine: sensor-plan writes none but where a test asks.
os.environ.setdefault("SENSOR_PLAN_PROGRESS", "off")

PROGRAM = None
RUNNER = []
# Set under the sanitizers, which run the program several times slower:
# plans of millions of sensors are then left to the other builds.
SMALLER_TESTS = "SENSOR_LAYOUT_SMALLER_TESTS" in os.environ
# What a Windows program under an emulator can be asked: no symbolic links,
# FIFOs, signals or /dev/full.
PORTABLE = ["Csv", "Svg", "Json", "Figures", "Fewest", "Usage", "Check", "Archives",
            "Errors.test_each_error_has_its_message_and_status_two_and_leaves_no_file"]
SVG = "{http://www.w3.org/2000/svg}"


def run(*arguments, env=None, **options):
    environment = dict(os.environ)
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    # Text both ways, but any byte may go in: "\udce9" is the byte 0xe9 alone.
    return subprocess.run([*RUNNER, PROGRAM, *arguments], capture_output=True, encoding="utf-8",
                          errors="surrogateescape", timeout=300, env=environment, **options)


def on_terminal(test, arguments, stdin=None, stream="stderr"):
    """What the program shows on a terminal given as its standard error (or
    output), and what it writes to the other, a file; it must exit 0."""
    controller, terminal = os.openpty()
    with tempfile.TemporaryFile() as out:
        streams = {"stdout": terminal, "stderr": out} if stream == "stdout" else {"stdout": out, "stderr": terminal}
        process = subprocess.Popen([*RUNNER, PROGRAM, *arguments], stdin=stdin, **streams)
        os.close(terminal)
        shown = b""
        while True:
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # the terminal closed with the program
                break
            if not chunk:
                break
            shown += chunk
        test.assertEqual(process.wait(timeout=300), 0)
        os.close(controller)
        out.seek(0)
        return shown.decode(), out.read().decode()


class Csv(unittest.TestCase):
    def test_exact_text_for_a_small_room(self):
        result = run("--format", "csv", "2", "10", "6")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, "")
        xs = ["1.6666666", "3.3333333", "5", "6.6666665", "8.333333"]
        ys = ["1.5", "3", "4.5"]
        self.assertEqual(result.stdout, "x,y\n" + "".join(f"{x},{y}\n" for x in xs for y in ys))

    def test_covering_layout_is_centred(self):
        result = run("--format", "csv", "--layout", "covering", "3", "10", "10")
        rows = result.stdout.splitlines()
        self.assertEqual(rows[0], "x,y")
        self.assertEqual(len(rows), 26)
        self.assertEqual(rows[1], "1,1")
        self.assertEqual(rows[-1], "9,9")


class Svg(unittest.TestCase):
    def test_parses_with_every_sensor_at_its_coordinates(self):
        svg = run("3", "10", "10")
        self.assertEqual(svg.returncode, 0)
        root = ElementTree.fromstring(svg.stdout)
        self.assertEqual(root.tag, SVG + "svg")
        self.assertEqual(root.get("viewBox").split()[2:], ["12.4", "16.48"])
        circles = list(root.iter(SVG + "circle"))
        sensors = {(c.get("cx"), c.get("cy")) for c in circles if c.get("class") == "sensor"}
        discs = [c for c in circles if c.get("class") == "coverage"]
        csv = run("--format", "csv", "3", "10", "10").stdout.splitlines()[1:]
        self.assertEqual(sensors, {tuple(row.split(",")) for row in csv})
        self.assertEqual(len(sensors), 16)
        self.assertEqual(len(discs), 16)
        self.assertTrue(all(d.get("r") == "1.5" for d in discs))
        rooms = [r for r in root.iter(SVG + "rect") if r.get("class") == "room"]
        self.assertEqual(len(rooms), 1)
        self.assertEqual((rooms[0].get("width"), rooms[0].get("height")), ("10", "10"))
        legend = [t.text for t in root.iter(SVG + "text") if t.get("class") == "legend"]
        self.assertEqual(legend, [
            "Reach 1.5m, range 3m, room 10m x 10m",
            "Report layout: 4 x 4 = 16 sensors, spacing 2.308m x 2.308m",
            "Covered: 81.0% of the floor",
            "Farthest point from a sensor: 3.264m; each reaches 1.5m",
            "A covering grid needs 5 x 5 = 25 sensors",
            "Any layout that covers the floor needs at least 18 sensors",
            "Positions run from the thick walls (corner 0)",
        ])
        self.assertEqual([t.text for t in root.iter(SVG + "text") if t.get("class") == "key"],
                         ["covered", "out of reach", "sensor"])
        self.assertEqual([p.get("d") for p in root.iter(SVG + "path") if p.get("class") == "origin"],
                         ["M0 2.5 L0 0 L2.5 0"])

    def test_every_disc_is_outlined_and_every_sensor_marked(self):
        for arguments, marker in [(["3", "10", "10"], "0.083333336"), (["0.6", "20", "4"], "0.05"),
                                  (["--layout", "fewest", "3", "10", "10"], "0.083333336")]:
            with self.subTest(arguments=arguments):
                root = ElementTree.fromstring(run(*arguments).stdout)
                sensors = [row.split(",") for row in run("--format", "csv", *arguments).stdout.splitlines()[1:]]
                groups = {g.find(SVG + "circle").get("class"): g for g in root.iter(SVG + "g")}
                outlines = groups["reach"]
                self.assertEqual((outlines.get("fill"), outlines.get("clip-path")), ("none", "url(#floor)"))
                self.assertTrue(outlines.get("stroke").startswith("#"))
                for name, radius in [("coverage", str(float(arguments[-3]) / 2)), ("reach", None),
                                     ("sensor", marker)]:
                    circles = [c for c in groups[name] if c.get("class") == name]
                    self.assertEqual([[c.get("cx"), c.get("cy")] for c in circles], sensors)
                    radius = radius or circles[0].get("r")
                    self.assertEqual({c.get("r") for c in circles}, {radius.removesuffix(".0")})

    def test_the_picture_fits_a_window_900_pixels_high(self):
        for arguments, size in [(["3", "10", "10"], ("647.0874", "860")), (["3", "20", "4"], ("800", None)),
                                (["3", "4", "20"], (None, "860"))]:
            with self.subTest(arguments=arguments):
                root = ElementTree.fromstring(run(*arguments).stdout)
                width, height = float(root.get("width")), float(root.get("height"))
                box = [float(v) for v in root.get("viewBox").split()]
                self.assertAlmostEqual(width / height, box[2] / box[3], places=5)
                self.assertLessEqual(height, 860)
                self.assertLessEqual(width, 800)
                if size[0]:
                    self.assertTrue(root.get("width").startswith(size[0]), root.get("width"))
                if size[1]:
                    self.assertEqual(root.get("height"), size[1])

    def test_the_farthest_point_is_marked_only_when_out_of_reach(self):
        def marks(*arguments):
            root = ElementTree.fromstring(run(*arguments).stdout)
            return ([(c.get("cx"), c.get("cy")) for c in root.iter(SVG + "circle") if c.get("class") == "farthest"],
                    [t.text for t in root.iter(SVG + "text") if t.get("class") == "farthest"])
        # In a long room the far corner is where both sides' largest gaps meet:
        # the first wall along the length and along the breadth.
        self.assertEqual(marks("3", "20", "4"), ([("0", "0")], ["3.122m from the nearest sensor"]))
        # The label beside the ring, into the room, and clear of the corner's "0".
        root = ElementTree.fromstring(run("3", "20", "4").stdout)
        font = float(next(t for t in root.iter(SVG + "text") if t.get("class") == "legend").get("font-size"))
        label = next(t for t in root.iter(SVG + "text") if t.get("class") == "farthest")
        self.assertEqual((float(label.get("x")), float(label.get("y")), label.get("text-anchor")),
                         (font, 1.5 * font, "start"))
        ring = next(c for c in root.iter(SVG + "circle") if c.get("class") == "farthest")
        reach = float(ring.get("r")) + float(ring.get("stroke-width")) / 2
        origin = next(t for t in root.iter(SVG + "text") if t.get("class") == "origin")
        # The "0" ends at x and stands on y, one glyph wide and tall at most.
        self.assertEqual(origin.get("text-anchor"), "end")
        self.assertLess(float(origin.get("x")), -reach)
        # A far corner's label stands left of and above its ring.
        root = ElementTree.fromstring(run("2", "10", "6").stdout)
        label = next(t for t in root.iter(SVG + "text") if t.get("class") == "farthest")
        self.assertEqual(label.get("text-anchor"), "end")
        self.assertAlmostEqual(float(label.get("x")), 10 - font / 2, places=5)
        self.assertAlmostEqual(float(label.get("y")), 1.5 * font / 2, places=5)
        # Range 2 in 10 x 6: the last length position, 8.333333 as a float,
        # leaves 1.666667 to the far wall, a hair more than the first gap
        # (1.6666666); along the breadth 1.5 at both walls, the first kept.
        self.assertEqual(marks("2", "10", "6")[0], [("10", "0")])
        self.assertEqual(marks("--layout", "covering", "3", "10", "10"), ([], []))

    def test_legend_does_not_follow_the_calculators_exponent_variable(self):
        arguments = ["0.00001", "0.00002", "0.00003"]
        plain = run(*arguments, env={"PRINTF_EXPONENT_DIGITS": None})
        short = run(*arguments, env={"PRINTF_EXPONENT_DIGITS": "2"})
        self.assertEqual(plain.returncode, 0, plain.stderr)
        self.assertIn("range 1e-005m", plain.stdout)
        self.assertEqual(plain.stdout, short.stdout)

    def test_a_room_too_large_to_draw_is_refused_but_its_data_is_written(self):
        drawn = run("1e38", "2.2e38", "2.3e38")
        self.assertEqual((drawn.returncode, drawn.stdout), (2, ""))
        self.assertIn("too large to draw", drawn.stderr)
        data = run("--format", "json", "1e38", "2.2e38", "2.3e38")
        self.assertEqual(data.returncode, 0, data.stderr)
        self.assertNotIn("inf", data.stdout)
        self.assertEqual(len(json.loads(data.stdout)["sensors"]), 9)


class Json(unittest.TestCase):
    def test_holds_the_figures_and_sensors(self):
        plan = json.loads(run("--format", "json", "3", "10", "10").stdout)
        self.assertEqual(plan["input"], {"range": 3, "length": 10, "breadth": 10})
        self.assertEqual(plan["layout"], "report")
        self.assertEqual(plan["grid"], {"x": 4, "y": 4, "sensors": 16})
        self.assertEqual(plan["fullCoverage"], {"x": 5, "y": 5, "sensors": 25})
        self.assertAlmostEqual(plan["coverage"]["farthest"], 2.3076925 * 2 ** 0.5, places=5)
        self.assertFalse(plan["coverage"]["fullyCovered"])
        self.assertEqual(len(plan["sensors"]), 16)
        self.assertEqual(plan["sensors"][0], [2.3076925, 2.3076925])
        covering = json.loads(run("--format", "json", "--layout", "covering", "3", "10", "10").stdout)
        self.assertTrue(covering["coverage"]["fullyCovered"])
        self.assertEqual(covering["coverage"]["coveredShare"], 1)


class Radius(unittest.TestCase):
    def test_the_reach_given_is_half_the_range(self):
        # The same plan, byte for byte, whichever is given: an odd float's
        # double is exact.
        floor = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
                            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [9, 0], [9, 4], [0, 0]]]}}]})
        for radius, plan in [(["--radius", "1.5", "10", "7"], ["3", "10", "7"]),
                             (["--radius", "0.1000000015", "2", "1"], ["0.200000003", "2", "1"]),
                             (["--layout", "fewest", "--radius", "1.25", "7", "4"], ["--layout", "fewest", "2.5", "7", "4"]),
                             (["--floor", "-", "--units", "m", "--radius", "3.75m"], ["--floor", "-", "--units", "m", "7.5m"])]:
            for output_format in ["json", "svg", "csv"]:
                with self.subTest(radius=radius, format=output_format):
                    given = run("--format", output_format, *radius, input=floor)
                    self.assertEqual((given.returncode, given.stderr), (0, ""))
                    self.assertEqual(given.stdout, run("--format", output_format, *plan, input=floor).stdout)
        legend = run("--radius", "1.5", "10", "7").stdout
        self.assertIn(">Reach 1.5m, range 3m, room 10m x 7m</text>", legend)
        # Ten thousand units or more read as whole numbers, not 1.5e+004.
        millimetres = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
                                  "geometry": {"type": "Polygon",
                                               "coordinates": [[[0, 0], [40000, 0], [40000, 30000], [0, 0]]]}}]})
        legend = run("--floor", "-", "--units", "mm", "--format", "svg", "--radius", "7.5m", input=millimetres).stdout
        self.assertIn(">Reach 7500 mm, range 15000 mm, fewest layout: 8 sensors in 1 room</text>", legend)
        self.assertIn(">All covered: no point of the floor is farther than 7454 mm from a sensor</text>", legend)

    def test_a_reach_that_cannot_be_is_refused(self):
        cases = [
            (["--radius", "1.5", "3", "10", "10"], "--radius is the reach, half of RANGE: give LENGTH BREADTH alone"),
            (["--radius", "1.5", "10"], "BREADTH is required"),
            (["--radius", "1.5"], "LENGTH is required"),
            (["--radius", "0", "10", "10"], '--radius must be above 0, not "0"'),
            (["--radius", "3e38", "10", "10"],
             '--radius "3e38" is too large: twice it, the range, is beyond what a float holds'),
            (["--floor", "-", "--radius", "1", "2"], "--radius is the reach, half of RANGE: give one of them"),
            (["--rooms", "-", "--radius", "1"],
             "--radius gives the reach of one room's or a floor's sensors: a schedule gives each room its range"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, input="")
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertEqual(result.stderr.splitlines()[0], "sensor-plan: " + message)


class Figures(unittest.TestCase):
    """Rooms that are not square, and grids at the edge of covering."""

    def plan(self, *arguments):
        result = run("--format", "json", *arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_farthest_point_in_a_long_room_uses_each_sides_own_gaps(self):
        plan = self.plan("3", "20", "4")
        self.assertEqual(plan["grid"], {"x": 7, "y": 2, "sensors": 14})
        # The largest gaps are from each side's first position back to the wall.
        xs = [s[0] for s in plan["sensors"]]
        ys = [s[1] for s in plan["sensors"]]
        self.assertAlmostEqual(plan["coverage"]["farthest"], math.hypot(min(xs), min(ys)), places=5)
        self.assertAlmostEqual(plan["coverage"]["farthest"], 3.1215, places=3)

    def test_covering_grids(self):
        cases = [
            # range, length, breadth, grid along the length and breadth
            # 5 x 5 covers exactly on the edge, but its sensors as written (0.2 and
            # 0.15 as floats) leave a corner 0.25000006 away: not covered.
            (["0.5", "2", "1.5"], (7, 4)),
            (["10", "6", "8"], (1, 1)),   # the corners lie exactly on the one disc's edge
            (["1", "3", "6"], (5, 8)),    # 5 x 8 and 4 x 10 both cover: the squarer one wins
            (["1", "6", "3"], (8, 5)),
        ]
        for arguments, (x, y) in cases:
            with self.subTest(arguments=arguments):
                plan = self.plan("--layout", "covering", *arguments)
                self.assertEqual(plan["grid"], {"x": x, "y": y, "sensors": x * y})
                self.assertTrue(plan["coverage"]["fullyCovered"])
                self.assertEqual(plan["coverage"]["coveredShare"], 1)
                length, breadth = float(arguments[1]), float(arguments[2])
                self.assertAlmostEqual(plan["spacing"]["length"], length / x, places=5)
                self.assertAlmostEqual(plan["spacing"]["breadth"], breadth / y, places=5)

    def test_a_grid_of_exactly_the_limit_is_allowed(self):
        plan = self.plan("--max-sensors", "25", "--layout", "covering", "3", "10", "10")
        self.assertEqual(plan["grid"]["sensors"], 25)


class Fewest(unittest.TestCase):
    def test_every_format_holds_the_same_covering_sensors(self):
        plan = json.loads(run("--format", "json", "--layout", "fewest", "3", "10", "10").stdout)
        self.assertEqual(plan["layout"], "fewest")
        self.assertIsNone(plan["grid"])
        self.assertEqual(plan["lowerBound"], 18)
        self.assertLess(plan["sensorCount"], 25)
        self.assertGreaterEqual(plan["sensorCount"], 18)
        self.assertTrue(plan["coverage"]["fullyCovered"])
        self.assertEqual(len(plan["sensors"]), plan["sensorCount"])
        csv = run("--format", "csv", "--layout", "fewest", "3", "10", "10").stdout.splitlines()
        self.assertEqual(len(csv), plan["sensorCount"] + 1)
        self.assertEqual([[float(v) for v in row.split(",")] for row in csv[1:]], plan["sensors"])
        svg = ElementTree.fromstring(run("--layout", "fewest", "3", "10", "10").stdout)
        sensors = [(c.get("cx"), c.get("cy")) for c in svg.iter(SVG + "circle") if c.get("class") == "sensor"]
        self.assertEqual(sensors, [tuple(row.split(",")) for row in csv[1:]])
        legend = [t.text for t in svg.iter(SVG + "text") if t.get("class") == "legend"]
        self.assertIn(f"Fewest layout: {plan['sensorCount']} sensors", legend)
        # Independently: every point of a fine lattice is within reach.
        for i in range(101):
            for j in range(101):
                x, y = i / 10, j / 10
                self.assertLessEqual(min(math.hypot(x - sx, y - sy) for sx, sy in plan["sensors"]), 1.5)

    def test_a_narrow_room_takes_one_row(self):
        plan = json.loads(run("--format", "json", "--layout", "fewest", "2", "40", "1.5").stdout)
        self.assertEqual((plan["sensorCount"], plan["lowerBound"]), (31, 31))
        self.assertEqual({y for _, y in plan["sensors"]}, {0.75})

    def test_errors(self):
        too_many = run("--layout", "fewest", "1", "1000", "1000")
        self.assertEqual(too_many.returncode, 2)
        self.assertEqual(too_many.stderr, "sensor-plan: no plan: covering the floor needs at least 1539601 sensors, "
                                          "more than the 100000 sensors --max-sensors allows\n")
        self.assertEqual(run("--layout", "fewest", "--effort", "11", "3", "10", "10").returncode, 2)
        # Effort 0 keeps to the cheap layouts: staggered rows here.
        quick = json.loads(run("--format", "json", "--layout", "fewest", "--effort", "0", "3", "10", "10").stdout)
        self.assertTrue(quick["coverage"]["fullyCovered"])
        self.assertLessEqual(quick["sensorCount"], 25)


SCHEDULE = ('name,range,length,breadth\n'
            'Office 1,3,10,10\n'
            '"Hall, east",2,30,8\n'
            '\n'
            '"Store ""B""",1.2,7.5,4\n')
L_HALL = [[0, 0], [12, 0], [12, 3], [5, 3], [5, 7], [0, 7], [0, 0]]
OUTLINED_SCHEDULE = ("name,range,length,breadth,outline\n"
                     "Office 1,3,10,10,\n"
                     "L hall,2,,,0 0; 12 0; 12 3; 5 3; 5 7; 0 7\n")
SCHEDULE_CSV = (
    "name,range,length,breadth,lengthCount,breadthCount,totalCount,reportX,reportY,reportSensors,"
    "reportCoveredPercent,coveringSensors,fewestSensors,lowerBound\n"
    "Office 1,3,10,10,3.33333,3.33333,11.1111,4,4,16,81.0,25,22,18\n"
    '"Hall, east",2,30,8,15,4,60,15,4,60,71.0,126,105,93\n'
    '"Store ""B""",1.2,7.5,4,6.25,3.33333,20.8333,7,4,28,81.7,45,37,33\n'
    "total,,,,,,,,,104,74.6,196,164,144\n")


DRAWINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "formats", "drawings")
# The desk on the test floors' Furniture layer, inside Office 1, is told of.
FURNITURE_NOTE = ('sensor-plan: note: the layer "Furniture" holds 1 closed outline inside rooms, planned as floor; '
                  "if it is a column, name the layer with --columns-layer\n")


def inside(point, ring):
    """Whether the point is inside the ring (crossings of a ray to the right)."""
    x, y = point
    result = False
    for (ax, ay), (bx, by) in zip(ring, ring[-1:] + ring[:-1]):
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            result = not result
    return result


def near_edge(point, ring, tolerance):
    x, y = point
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        if math.hypot(x - ax - t * dx, y - ay - t * dy) <= tolerance:
            return True
    return False


def on_floor(point, room, tolerance=1e-6):
    if not (inside(point, room["outline"]) or near_edge(point, room["outline"], tolerance)):
        return False
    return not any(inside(point, column) and not near_edge(point, column, tolerance) for column in room["columns"])


class Floors(unittest.TestCase):
    def test_every_room_of_a_drawing_is_covered_from_its_floor(self):
        drawing = os.path.join(DRAWINGS, "floor_R2000.dxf")
        result = run("--floor", drawing, "--layer", "rooms", "--format", "json", "2")
        self.assertEqual((result.returncode, result.stderr), (0, FURNITURE_NOTE))
        plan = json.loads(result.stdout)
        self.assertEqual(plan["unit"], "m")
        self.assertEqual(plan["layout"], "fewest")
        self.assertEqual([room["name"] for room in plan["rooms"]], ["Office 1", "Hall East", "room 3", "B\u00fcro 2"])
        self.assertEqual([len(room["columns"]) for room in plan["rooms"]], [0, 2, 0, 0])
        for room in plan["rooms"]:
            with self.subTest(room=room["name"]):
                sensors = room["sensors"]
                self.assertEqual(room["sensorCount"], len(sensors))
                self.assertGreaterEqual(len(sensors), room["lowerBound"])
                self.assertTrue(room["coverage"]["fullyCovered"])
                self.assertLessEqual(room["coverage"]["farthest"], 1.0)
                for sensor in sensors:
                    self.assertTrue(on_floor(sensor, room), sensor)
                # Every floor point of a lattice is within reach of a sensor.
                xs = [x for x, _ in room["outline"]]
                ys = [y for _, y in room["outline"]]
                steps = 60
                for i in range(steps + 1):
                    for j in range(steps + 1):
                        point = (min(xs) + (max(xs) - min(xs)) * i / steps, min(ys) + (max(ys) - min(ys)) * j / steps)
                        if on_floor(point, room, 0.0):
                            nearest = min(math.hypot(point[0] - x, point[1] - y) for x, y in sensors)
                            self.assertLessEqual(nearest, 1.0 + 1e-9, point)
        total = plan["total"]
        self.assertEqual(total["rooms"], 4)
        self.assertEqual(total["sensorCount"], sum(room["sensorCount"] for room in plan["rooms"]))
        # The CSV lists the same sensors, each with its room.
        rows = run("--floor", drawing, "--layer", "Rooms", "--format", "csv", "2").stdout.splitlines()
        self.assertEqual(rows[0], "room,x,y,label")
        listed = [(name, [float(x), float(y)], label) for name, x, y, label in csv.reader(rows[1:])]
        self.assertEqual(listed, [(room["name"], sensor, label) for room in plan["rooms"]
                                  for sensor, label in zip(room["sensors"], room["labels"], strict=True)])

    def test_rooms_found_from_walls_are_planned_under_their_names_and_covered(self):
        drawing = os.path.join(DRAWINGS, "office_walls_R2018.dxf")
        result = run("--floor", drawing, "--format", "json", "7.5m")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('sensor-plan: note: 13 rooms found from the walls on the layer "A-WALL"', result.stderr)
        plan = json.loads(result.stdout)
        self.assertEqual(sorted(room["name"] for room in plan["rooms"]),
                         sorted(["Office 1", "Office 2", "Meeting", "Kitchen", "WC", "Store", "Office 3", "Office 4",
                                 "Lab", "Server", "Reception", "Office 5", "Corridor"]))
        for room in plan["rooms"]:
            with self.subTest(room=room["name"]):
                self.assertTrue(room["coverage"]["fullyCovered"])
                self.assertGreaterEqual(room["sensorCount"], room["lowerBound"])
                for sensor in room["sensors"]:
                    self.assertTrue(on_floor(sensor, room), sensor)
        # Its walls named, and a narrower door: the opening left without a
        # door (0.9 m) stays open, and the store and the corridor are one.
        narrow = run("--floor", drawing, "--walls-layer", "a-wall", "--door-width", "0.8m", "--format", "json", "7.5m")
        self.assertEqual(narrow.returncode, 0, narrow.stderr)
        names = [room["name"] for room in json.loads(narrow.stdout)["rooms"]]
        self.assertEqual(len(names), 12)
        self.assertNotIn("Corridor", names)
        self.assertIn('sensor-plan: note: the walls round 21150, 3100 enclose one room named "Store", "Corridor": '
                      'planned as "Store"; if they are rooms of their own, a wall between them is missing or open\n',
                      narrow.stderr)
        # A header that names the wrong unit: the user's wins.
        studio = os.path.join(DRAWINGS, "studio_R2018.dxf")
        wrong = run("--floor", studio, "--format", "csv", "3m")
        self.assertEqual((wrong.returncode, wrong.stdout), (2, ""))
        self.assertIn("give it with --units", wrong.stderr)
        right = run("--floor", studio, "--units", "m", "--format", "csv", "3m")
        self.assertEqual(right.returncode, 0, right.stderr)
        self.assertEqual({row[0] for row in csv.reader(right.stdout.splitlines()[1:])}, {"Studio"})
        # A house with a layer per room, named by their beginning or each.
        house = os.path.join(DRAWINGS, "house_layers_R2018.dxf")
        for layers in (["--layer", "Room - *"], ["--layer", "room - gym", "--layer", "Room - Study",
                                                 "--layer", "Room - Hall"]):
            with self.subTest(layers=layers):
                rooms = run("--floor", house, *layers, "--format", "csv", "4m")
                self.assertEqual(rooms.returncode, 0, rooms.stderr)
                self.assertEqual({row[0] for row in csv.reader(rooms.stdout.splitlines()[1:])}, {"Gym", "Study", "Hall"})
        # Read in a unit no room is drawn in, it says which it looks drawn in.
        tiny = run("--floor", house, "--layer", "Room - *", "--units", "mm", "--format", "csv", "4m")
        self.assertEqual(tiny.returncode, 0, tiny.stderr)
        self.assertIn(f'sensor-plan: note: the largest room of the floor "{house}" is 2e-05 m\u00b2 in mm, as the '
                      "drawing is read: it looks drawn in m; if it is, give --units m\n", tiny.stderr)

    def test_a_design_rule_sets_the_reach_and_is_named_in_the_legend(self):
        drawing = os.path.join(DRAWINGS, "office_walls_R2018.dxf")
        listed = run("--list-rules")
        self.assertEqual((listed.returncode, listed.stderr), (0, ""))
        self.assertEqual([line.split(":")[0] + ":" + line.split(":")[1] for line in listed.stdout.splitlines()
                          if not line.startswith(" ")], ["bs5839-1:smoke", "bs5839-1:heat", "nfpa72:smoke", "cone:H,A[,h]"])
        self.assertIn("Worthing Borough Council", listed.stdout)
        # BS 5839-1: no point farther than 7.5 m from a smoke detector is a
        # range of 15 m; NFPA 72's 21 ft a range of 42 ft, in the drawing's
        # millimetres.
        for rule, reach, shown in [
                ("bs5839-1:smoke", "15m",
                 "BS 5839-1, smoke detectors under flat ceilings: no point farther than 7.5 m from one"),
                ("NFPA72:smoke", "42ft", "NFPA 72 (2016) 17.7.3.2.3.1, smoke detectors on smooth ceilings: every "
                                         "point within 0.7 x 30 ft = 21 ft of one")]:
            with self.subTest(rule=rule):
                ruled = run("--floor", drawing, "--rule", rule, "--format", "json")
                plain = run("--floor", drawing, "--format", "json", reach)
                self.assertEqual(ruled.returncode, 0, ruled.stderr)
                named = json.loads(ruled.stdout)
                self.assertEqual(named.pop("rule"), rule.lower())
                self.assertEqual(named, json.loads(plain.stdout))
                svg = ElementTree.fromstring(run("--floor", drawing, "--rule", rule, "--format", "svg").stdout)
                legend = [text.text for text in svg.iter(f"{SVG}text") if text.get("class") == "legend"]
                self.assertEqual(legend[1], shown)
        self.assertEqual(json.loads(run("--floor", drawing, "--rule", "nfpa72:smoke", "--format", "json").stdout)["range"],
                         12801.6)
        # A sensor's view as a cone: from 2.8 m, a half-angle of 45 degrees
        # covers a disc of radius 2 m on a desk at 0.8 m (heights with units
        # or in the drawing's); 30 degrees from the ceiling to the floor.
        for rule, expected in [("cone:2.8m,45,0.8m", 4000), ("cone:2800,45,800", 4000), ("cone:2.8m,45,80cm", 4000),
                               ("cone:2.8m,30", 3233.1614)]:
            with self.subTest(rule=rule):
                coned = run("--floor", drawing, "--rule", rule, "--format", "json")
                self.assertEqual(coned.returncode, 0, coned.stderr)
                self.assertEqual((json.loads(coned.stdout)["range"], json.loads(coned.stdout)["rule"]), (expected, rule))
        svg = ElementTree.fromstring(run("--floor", drawing, "--rule", "cone:2.8m,45,0.8m", "--format", "svg").stdout)
        self.assertEqual([text.text for text in svg.iter(f"{SVG}text") if text.get("class") == "legend"][1],
                         "A cone of half-angle 45 degrees from 2.8 m above a plane at 0.8 m: a reach of 2 m")
        for arguments, message in [
                (["--rule", "bs5839-1:smoke", "10", "8"],
                 "--rule sets the reach of a --floor's sensors, in the unit the rule gives it: it needs --floor"),
                (["--floor", drawing, "--rule", "bs5839-1:smoke", "15m"],
                 "--rule sets the reach: give no RANGE or --radius with it"),
                (["--floor", drawing, "--rule", "bs5839-1:smoke", "--radius", "7.5m"],
                 "--rule sets the reach: give no RANGE or --radius with it"),
                (["--floor", drawing, "--rule", "din:smoke"],
                 '--rule "din:smoke" is not a rule sensor-plan knows: --list-rules lists them'),
                (["--floor", drawing, "--rule", "cone:2.8m,45,800"],
                 "--rule: give the cone's two heights both with a unit or neither"),
                (["--floor", drawing, "--rule", "cone:2.8m,90"],
                 '--rule: the cone\'s half-angle is below 90 degrees, not "90"'),
                (["--floor", drawing, "--rule", "cone:0.8m,45,2.8m"],
                 "--rule: the cone's mounting height is above the working plane it covers"),
                (["--floor", drawing, "--rule", "cone:2.8m"],
                 "--rule cone:H,A[,h] takes the mounting height, the cone's half-angle in degrees and the working "
                 'plane\'s height (0 unless given): cone:2.8m,45 or cone:2.8m,45,0.8m, not "cone:2.8m"')]:
            with self.subTest(arguments=arguments):
                refused = run(*arguments)
                self.assertEqual((refused.returncode, refused.stdout), (2, ""))
                self.assertEqual(refused.stderr.splitlines()[0], "sensor-plan: " + message)

    def test_the_drawing_is_drawn_behind_the_plan_when_asked(self):
        drawing = os.path.join(DRAWINGS, "office_walls_R2018.dxf")
        namespace = {"svg": "http://www.w3.org/2000/svg"}

        def background(*options):
            result = run("--floor", drawing, "--format", "svg", *options, "7.5m")
            self.assertEqual(result.returncode, 0, result.stderr)
            root = ElementTree.fromstring(result.stdout)
            groups = root.findall("svg:g[@class='background']", namespace)
            floors = root.findall(".//svg:path[@class='floor']", namespace)
            return groups, floors, result.stdout

        groups, floors, plain = background()
        self.assertEqual(groups, [])
        self.assertTrue(all(floor.get("fill-opacity") is None for floor in floors))
        self.assertEqual(background("--background", "none")[2], plain)
        # Every layer: the walls' 62 lines, the door blocks' leaves and
        # swings (12 each), the desks' outlines and chairs (4 each), the
        # worktop and its hatch: under the rooms, which let it show through.
        groups, floors, _ = background("--background", "all")
        self.assertEqual(len(groups), 1)
        paths = groups[0].findall("svg:path", namespace)
        self.assertEqual(len(paths), 62 + 2 * 12 + 2 * 4 + 2)
        self.assertTrue(all(floor.get("fill-opacity") == "0.6" for floor in floors))
        # Its texts, in model space only: each room's name and area (a third
        # of the names MTEXT, hung from their top left corner, the rest TEXT
        # on their baseline) and the corridor's, capitals 250 mm high.
        texts = ElementTree.fromstring(run("--floor", drawing, "--format", "svg", "--background", "all",
                                           "7.5m").stdout).findall("svg:g[@class='background-texts']/svg:text",
                                                                   namespace)
        names = ["Office 1", "Office 2", "Meeting", "Kitchen", "WC", "Store",
                 "Office 3", "Office 4", "Lab", "Server", "Reception", "Office 5"]
        shown = {text.find("svg:tspan", namespace).text: text for text in texts}
        self.assertEqual(sorted(shown), sorted(names + ["Corridor", "21.8 m2"]))
        self.assertEqual(len(texts), 25)
        self.assertTrue(all(float(text.get("font-size")) == 250 / 0.72 for text in texts))
        hung = [name for k, name in enumerate(names) if k % 3 == 1]
        for name in names:
            self.assertEqual(shown[name].find("svg:tspan", namespace).get("y"), "250" if name in hung else "0", name)
        # One layer, by its name in any case: the desks alone.
        groups, _, _ = background("--background", "a-furn")
        self.assertEqual(len(groups[0].findall("svg:path", namespace)), 2 * 4)
        # Each sensor dimensioned to its two walls, as the device schedule
        # sets it out (where it stands off the wall).
        dimensioned = run("--floor", drawing, "--format", "svg", "--dimensions", "7.5m")
        self.assertEqual(dimensioned.returncode, 0, dimensioned.stderr)
        group = ElementTree.fromstring(dimensioned.stdout).findall("svg:g[@class='dimensions']", namespace)
        self.assertEqual(len(group), 1)
        shown = sorted(text.text for text in group[0].findall("svg:text", namespace))
        devices = run("--floor", drawing, "--format", "devices", "7.5m").stdout.splitlines()
        rows = list(csv.reader(devices[1:devices.index("")]))
        self.assertEqual(shown, sorted(row[k] for row in rows for k in (7, 9) if float(row[k]) > 0))
        self.assertEqual(len(group[0].findall("svg:path", namespace)), len(shown))
        self.assertEqual(background()[2], plain)
        nothing = run("--floor", drawing, "--format", "svg", "--background", "Nowhere", "7.5m")
        self.assertIn("sensor-plan: note: --background: the floor", nothing.stderr)
        refused = run("--background", "all", "2", "10", "6")
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(refused.stderr.splitlines()[0],
                         "sensor-plan: --background draws a --floor drawing behind its plan: it needs --floor")

    def test_rooms_over_each_other_are_refused_or_merged(self):
        def room(name, x0, y0, x1, y1, scale=1.0, origin=(0.0, 0.0)):
            ring = [[origin[0] + x * scale, origin[1] + y * scale] for x, y in
                    [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]]
            return {"type": "Feature", "properties": {"name": name},
                    "geometry": {"type": "Polygon", "coordinates": [ring]}}
        for plane in (True, False):
            # In metres, and in longitude and latitude near Bristol (1e-5
            # of a degree is about a metre there).
            scale, origin = (1.0, (0.0, 0.0)) if plane else (1e-5, (-2.6, 51.45))
            floor = json.dumps({"type": "FeatureCollection", "features": [
                room("Hall", 0, 0, 10, 6, scale, origin), room("Hall again", 0, 0, 10, 6, scale, origin),
                room("Annex", 8, 2, 14, 5, scale, origin), room("Store", 20, 0, 24, 3, scale, origin)]})
            units = ["--units", "m"] if plane else []
            with self.subTest(plane=plane):
                refused = run("--floor", "-", *units, "5", input=floor)
                self.assertEqual((refused.returncode, refused.stdout), (2, ""))
                self.assertIn('the room "Hall again" (feature 2) is drawn over the room "Hall" (feature 1)',
                              refused.stderr)
                merged = run("--floor", "-", *units, "--overlaps", "merge", "--format", "json", "5", input=floor)
                self.assertEqual(merged.returncode, 0, merged.stderr)
                self.assertEqual(merged.stderr.splitlines()[:2], [
                    'sensor-plan: note: the rooms "Hall" (feature 1) and "Hall again" (feature 2) are the same '
                    'outline drawn twice: planned once, as "Hall"',
                    'sensor-plan: note: the rooms "Hall" (feature 1) and "Annex" (feature 3) lie over each other: '
                    'planned as one room, their union, named "Hall"'])
                plan = json.loads(merged.stdout)
                self.assertEqual([room["name"] for room in plan["rooms"]], ["Hall", "Store"])
                hall = plan["rooms"][0]
                self.assertTrue(hall["coverage"]["fullyCovered"])
                # Its outline, back in the file's coordinates: the hall and
                # the annex's 6 x 3 less the 2 x 3 they share.
                corners = [((x - origin[0]) / scale, (y - origin[1]) / scale) for x, y in hall["outline"]]
                area = abs(sum(ax * by - bx * ay for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]))) / 2
                self.assertAlmostEqual(area, 60 + 18 - 6, delta=0.01 if plane else 0.5)
                self.assertTrue(any(abs(x - 14) < 0.05 for x, _ in corners))

    def test_geojson_on_standard_input(self):
        floor = {"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": "=Store"},
             "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [6, 0], [6, 2], [0, 2], [0, 0]]]}}]}
        result = run("--floor", "-", "--units", "m", "--layout", "covering", "--format", "csv", "2", input=json.dumps(floor))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        rows = list(csv.reader(result.stdout.splitlines()))
        self.assertEqual(rows[0], ["room", "x", "y", "label"])
        # A name a spreadsheet would run as a formula is written as text.
        self.assertTrue(all(row[0] == "'=Store" for row in rows[1:]))
        plan = json.loads(run("--floor", "-", "--units", "m", "2", input=json.dumps(floor)).stdout)
        # A planar file's unit is the one --units names.
        self.assertEqual(plan["unit"], "m")
        self.assertEqual(plan["rooms"][0]["name"], "=Store")

    def test_longitude_and_latitude_plan_as_the_same_floor_in_metres(self):
        # An L with a column south of the equator and west of Greenwich, in
        # metres and in degrees by the radii of curvature at its corner (an
        # independent way to the same plane over a few tens of metres).
        a, flattening = 6378137.0, 1 / 298.257223563
        e2 = flattening * (2 - flattening)
        lon0, lat0 = -70.6483, -33.8688
        phi = math.radians(lat0)
        east = a / math.sqrt(1 - e2 * math.sin(phi) ** 2) * math.cos(phi)
        north = a * (1 - e2) / (1 - e2 * math.sin(phi) ** 2) ** 1.5
        def degrees(x, y):
            return [lon0 + math.degrees(x / east), lat0 + math.degrees(y / north)]
        def metres(lon, lat):
            return [math.radians(lon - lon0) * east, math.radians(lat - lat0) * north]
        hall = [[0, 0], [24, 0], [24, 7], [9, 7], [9, 15], [0, 15], [0, 0]]
        column = [[3, 3], [4, 3], [4, 4], [3, 4], [3, 3]]
        def floor(place):
            return json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "L"},
                "geometry": {"type": "Polygon", "coordinates": [[place(*p) for p in ring] for ring in (hall, column)]}}]})
        planar, geographic = floor(lambda x, y: [x, y]), floor(degrees)
        for layout in ["covering", "fewest"]:
            with self.subTest(layout=layout):
                # In straight lines: the searches under a sight rule turn on
                # roundings a plane's conversion changes.
                flat = json.loads(run("--floor", "-", "--units", "m", "--layout", layout, "--blocked-by", "none", "6",
                                      input=planar).stdout)
                result = run("--floor", "-", "--layout", layout, "--blocked-by", "none", "6m", input=geographic)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                plan = json.loads(result.stdout)
                self.assertEqual((plan["unit"], plan["coordinates"]), ("m", "longitude/latitude"))
                room, flat_room = plan["rooms"][0], flat["rooms"][0]
                # Written back as the file gave it.
                self.assertEqual(room["outline"], [degrees(*p) for p in hall])
                self.assertEqual((room["sensorCount"], room["lowerBound"]), (flat_room["sensorCount"], flat_room["lowerBound"]))
                self.assertTrue(room["coverage"]["fullyCovered"])
                # The fewest search moves sensors until they just cover, and
                # where it stops turns on roundings: the same count, and the
                # covering grid at the same places.
                if layout == "covering":
                    self.assertAlmostEqual(room["coverage"]["farthest"], flat_room["coverage"]["farthest"], places=4)
                    for sensor, flat_sensor in zip(room["sensors"], flat_room["sensors"]):
                        self.assertLess(math.dist(metres(*sensor), flat_sensor), 1e-3)
                rows = run("--floor", "-", "--layout", layout, "--blocked-by", "none", "--format", "csv", "6",
                           input=geographic).stdout.splitlines()
                self.assertEqual(rows[0], "room,longitude,latitude,label")
                self.assertEqual([[float(v) for v in row.split(",")[1:3]] for row in rows[1:]], room["sensors"])
        # The planar file read as degrees is refused, with the way out.
        result = run("--floor", "-", "6", input=planar)
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertIn("give their unit with --units", result.stderr)
        svg = run("--floor", "-", "--format", "svg", "6", input=geographic).stdout
        self.assertRegex(svg, r">Drawn in metres east and north of longitude -70\.648\d+, latitude -33\.868\d+</text>")

    def test_a_narrow_floor_in_degrees_keeps_its_legend_within_the_picture(self):
        # 3 m by 30 m: the line saying where the plane is, the legend's
        # longest, at about 0.6 of its font size a character.
        lon, lat = 151.2093, -33.8688
        ring = [[lon, lat], [lon + 3 / 92400, lat], [lon + 3 / 92400, lat + 30 / 110900], [lon, lat + 30 / 110900],
                [lon, lat]]
        floor = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "C"},
                            "geometry": {"type": "Polygon", "coordinates": [ring]}}]})
        result = run("--floor", "-", "--format", "svg", "3", input=floor)
        self.assertEqual(result.returncode, 0, result.stderr)
        svg = ElementTree.fromstring(result.stdout)
        left, _, width, _ = (float(v) for v in svg.get("viewBox").split())
        right = left + width  # lines start at x = 0
        legend = [t for t in svg.iter(SVG + "text") if t.get("class") == "legend"]
        self.assertTrue(any(t.text.startswith("Drawn in metres east and north of longitude") for t in legend))
        for text in legend:
            self.assertLessEqual(float(text.get("x")) + 0.6 * float(text.get("font-size")) * len(text.text), right,
                                 text.text)

    def test_the_picture_shows_every_room_and_sensor(self):
        floor = {"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": "Hall & <Caf\u00e9>"},
             "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [14, 0], [14, 6], [0, 6], [0, 0]],
                                                             [[3, 2], [4, 2], [4, 3], [3, 3], [3, 2]]]}},
            {"type": "Feature", "properties": {"name": "Office"},
             "geometry": {"type": "Polygon", "coordinates": [[[0, 8], [12, 8], [12, 11], [5, 11], [5, 15], [0, 15],
                                                              [0, 8]]]}}]}
        text = json.dumps(floor)
        svg = run("--floor", "-", "--units", "m", "--format", "svg", "2.5", input=text)
        self.assertEqual((svg.returncode, svg.stderr), (0, ""))
        plan = json.loads(run("--floor", "-", "--units", "m", "2.5", input=text).stdout)
        root = ElementTree.fromstring(svg.stdout)
        rooms = [g for g in root.iter(SVG + "g") if g.get("class") == "room"]
        self.assertEqual(len(rooms), 2)
        texts = [t for t in root.iter(SVG + "text") if t.get("class") == "name"]
        # Each room's name with its count of sensors.
        self.assertEqual([t.text for t in texts], [f"{room['name']} - {room['sensorCount']}" for room in plan["rooms"]])
        # Each name's box (bold sans-serif, about 0.66 of its size a
        # character, a size high from a fifth below its baseline) lies inside
        # its room, clear of its columns, walls and sensors, and apart from
        # the others: back in the drawing's coordinates, y up from 15.
        boxes = []
        for t, room in zip(texts, plan["rooms"]):
            size = float(t.get("font-size"))
            width = 0.66 * size * len(t.text)
            x, baseline = float(t.get("x")), 15 - float(t.get("y"))
            box = (x - width / 2, baseline - 0.2 * size, x + width / 2, baseline + 0.8 * size)
            boxes.append(box)
            samples = [(box[0] + (box[2] - box[0]) * i / 8, box[1] + (box[3] - box[1]) * j / 4)
                       for i in range(9) for j in range(5)]
            self.assertTrue(all(on_floor(p, room, 0) for p in samples), (t.text, box))
            for ring in [room["outline"], *room["columns"]]:
                self.assertFalse(any(box[0] < cx < box[2] and box[1] < cy < box[3] for cx, cy in ring), t.text)
            self.assertFalse(any(box[0] <= sx <= box[2] and box[1] <= sy <= box[3] for sx, sy in room["sensors"]),
                             t.text)
            self.assertGreater(size, 0.2, t.text)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                self.assertTrue(a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1])
        # y runs down in the picture, up in the drawing: from the outlines' top left corner.
        for group, room in zip(rooms, plan["rooms"]):
            drawn = sorted((float(c.get("cx")), float(c.get("cy"))) for c in group.iter(SVG + "circle")
                           if c.get("class") == "sensor")
            expected = sorted((x - 0, 15 - y) for x, y in room["sensors"])
            self.assertEqual(len(drawn), room["sensorCount"])
            for (x, y), (ex, ey) in zip(drawn, expected):
                self.assertAlmostEqual(x, ex, places=9)
                self.assertAlmostEqual(y, ey, places=9)
            self.assertEqual(len([p for p in group.iter(SVG + "path") if p.get("class") == "column"]),
                             len(room["columns"]))

    def test_the_legend_counts_rooms_and_sensors_in_words(self):
        def room(name, corners):
            return {"type": "Feature", "properties": {"name": name},
                    "geometry": {"type": "Polygon", "coordinates": [corners + corners[:1]]}}
        store = room("Store", [[0, 0], [3, 0], [3, 1], [0, 1]])
        office = room("Office", [[0, 3], [5, 3], [5, 5], [0, 5]])
        cases = [
            ([store], "4", "Sensor plan of a floor: 1 room, range 4 m", [
                "Reach 2 m, range 4 m, fewest layout: 1 sensor in 1 room",
                "Any layout that covers the floor needs at least 1 sensor",
                "All covered: no point of the floor is farther than 1.581 m from a sensor"]),
            ([store, office], "4", "Sensor plan of a floor: 2 rooms, range 4 m", [
                "Reach 2 m, range 4 m, fewest layout: 3 sensors in 2 rooms",
                "Any layouts covering these rooms need at least 3 sensors in all",
                "All covered: no point of a room is farther than 1.601 m from a sensor"]),
        ]
        for features, reach, title, legend in cases:
            with self.subTest(title=title):
                text = json.dumps({"type": "FeatureCollection", "features": features})
                svg = run("--floor", "-", "--units", "m", "--format", "svg", reach, input=text)
                self.assertEqual((svg.returncode, svg.stderr), (0, ""))
                root = ElementTree.fromstring(svg.stdout)
                self.assertEqual(root.find(SVG + "title").text, title)
                lines = [t.text for t in root.iter(SVG + "text") if t.get("class") == "legend"]
                self.assertEqual(lines[:3], legend)

    def test_the_legend_speaks_of_arcs_only_when_the_drawing_has_them(self):
        arcs = "Arcs as walls within 0.1% of their radius; walls and columns block sensors"
        straight = "Walls and columns block sensors"
        cases = [
            (["--floor", os.path.join(DRAWINGS, "floor_R2000.dxf"), "--layer", "rooms", "--blocked-by", "none"], None,
             "Arcs as walls within 0.1% of their radius; walls do not block sensors"),
            (["--floor", os.path.join(DRAWINGS, "mirrored_R2000.dxf"), "--blocked-by", "walls"], None,
             "Walls block sensors, columns do not"),
            (["--floor", os.path.join(DRAWINGS, "floor_R2000.dxf"), "--layer", "rooms"], None, arcs),
            (["--floor", os.path.join(DRAWINGS, "floor_R12.dxf"), "--layer", "rooms"], None, arcs),
            (["--floor", os.path.join(DRAWINGS, "mirrored_R2000.dxf")], None, straight),
            (["--floor", "-", "--units", "m"], json.dumps({"type": "FeatureCollection", "features": [
                {"type": "Feature", "properties": {},
                 "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [3, 0], [3, 1], [0, 1], [0, 0]]]}}]}),
             straight),
        ]
        for arguments, given, line in cases:
            with self.subTest(arguments=arguments):
                svg = run(*arguments, "--layout", "covering", "--format", "svg", "2", input=given)
                self.assertEqual(svg.returncode, 0)
                self.assertIn(svg.stderr, ("", FURNITURE_NOTE))
                root = ElementTree.fromstring(svg.stdout)
                lines = [t.text for t in root.iter(SVG + "text") if t.get("class") == "legend"]
                self.assertEqual(lines[3], line)

    def test_a_floor_that_cannot_be_planned_writes_nothing(self):
        drawing = os.path.join(DRAWINGS, "floor_R2000.dxf")
        quoted = '"' + drawing + '"'
        with tempfile.TemporaryDirectory() as folder:
            not_a_drawing = os.path.join(folder, "rooms.csv")
            with open(not_a_drawing, "w") as text:
                text.write("name,range,length,breadth\n")
            cases = [
                (["--floor", drawing], f"sensor-plan: the floor {quoted}: closed polylines lie on several layers: "
                 '"Rooms" (6), "Furniture" (1); name the rooms\' layer with --layer; the rooms look to be on "Rooms"\n'),
                (["--floor", drawing, "--layer", "Doors"], f"sensor-plan: the floor {quoted}: no closed polylines "
                 'lie on a layer "Doors"; they lie on "Rooms" (6), "Furniture" (1)\n'),
                (["--floor", os.path.join(DRAWINGS, "crossing_R2018.dxf")], None),
                (["--floor", not_a_drawing], f'sensor-plan: cannot read the floor "{not_a_drawing}": line 1 should '
                 "hold a group code, a number\n"),
                (["--floor", drawing, "--layer", "Rooms", "--max-sensors", "20"],
                 FURNITURE_NOTE + 'sensor-plan: no plan for the room "Office 1" (handle '),
                (["--floor", os.path.join(folder, "missing.dxf")],
                 f'sensor-plan: cannot read the floor "{folder}/missing.dxf": No such file or directory\n'),
            ]
            for arguments, message in cases:
                with self.subTest(arguments=arguments):
                    output = os.path.join(folder, "plan.json")
                    with open(output, "w") as kept:
                        kept.write("kept")
                    result = run(*arguments, "-o", output, "2")
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, "")
                    if message is not None and message.endswith("\n"):
                        self.assertEqual(result.stderr, message)
                    elif message is not None:
                        self.assertTrue(result.stderr.startswith(message), result.stderr)
                    else:
                        self.assertIn("the outline crosses itself: edges 1 and 3", result.stderr)
                    with open(output) as kept:
                        self.assertEqual(kept.read(), "kept")
                    self.assertEqual(sorted(os.listdir(folder)), ["plan.json", "rooms.csv"])

    def test_a_range_with_a_unit_is_turned_into_the_drawings(self):
        metres = os.path.join(DRAWINGS, "floor_R2018.dxf")
        for text, expected in [("2", 2), ("2m", 2), ("2000mm", 2), ("200cm", 2), ("6.5617ft", 2.0000062),
                               ("78.74in", 1.999996)]:
            with self.subTest(range=text):
                # The covering layout: the unit is read alike, without a search.
                result = run("--floor", metres, "--layer", "Rooms", "--layout", "covering", text)
                self.assertEqual((result.returncode, result.stderr), (0, FURNITURE_NOTE))
                plan = json.loads(result.stdout)
                self.assertEqual((plan["unit"], plan["range"]), ("m", expected))
        # A drawing without a unit takes bare numbers only.
        unitless = run("--floor", os.path.join(DRAWINGS, "floor_R12.dxf"), "--layer", "Rooms", "2m")
        self.assertEqual(unitless.returncode, 2)
        self.assertEqual(unitless.stdout, "")
        self.assertTrue(unitless.stderr.startswith(FURNITURE_NOTE + "sensor-plan: RANGE is in m, and the floor "),
                        unitless.stderr)
        self.assertIn("or name the drawing's unit with --units", unitless.stderr)
        # --units names it; where the drawing's header says otherwise, the
        # user's unit wins, and the note says what the header claimed.
        named = run("--floor", os.path.join(DRAWINGS, "floor_R12.dxf"), "--layer", "Rooms", "--units", "m", "200cm")
        self.assertEqual(named.returncode, 0, named.stderr)
        self.assertEqual(json.loads(named.stdout)["unit"], "m")
        self.assertEqual(json.loads(named.stdout)["range"], 2)
        contradicted = run("--floor", metres, "--layer", "Rooms", "--units", "ft", "2m")
        self.assertEqual(contradicted.returncode, 0, contradicted.stderr)
        self.assertEqual(contradicted.stderr.splitlines()[0],
                         f'sensor-plan: note: the floor "{metres}"\'s header says it is drawn in m; planned in ft as '
                         '--units says')
        self.assertEqual(json.loads(contradicted.stdout)["unit"], "ft")
        self.assertEqual(json.loads(contradicted.stdout)["range"], 6.56168)
        wrong = run("--floor", metres, "2yd")
        self.assertEqual(wrong.returncode, 2)
        self.assertEqual(wrong.stderr.splitlines()[0],
                         'sensor-plan: RANGE must be a number, not "2yd"; a unit after it is one of in, ft, mm, cm and m')

    def test_options_a_floor_does_not_take(self):
        drawing = os.path.join(DRAWINGS, "floor_R2000.dxf")
        cases = [
            (["--floor", drawing, "2", "10", "6"], "--floor takes each room's size from the drawing: give RANGE alone"),
            (["--floor", drawing, "--layout", "report", "2"],
             "--layout report is the calculator's grid for a rectangle: a floor takes covering or fewest"),
            (["--layer", "Rooms", "2", "10", "6"], "--layer names the rooms' layer of a --floor drawing: it needs --floor"),
            (["--floor", "", "2"], "--floor needs a file name (- for standard input)"),
            (["--floor", drawing, "--rooms", "x.csv"], "--floor and --rooms each plan rooms of their own: give one of them"),
            (["--wall-clearance", "0.5", "2", "10", "6"],
             "--wall-clearance keeps a floor's sensors from its walls: it needs --floor"),
            (["--floor", drawing, "--wall-clearance", "-0.5", "2"],
             '--wall-clearance must be above 0, not "-0.5"'),
            (["--floor", drawing, "--wall-clearance", "", "2"], '--wall-clearance must be a number, not ""'),
            (["--floor", drawing, "--wall-clearance", "2yd", "2"],
             '--wall-clearance must be a number, not "2yd"; a unit after it is one of in, ft, mm, cm and m'),
            (["--units", "m", "2", "10", "6"], "--units names the unit of a --floor drawing: it needs --floor"),
            (["--columns-layer", "S-COLS", "2", "10", "6"],
             "--columns-layer names a --floor drawing's layer: it needs --floor"),
            (["--names-layer", "IDEN", "2", "10", "6"], "--names-layer names a --floor drawing's layer: it needs --floor"),
            (["--walls-layer", "A-WALL", "2", "10", "6"], "--walls-layer names a --floor drawing's layer: it needs --floor"),
            (["--dimensions", "2", "10", "6"], "--dimensions dimensions a --floor's sensors to its walls: it needs --floor"),
            (["--overlaps", "merge", "2", "10", "6"],
             "--overlaps says what to do with a --floor's rooms over each other: it needs --floor"),
            (["--floor", drawing, "--overlaps", "join", "2"], "--overlaps: join not in {refuse,merge}"),
            (["--door-width", "1", "2", "10", "6"],
             "--door-width and --rooms-from find the rooms of a --floor drawing from its walls: they need --floor"),
            (["--floor", drawing, "--rooms-from", "lines", "2"], "--rooms-from: lines not in {outlines,walls}"),
            (["--floor", drawing, "--door-width", "0", "2"], '--door-width must be above 0, not "0"'),
            (["--floor", drawing, "--layer", "", "2"], "a layer's name is not empty"),
            (["--floor", "-", "--walls-layer", "A-WALL", "2"],
             '--walls-layer names a drawing\'s layer, and the GeoJSON floor on standard input has none'),
            (["--floor", drawing, "--units", "yd", "2"], "--units: yd not in {m,cm,mm,ft,in}"),
            (["--floor", "-", "--columns-layer", "S-COLS", "2"],
             '--columns-layer names a drawing\'s layer, and the GeoJSON floor on standard input has none'),
            (["--level", "0", "2", "10", "6"], "--level chooses a level of a --floor indoor map: it needs --floor"),
            (["--where", "indoor=room", "2", "10", "6"],
             "--where chooses features of a --floor indoor map: it needs --floor"),
            (["--floor", "-", "--where", "indoor", "2"], '--where takes KEY=VALUE (indoor=room), not "indoor"'),
            (["--floor", "-", "--where", "=room", "2"], '--where takes KEY=VALUE (indoor=room), not "=room"'),
            (["--floor", "-", "--level", "", "2"], "--level names a level: it is not empty"),
            (["--floor", drawing, "--level", "0", "2"],
             f'--level chooses from a GeoJSON indoor map\'s features, and the floor "{drawing}" is a DXF drawing: '
             "name its rooms' layer with --layer"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments, input='{"type": "FeatureCollection", "features": []}')
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.splitlines()[0], "sensor-plan: " + message)

    def test_an_indoor_map_is_planned_a_level_at_a_time(self):
        def room(properties, x, geometry="Polygon"):
            ring = [[x, 0], [x + 4, 0], [x + 4, 3], [x, 3], [x, 0]]
            coordinates = {"Polygon": [ring], "LineString": ring[:2], "Point": ring[0]}[geometry]
            return {"type": "Feature", "properties": properties,
                    "geometry": {"type": geometry, "coordinates": coordinates}}
        floor = json.dumps({"type": "FeatureCollection", "features": [
            room({"indoor": "level", "level": "0"}, -1),
            room({"indoor": "room", "level": "0", "name": "Lab"}, 0),
            room({"indoor": "room", "level": "1", "name": "Office"}, 0),
            room({"indoor": "corridor", "level": "0;1", "ref": "C1"}, 5),
            room({"door": "yes", "level": "0"}, 0, "Point"),
            room({"indoor": "wall", "level": "0"}, 0, "LineString")]})
        several = run("--floor", "-", "--units", "m", "2", input=floor)
        self.assertEqual((several.returncode, several.stdout), (2, ""))
        self.assertEqual(several.stderr.splitlines()[0],
                         "sensor-plan: the floor on standard input: its rooms lie on several levels: 0 (2 rooms), "
                         "1 (2 rooms); plan one with --level, or each with --level all")
        ground = run("--floor", "-", "--units", "m", "--level", "0", "--format", "json", "2", input=floor)
        self.assertEqual(ground.returncode, 0, ground.stderr)
        self.assertEqual(ground.stderr.splitlines(), [
            "sensor-plan: note: passed over 3 features that are no rooms: 1 polygon marked indoor=level, 1 Point, "
            "1 LineString",
            "sensor-plan: note: --level 0 plans 2 of the file's 3 rooms; the rest lie on other levels"])
        planned = json.loads(ground.stdout)["rooms"]
        self.assertEqual([(each["name"], each.get("ref"), each["levels"]) for each in planned],
                         [("Lab", None, ["0"]), ("C1", "C1", ["0", "1"])])
        self.assertTrue(all(each["coverage"]["fullyCovered"] for each in planned))
        # The device schedule gives each sensor's room number last.
        devices = run("--floor", "-", "--units", "m", "--level", "0", "--format", "devices", "2", input=floor)
        lines = devices.stdout.splitlines()
        self.assertEqual(lines[0], "label,room,x,y,range,wallClearance,wall1,toWall1,wall2,toWall2,ref")
        rows = list(csv.reader(lines[1:lines.index("")]))
        self.assertEqual({(row[1], row[10]) for row in rows}, {("Lab", ""), ("C1", "C1")})
        kept = run("--floor", "-", "--units", "m", "--level", "1", "--where", "indoor=room", "--format", "csv", "2",
                   input=floor)
        self.assertEqual(kept.returncode, 0, kept.stderr)
        self.assertEqual({line.split(",")[0] for line in kept.stdout.splitlines()[1:]}, {"Office"})

    def test_level_all_plans_each_level_as_a_floor_of_its_own(self):
        def room(properties, x, y=0):
            ring = [[x, y], [x + 4, y], [x + 4, y + 3], [x, y + 3], [x, y]]
            return {"type": "Feature", "properties": properties, "geometry": {"type": "Polygon", "coordinates": [ring]}}
        # The office lies over the lab a level up, and the hall spans both:
        # neither is an overlap, level by level.
        floor = json.dumps({"type": "FeatureCollection", "features": [
            room({"indoor": "room", "level": "1", "name": "Office"}, 0),
            room({"indoor": "room", "level": "0", "name": "Lab"}, 0),
            room({"indoor": "corridor", "level": "0;1", "ref": "C1"}, 5),
            room({"indoor": "room", "name": "Shed"}, 20),
            room({"indoor": "room", "level": "1", "name": "Store"}, 0, 4)]})
        planned = run("--floor", "-", "--units", "m", "--level", "all", "--format", "json", "2", input=floor)
        self.assertEqual(planned.returncode, 0, planned.stderr)
        self.assertEqual(planned.stderr.splitlines(), [
            "sensor-plan: note: --level all plans each of the 2 levels as a floor of its own: 0 (2 rooms), "
            "1 (3 rooms)",
            "sensor-plan: note: --level all leaves out 1 room on no level"])
        rooms = json.loads(planned.stdout)["rooms"]
        self.assertEqual([(each["name"], each["level"]) for each in rooms],
                         [("Lab", "0"), ("C1", "0"), ("Office", "1"), ("C1", "1"), ("Store", "1")])
        self.assertTrue(all(each["coverage"]["fullyCovered"] for each in rooms))
        labels = [label for each in rooms for label in each["labels"]]
        self.assertEqual(len(labels), len(set(labels)))
        # Each level is planned as --level plans it alone.
        for level in ["0", "1"]:
            alone = json.loads(run("--floor", "-", "--units", "m", "--level", level, "--format", "json", "2",
                                   input=floor).stdout)["rooms"]
            self.assertEqual([each["sensors"] for each in alone],
                             [each["sensors"] for each in rooms if each["level"] == level])
        devices = run("--floor", "-", "--units", "m", "--level", "all", "--format", "devices", "2", input=floor)
        lines = devices.stdout.splitlines()
        self.assertEqual(lines[0], "label,room,x,y,range,wallClearance,wall1,toWall1,wall2,toWall2,ref,level")
        rows = list(csv.reader(lines[1:lines.index("")]))
        self.assertEqual([(row[1], row[11]) for row in rows],
                         [(each["name"], each["level"]) for each in rooms for _ in each["sensors"]])
        self.assertEqual(lines[lines.index("") + 1:], ["room,sensors,level"] + [
            f'{each["name"]},{len(each["sensors"])},{each["level"]}' for each in rooms] + [f"total,{len(labels)}"])
        # The SVG: a sheet a level, stacked, each with ids of its own.
        svg = run("--floor", "-", "--units", "m", "--level", "all", "--format", "svg", "2", input=floor)
        self.assertEqual(svg.returncode, 0, svg.stderr)
        root = ElementTree.fromstring(svg.stdout)
        sheets = root.findall(f"{SVG}svg")
        self.assertEqual(len(sheets), 2)
        self.assertEqual([float(sheet.get("y")) for sheet in sheets], [0, float(sheets[0].get("height"))])
        self.assertEqual(float(root.get("height")), sum(float(sheet.get("height")) for sheet in sheets))
        ids = [element.get("id") for element in root.iter() if element.get("id")]
        self.assertEqual(len(ids), len(set(ids)))
        for sheet, level in zip(sheets, ["0", "1"]):
            self.assertEqual(sheet.find(f"{SVG}text[@class='legend']").text, f"Level {level}")
            self.assertEqual(len(sheet.findall(f".//{SVG}circle[@class='sensor']")),
                             sum(len(each["sensors"]) for each in rooms if each["level"] == level))
            self.assertEqual([text.text for text in sheet.findall(f".//{SVG}text[@class='label']")],
                             [label for each in rooms if each["level"] == level for label in each["labels"]])
        # Each level's sheet names the rule the floor is planned to.
        ruled = ElementTree.fromstring(run("--floor", "-", "--units", "m", "--level", "all", "--rule", "cone:2m,45",
                                           "--format", "svg", input=floor).stdout)
        for sheet in ruled.findall(f"{SVG}svg"):
            self.assertIn("A cone of half-angle 45 degrees from 2 m above a plane at 0 m: a reach of 2 m",
                          [text.text for text in sheet.findall(f"{SVG}text[@class='legend']")])
        # Rooms over each other on one level are still refused, naming it.
        clash = json.dumps({"type": "FeatureCollection", "features": [
            room({"indoor": "room", "level": "0", "name": "Lab"}, 0),
            room({"indoor": "room", "level": "1", "name": "Office"}, 0),
            room({"indoor": "room", "level": "1", "name": "Annex"}, 1)]})
        refused = run("--floor", "-", "--units", "m", "--level", "all", "2", input=clash)
        self.assertEqual((refused.returncode, refused.stdout), (2, ""))
        self.assertEqual(refused.stderr.splitlines()[-1],
                         'sensor-plan: the floor on standard input: the room "Annex" (feature 3) lies over the room '
                         '"Office" (feature 2) on the level 1: remove one of them')
        merged = run("--floor", "-", "--units", "m", "--level", "all", "--overlaps", "merge", "--format", "json", "2",
                     input=clash)
        self.assertEqual(merged.returncode, 0, merged.stderr)
        self.assertEqual([(each["name"], each["level"]) for each in json.loads(merged.stdout)["rooms"]],
                         [("Lab", "0"), ("Office", "1")])
        for arguments, message in [
                (["--format", "dxf"], "--level all plans each level as a floor of its own, and a DXF holds one floor: "
                                      "plan a level at a time with --level"),
                (["--check", "plan.csv"], "--check takes one level's layout: choose its level with --level")]:
            with self.subTest(arguments=arguments):
                wrong = run("--floor", "-", "--units", "m", "--level", "all", *arguments, "2", input=floor)
                self.assertEqual((wrong.returncode, wrong.stdout), (2, ""))
                self.assertEqual(wrong.stderr.splitlines()[0], "sensor-plan: " + message)
        plain = json.dumps({"type": "FeatureCollection", "features": [room({"name": "Lab"}, 0)]})
        none = run("--floor", "-", "--units", "m", "--level", "all", "2", input=plain)
        self.assertEqual(none.stderr.splitlines()[-1],
                         "sensor-plan: the floor on standard input: --level all plans each level of an indoor map, "
                         "and no room of the floor names one (an OpenStreetMap level or an IMDF level_id): leave it out")

    def test_no_label_meets_another_a_dot_or_a_name_on_a_crowded_floor(self):
        # 144 rooms of 6 x 5 m: at 7.5 m two sensors a room, on the walls
        # beside the next room's; at 2 m a grid of twenty, closer than a
        # label is wide. Boxes as the picture sizes its text (0.6 of the size a
        # character), from a fifth below the baseline to the capitals' top.
        floor = json.dumps({"type": "FeatureCollection",
                            "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32631"}},
                            "features": [{"type": "Feature", "properties": {"name": f"R{12 * i + j + 1:03d}"},
                                          "geometry": {"type": "Polygon", "coordinates": [[
                                              [6 * i, 5 * j], [6 * i + 6, 5 * j], [6 * i + 6, 5 * j + 5],
                                              [6 * i, 5 * j + 5], [6 * i, 5 * j]]]}}
                                         for i in range(12) for j in range(12)]})

        def meet(a, b):
            return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
        for reach in ["7.5", "2"]:
            with self.subTest(range=reach):
                layout = "fewest" if reach == "7.5" else "covering"
                planned = run("--floor", "-", "--layout", layout, "--format", "svg", reach, input=floor)
                self.assertEqual(planned.returncode, 0, planned.stderr)
                root = ElementTree.fromstring(planned.stdout)
                group = root.find(f"{SVG}g[@class='labels']")
                size = float(group.get("font-size"))
                labels = [(float(t.get("x")), float(t.get("y")) - 0.8 * size,
                           float(t.get("x")) + 0.6 * len(t.text) * size, float(t.get("y")) + 0.2 * size)
                          for t in group.findall(f"{SVG}text")]
                names = []
                for t in root.iter(f"{SVG}text"):
                    if t.get("class") == "name":
                        height, width = float(t.get("font-size")), 1.1 * 0.6 * len(t.text) * float(t.get("font-size"))
                        names.append((float(t.get("x")) - width / 2, float(t.get("y")) - 0.8 * height,
                                      float(t.get("x")) + width / 2, float(t.get("y")) + 0.2 * height))
                dots = [(float(c.get("cx")) - float(c.get("r")), float(c.get("cy")) - float(c.get("r")),
                         float(c.get("cx")) + float(c.get("r")), float(c.get("cy")) + float(c.get("r")))
                        for c in root.iter(f"{SVG}circle") if c.get("class") == "sensor"]
                self.assertEqual(len(labels), len(dots))
                self.assertEqual([k for k, a in enumerate(labels) for b in labels[:k] if meet(a, b)], [])
                self.assertEqual([k for k, a in enumerate(labels) for b in names if meet(a, b)], [])
                self.assertEqual([k for k, a in enumerate(labels) for b in dots if meet(a, b)], [])
                left, top, width, height = (float(v) for v in root.get("viewBox").split())
                self.assertTrue(all(a[0] >= left and a[1] >= top and a[2] <= left + width and a[3] <= top + height
                                    for a in labels))
                # A label set apart from its dot has a line from it.
                centres = {(c.get("cx"), c.get("cy")) for c in root.iter(f"{SVG}circle") if c.get("class") == "sensor"}
                for leader in root.findall(f"{SVG}g[@class='leaders']/{SVG}path"):
                    self.assertIn(tuple(leader.get("d")[1:].split(" L")[0].split(" ")), centres)

    def test_an_openstreetmap_export_is_planned_level_by_level(self):
        # A shopping centre as OpenStreetMap maps it: shops and corridors on
        # three levels, the buildings round it on none, doors as points.
        path = os.path.join(os.path.dirname(DRAWINGS), "maps", "caserne.geojson")
        several = run("--floor", path, "15m")
        self.assertEqual((several.returncode, several.stdout), (2, ""))
        self.assertEqual(several.stderr.splitlines()[-1],
                         f'sensor-plan: the floor "{path}": its rooms lie on several levels: -1 (11 rooms), 0 (55 rooms), '
                         "1 (8 rooms), no level (20 rooms); plan one with --level, or each with --level all")
        ground = run("--floor", path, "--level", "0", "--format", "json", "15m")
        self.assertEqual(ground.returncode, 0, ground.stderr)
        self.assertEqual(ground.stderr.splitlines(), [
            "sensor-plan: note: passed over 36 features that are no rooms: 8 LineStrings, 28 Points",
            "sensor-plan: note: --level 0 plans 55 of the file's 87 rooms; the rest lie on other levels or on none"])
        every = run("--floor", path, "--level", "all", "--format", "json", "15m")
        self.assertEqual(every.returncode, 0, every.stderr)
        rooms = json.loads(every.stdout)["rooms"]
        self.assertEqual([sum(1 for each in rooms if each["level"] == level) for level in ["-1", "0", "1"]], [11, 55, 8])
        self.assertTrue(all(each["coverage"]["fullyCovered"] for each in rooms))
        self.assertIn("Monoprix", {each["name"] for each in rooms})
        # The ground level planned alone is the ground level of them all.
        self.assertEqual([each["sensors"] for each in json.loads(ground.stdout)["rooms"]],
                         [each["sensors"] for each in rooms if each["level"] == "0"])

    def test_imdf_units_are_planned_by_the_venues_levels(self):
        def feature(kind, identity, ring, properties):
            return {"id": identity, "type": "Feature", "feature_type": kind, "properties": properties,
                    "geometry": {"type": "Polygon", "coordinates": [ring + ring[:1]]} if ring else None}
        def square(x):
            return [[x, 0], [x + 4, 0], [x + 4, 3], [x, 3]]
        levels = {"type": "FeatureCollection", "features": [
            feature("level", "L0", square(-1), {"ordinal": 0, "name": {"ru": "Этаж 1", "en": "Level 1"},
                                                 "short_name": {"ru": "1"}}),
            feature("level", "L2", None, {"ordinal": 2, "name": {"ru": "Этаж 3"}})]}
        units = {"type": "FeatureCollection", "features": [
            feature("unit", "U1", square(0), {"category": "room", "name": {"ru": "Аудитория"}, "level_id": "L0"}),
            feature("unit", "U2", square(5), {"category": "walkway", "name": None, "level_id": "L0"}),
            feature("unit", "U3", square(0), {"category": "room", "name": {"en": "Lab"}, "level_id": "L2"}),
            feature("occupant", "O1", None, {"name": {"en": "Cafe"}})]}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "unit.geojson")
            for name, collection in [("unit.geojson", units), ("level.geojson", levels)]:
                with open(os.path.join(folder, name), "w", encoding="utf-8") as written:
                    json.dump(collection, written, ensure_ascii=False)
            several = run("--floor", path, "--units", "m", "2")
            self.assertEqual((several.returncode, several.stdout), (2, ""))
            self.assertEqual(several.stderr.splitlines()[-1],
                             f'sensor-plan: the floor "{path}": its rooms lie on several levels: 0 "1" (2 rooms), '
                             '2 "Этаж 3" (1 room); plan one with --level, or each with --level all')
            ground = run("--floor", path, "--units", "m", "--level", "0", "--format", "csv", "2")
            self.assertEqual(ground.returncode, 0, ground.stderr)
            self.assertEqual(ground.stderr.splitlines(), [
                f'sensor-plan: note: levels are named by "{os.path.join(folder, "level.geojson")}" beside the floor, '
                "by their ordinals",
                "sensor-plan: note: passed over 1 feature that are no rooms: 1 IMDF occupant",
                "sensor-plan: note: --level 0 plans 2 of the file's 3 rooms; the rest lie on other levels"])
            self.assertEqual({line.split(",")[0] for line in ground.stdout.splitlines()[1:]}, {"Аудитория", "room 2"})
            # A level file that is no JSON leaves each level named by its id, and says so.
            with open(os.path.join(folder, "level.geojson"), "w") as written:
                written.write('{"type": "FeatureCollection", "features": [')
            broken = run("--floor", path, "--units", "m", "--level", "L0", "--format", "csv", "2")
            self.assertEqual(broken.returncode, 0, broken.stderr)
            self.assertEqual(broken.stderr.splitlines()[0],
                             f'sensor-plan: note: the venue\'s levels "{os.path.join(folder, "level.geojson")}" '
                             "are not read: it is not valid JSON (a mistake near byte 44); each level is named by its id")
            # A building's footprint given for each of its levels lies over
            # itself (the aerial one takes in the eaves, the cellar is less).
            eaves = [[-0.5, 0], [4.5, 0], [4.5, 3.5], [-0.5, 3.5]]
            cellar = [[0.5, 0.5], [3.5, 0.5], [3.5, 2.5], [0.5, 2.5]]
            footprints = {"type": "FeatureCollection", "features": [
                feature("footprint", f"F{k}", ring, {"category": category, "name": None})
                for k, (category, ring) in enumerate([("ground", square(0)), ("aerial", eaves),
                                                      ("subterranean", cellar)])]}
            repeated = run("--floor", "-", "--units", "m", "2", input=json.dumps(footprints))
            self.assertEqual((repeated.returncode, repeated.stdout), (2, ""))
            self.assertEqual(repeated.stderr.splitlines()[-1],
                             'sensor-plan: the floor on standard input: the room "room 2" (feature 2) lies over the '
                             'room "room 1" (feature 1): remove one of them')

    def test_an_imdf_archive_is_read_as_its_units_and_levels(self):
        def feature(kind, identity, ring, properties):
            return {"id": identity, "type": "Feature", "feature_type": kind, "properties": properties,
                    "geometry": {"type": "Polygon", "coordinates": [ring + ring[:1]]} if ring else None}
        def square(x, y=0):
            return [[x, y], [x + 4, y], [x + 4, y + 3], [x, y + 3]]
        levels = json.dumps({"type": "FeatureCollection", "features": [
            feature("level", "L0", None, {"ordinal": 0, "name": {"en": "Ground"}, "short_name": {"en": "G"}}),
            feature("level", "L1", None, {"ordinal": 1, "name": {"ru": "Этаж 2"}})]}, ensure_ascii=False)
        # Enough rooms, names and numbers that every kind of block zlib
        # writes is met.
        units = json.dumps({"type": "FeatureCollection", "features": [
            feature("unit", f"U{k}", square(5 * (k % 6), 4 * (k // 6)),
                    {"category": "room", "name": {"en": f"Room {k:03d} {'north' if k % 3 else 'south'}"},
                     "level_id": "L0" if k < 20 else "L1"})
            for k in range(30)]}, ensure_ascii=False)

        def archive(files, strategy=None, level=9, flags=0):
            # A ZIP archive as zipfile writes one; with a strategy, each
            # entry deflated by zlib so, and the archive laid out by hand.
            if strategy is None:
                written = io.BytesIO()
                method = zipfile.ZIP_STORED if level == 0 else zipfile.ZIP_DEFLATED
                with zipfile.ZipFile(written, "w", method, compresslevel=None if level == 0 else level) as made:
                    for name, text in files:
                        made.writestr(name, text)
                return written.getvalue()
            local, central = b"", b""
            for name, text in files:
                data = text.encode("utf-8")
                packer = zlib.compressobj(level, zlib.DEFLATED, -15, 9, strategy)
                packed = packer.compress(data) + packer.flush()
                fields = struct.pack("<HHHHHIIIHH", 20, flags, 8, 0, 0, zlib.crc32(data), len(packed), len(data),
                                     len(name), 0)
                central += struct.pack("<IH", 0x02014B50, 20) + fields + struct.pack("<HHHII", 0, 0, 0, 0,
                                                                                  len(local)) + name.encode()
                local += struct.pack("<I", 0x04034B50) + fields + name.encode() + packed
            return local + central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(files), len(files), len(central),
                                                 len(local), 0)

        venue = [("manifest.json", '{"version": "1.0.0", "language": "en"}'), ("level.geojson", levels),
                 ("unit.geojson", units)]
        with tempfile.TemporaryDirectory() as folder:
            for name, text in venue:
                with open(os.path.join(folder, name), "w", encoding="utf-8") as written:
                    written.write(text)
            plain = run("--floor", os.path.join(folder, "unit.geojson"), "--units", "m", "--level", "0",
                        "--format", "devices", "2")
            self.assertEqual(plain.returncode, 0, plain.stderr)
            path = os.path.join(folder, "venue.imdf")
            cases = [("zipfile, deflated", archive(venue)),
                     ("zipfile, stored", archive(venue, level=0)),
                     ("zipfile, fastest", archive(venue, level=1)),
                     ("in a folder, with macOS's attribute files",
                      archive([("venue/" + name, text) for name, text in venue] +
                              [("__MACOSX/venue/._unit.geojson", "\0\5\26\7"), ("venue/._unit.geojson", "x")]))]
            cases += [(f"zlib strategy {strategy}", archive(venue, strategy))
                      for strategy in [zlib.Z_FIXED, zlib.Z_HUFFMAN_ONLY, zlib.Z_RLE, zlib.Z_FILTERED]]
            for why, made in cases:
                with self.subTest(why):
                    with open(path, "wb") as written:
                        written.write(made)
                    several = run("--floor", path, "--units", "m", "2")
                    self.assertEqual((several.returncode, several.stdout), (2, ""))
                    self.assertEqual(several.stderr.splitlines()[-1],
                                     f'sensor-plan: the floor "{path}": its rooms lie on several levels: '
                                     '0 "G" (20 rooms), 1 "Этаж 2" (10 rooms); plan one with --level, or each with --level all')
                    ground = run("--floor", path, "--units", "m", "--level", "0", "--format", "devices", "2")
                    self.assertEqual(ground.returncode, 0, ground.stderr)
                    inside = "venue/" if "folder" in why else ""
                    self.assertEqual(ground.stderr.splitlines()[0],
                                     f'sensor-plan: note: levels are named by the archive\'s "{inside}level.geojson", '
                                     "by their ordinals")
                    self.assertEqual(ground.stdout, plain.stdout)
            # Archives that cannot be planned, refused with why.
            whole = archive(venue)
            at = whole.index(b"unit.geojson") + 200
            damaged = whole[:at] + bytes([whole[at] ^ 0x10]) + whole[at + 1:]
            stored = archive(venue, level=0)
            at = stored.index(b"Room 007")
            changed = stored[:at] + b"X" + stored[at + 1:]
            directory = whole.rindex(b"PK\1\2")
            # The unit file's entry claims one byte less than it holds.
            entry = whole.index(b"PK\1\2")
            while whole[entry + 46:entry + 46 + 12] != b"unit.geojson":
                entry = whole.index(b"PK\1\2", entry + 4)
            size = struct.unpack_from("<I", whole, entry + 24)[0]
            smaller = whole[:entry + 24] + struct.pack("<I", size - 1) + whole[entry + 28:]
            bzip2 = io.BytesIO()
            with zipfile.ZipFile(bzip2, "w", zipfile.ZIP_BZIP2) as made:
                made.writestr("unit.geojson", units)
            refusals = [
                ("no units", archive([("level.geojson", levels)]),
                 "it is a ZIP archive with no unit.geojson, where an IMDF archive holds its rooms: give an IMDF "
                 "archive, a GeoJSON file or a DXF drawing"),
                ("two venues", archive([("a/unit.geojson", units), ("b/unit.geojson", units)]),
                 'it is a ZIP archive of 2 venues ("a/unit.geojson", "b/unit.geojson"): unzip it and give one '
                 "venue's unit.geojson"),
                ("a byte changed in the deflated units", damaged, 'its "unit.geojson" cannot be read: '),
                ("a byte changed in the stored units", changed,
                 'its "unit.geojson" cannot be read: its bytes are not those the archive checks (it is damaged)'),
                ("cut short in its directory", whole[:directory + 10],
                 "the ZIP archive is cut short or damaged (its directory's end is not found)"),
                ("cut short in the units", whole[:whole.index(b"unit.geojson") + 300],
                 "the ZIP archive is cut short or damaged (its directory's end is not found)"),
                ("an entry claiming less than it holds", smaller,
                 'its "unit.geojson" cannot be read: it unpacks to more than it says'),
                ("encrypted", archive(venue, zlib.Z_DEFAULT_STRATEGY, flags=1),
                 'its "unit.geojson" cannot be read: it is encrypted'),
                ("compressed by bzip2", bzip2.getvalue(),
                 'its "unit.geojson" cannot be read: it is compressed by method 12, which is not read (only stored '
                 "and deflated entries are)"),
            ]
            for why, made, message in refusals:
                with self.subTest(why):
                    with open(path, "wb") as written:
                        written.write(made)
                    refused = run("--floor", path, "--units", "m", "--level", "0", "2")
                    self.assertEqual((refused.returncode, refused.stdout), (2, ""))
                    self.assertTrue(refused.stderr.startswith(f'sensor-plan: cannot read the floor "{path}": {message}'),
                                    refused.stderr)

    def test_the_plan_never_replaces_what_it_reads(self):
        floor = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
                            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [3, 0], [3, 1], [0, 0]]]}}]})
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "floor.json")
            with open(source, "w") as written:
                written.write(floor)
            schedule = os.path.join(folder, "rooms.csv")
            with open(schedule, "w") as written:
                written.write(SCHEDULE)
            os.symlink("floor.json", os.path.join(folder, "plan.json"))
            cases = [(["--floor", source, "--units", "m"], source, "floor"),
                     (["--floor", source, "--units", "m"], os.path.join(folder, "plan.json"), "floor"),
                     (["--floor", os.path.join(folder, ".", "floor.json"), "--units", "m"], source, "floor"),
                     (["--rooms", schedule], schedule, "schedule")]
            for arguments, output, kind in cases:
                with self.subTest(output=output):
                    result = run(*arguments, "-o", output, *(["2"] if kind == "floor" else []))
                    self.assertEqual((result.returncode, result.stdout), (2, ""))
                    self.assertIn(f' is the {kind} "', result.stderr)
                    self.assertIn(" itself, which the plan would replace: write the plan to another file",
                                  result.stderr)
            with open(source) as kept:
                self.assertEqual(kept.read(), floor)
            with open(schedule) as kept:
                self.assertEqual(kept.read(), SCHEDULE)
            self.assertEqual(sorted(os.listdir(folder)), ["floor.json", "plan.json", "rooms.csv"])

    def test_lower_bounds_are_proofs_and_say_when_a_plan_is_the_fewest(self):
        def regular(corners, radius):
            return [[radius * math.cos(0.3 + 2 * math.pi * i / corners), radius * math.sin(0.3 + 2 * math.pi * i / corners)]
                    for i in range(corners)]
        # Side by side: rooms over each other are refused.
        rooms = {"Octagon": regular(8, 0.999), "Triangle": [[10, 0], [13.3, 0], [11.65, 3.3 * math.sqrt(3) / 2]],
                 "Pentagon": [[x + 20, y] for x, y in regular(5, 2.3 / (2 * math.sin(math.pi / 5)))]}
        floor = json.dumps({"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": name}, "geometry": {"type": "Polygon", "coordinates": [ring + ring[:1]]}}
            for name, ring in rooms.items()]})
        result = run("--floor", "-", "--units", "m", "2", input=floor)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        planned = {room["name"]: room for room in json.loads(result.stdout)["rooms"]}
        # One sensor covers the octagon, and nothing needs fewer.
        self.assertEqual((planned["Octagon"]["sensorCount"], planned["Octagon"]["lowerBound"]), (1, 1))
        self.assertIs(planned["Octagon"]["provedFewest"], True)
        self.assertNotIn("lowerBoundWitness", planned["Octagon"])
        for name, bound in [("Triangle", 3), ("Pentagon", 5)]:
            with self.subTest(room=name):
                room = planned[name]
                self.assertEqual(room["lowerBound"], bound)
                witness = room["lowerBoundWitness"]
                self.assertEqual(len(witness), bound)
                for i, p in enumerate(witness):
                    self.assertTrue(on_floor(p, room), p)
                    self.assertTrue(all(math.dist(p, q) > 2 for q in witness[:i]))
                self.assertGreaterEqual(room["sensorCount"], bound)
                self.assertEqual("provedFewest" in room, room["sensorCount"] == bound)
        octagon = json.dumps({"type": "FeatureCollection", "features": [json.loads(floor)["features"][0]]})
        svg = run("--floor", "-", "--units", "m", "--format", "svg", "2", input=octagon).stdout
        self.assertIn(">The fewest possible: no layout covers the floor with fewer sensors</text>", svg)

    def test_hostile_names_are_safe_in_every_format(self):
        name = "A\u0001B\u001b]0;title\u0007 \ufffe x\U0001f600"
        floor = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": name},
                            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [3, 0], [3, 1], [0, 0]]]}}]})
        # SVG: what XML forbids shown as U+FFFD, the rest as it is.
        svg = run("--floor", "-", "--units", "m", "--format", "svg", "2", input=floor)
        self.assertEqual((svg.returncode, svg.stderr), (0, ""))
        names = [t.text for t in ElementTree.fromstring(svg.stdout).iter(SVG + "text") if t.get("class") == "name"]
        self.assertEqual(names, ["A\ufffdB\ufffd]0;title\ufffd \ufffd x\U0001f600 - 2"])
        # CSV: the name as it is in a file, its control characters escaped on a terminal.
        self.assertEqual(run("--floor", "-", "--units", "m", "--format", "csv", "2", input=floor).stdout.splitlines()[1]
                         .split(",")[0], name)
        with tempfile.TemporaryFile() as given:
            given.write(floor.encode())
            given.seek(0)
            shown, _ = on_terminal(self, ["--floor", "-", "--units", "m", "--format", "csv", "2"], given, "stdout")
        row = shown.splitlines()[1]
        self.assertTrue(row.startswith("A\\x01B\\x1b]0;title\\x07 \ufffe x\U0001f600,"), row)
        # DXF: \U+ takes four digits; beyond them a question mark, and a note.
        dxf = run("--floor", "-", "--units", "m", "--format", "dxf", "2", input=floor)
        self.assertEqual(dxf.returncode, 0)
        self.assertIn("holds characters beyond U+FFFF, which a DXF text cannot hold: they are written as ?\n",
                      dxf.stderr)
        self.assertIn(" x?\n", dxf.stdout)
        self.assertNotIn("\\U+1F600", dxf.stdout)

    def test_an_architects_drawing_with_its_layers(self):
        drawing = os.path.join(DRAWINGS, "architect_R2018.dxf")
        layers = ["--floor", drawing, "--layer", "A-AREA", "--columns-layer", "S-COLS", "--names-layer", "A-AREA-IDEN"]
        result = run(*layers, "--layout", "covering", "7.5m")
        self.assertEqual(result.returncode, 0, result.stderr)
        notes = result.stderr.splitlines()
        # The open polyline and the line on A-AREA, the desks and the corridor's hatch within rooms.
        self.assertEqual(len(notes), 4, notes)
        self.assertRegex(notes[0], r'^sensor-plan: note: the open polyline at handle [0-9A-F]+ on the layer "A-AREA" is '
                                   r"left out: its ends do not meet, and a room's outline is closed$")
        self.assertRegex(notes[1], r'^sensor-plan: note: a line on the layer "A-AREA" \(handle [0-9A-F]+\) is left out')
        plan = json.loads(result.stdout)
        self.assertEqual((plan["unit"], plan["range"]), ("mm", 7500))
        rooms = {room["name"]: room for room in plan["rooms"]}
        self.assertEqual(list(rooms), ["Open Office", "Meeting 1", "Corridor", "Cupboard"])
        self.assertEqual(rooms["Cupboard"]["within"], "Open Office")
        self.assertNotIn("within", rooms["Meeting 1"])
        # The cupboard is a hole of the office and a room of its own; the
        # columns are holes of the rooms they stand in.
        self.assertIn([[9000, 5500], [11000, 5500], [11000, 7000], [9000, 7000]], rooms["Open Office"]["columns"])
        self.assertEqual((len(rooms["Open Office"]["columns"]), len(rooms["Meeting 1"]["columns"])), (3, 1))
        for room in plan["rooms"]:
            with self.subTest(room=room["name"]):
                self.assertTrue(room["coverage"]["fullyCovered"])
                for sensor in room["sensors"]:
                    self.assertTrue(on_floor(sensor, room, 1e-6), sensor)
        # A bare RANGE is the drawing's millimetres: said, and the likely fix
        # given when the plan would need too many sensors.
        bare = run(*layers, "7.5")
        self.assertEqual((bare.returncode, bare.stdout), (2, ""))
        self.assertEqual(bare.stderr.splitlines()[4:], [
            "sensor-plan: note: RANGE 7.5 is taken in the drawing's unit, 7.5 mm",
            'sensor-plan: no plan for the room "Open Office" (handle 38): covering it needs more than the 100000 '
            "sensors --max-sensors allows; RANGE 7.5 is 7.5 mm in this drawing: for metres, write 7.5m"])
        clearance = run(*layers, "--layout", "covering", "--wall-clearance", "0.5", "7500")
        self.assertIn("sensor-plan: note: --wall-clearance 0.5 is taken in the drawing's unit, 0.5 mm\n",
                      clearance.stderr)


def sees(sensor, point, room, steps=400):
    """Whether the segment from the sensor to the point stays on the room's floor, tried at many points along it."""
    (sx, sy), (px, py) = sensor, point
    return all(on_floor((sx + (px - sx) * k / steps, sy + (py - sy) * k / steps), room, 1e-9) for k in range(steps + 1))


def without_repeats(room):
    """The room's rings without a corner that repeats the one before it (a closing corner included)."""
    def distinct(ring):
        return [p for i, p in enumerate(ring) if p != ring[i - 1]]
    return {"outline": distinct(room["outline"]), "columns": [distinct(ring) for ring in room["columns"]]}


class Sight(unittest.TestCase):
    """Walls and columns that block a sensor's view, with --blocked-by."""

    HAIRPIN = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Hairpin"},
        "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [20, 0], [20, 4.2], [0, 4.2], [0, 2.2], [18, 2.2],
                                                          [18, 2], [0, 2], [0, 0]]]}}]})

    # An L-shaped room as a map publishes it: seven decimals of a degree,
    # nodes on its straight walls a rounding off their line. Its first
    # layout left slivers by those nodes unseen, and was written with
    # status 0, "farthest": inf (which no JSON reader takes) and
    # "fullyCovered": false.
    MAP_ROOM = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Hall"},
        "geometry": {"type": "Polygon", "coordinates": [[
            [15.1381804, -33.8207701], [15.1381832, -33.8207877], [15.1381856, -33.820803],
            [15.1381869, -33.8208113], [15.138192, -33.8208433], [15.1382047, -33.8209236],
            [15.1382066, -33.820935], [15.1382192, -33.8209336], [15.1382272, -33.8209327],
            [15.1382333, -33.8209321], [15.1382611, -33.820929], [15.1382589, -33.8209147],
            [15.1382545, -33.8208869], [15.138249, -33.8208527], [15.1382483, -33.8208484],
            [15.1382369, -33.8207761], [15.138235, -33.820764], [15.1382224, -33.8207654],
            [15.1382059, -33.8207673], [15.1381983, -33.8207681], [15.1381974, -33.8207682],
            [15.138197, -33.8207683], [15.1381947, -33.8207685], [15.1381836, -33.8207697],
            [15.1381804, -33.8207701]]]}}]})

    def test_a_map_room_is_written_only_as_its_certificate_shows_it(self):
        result = run("--floor", "-", "--format", "json", "2m", input=self.MAP_ROOM)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        room = json.loads(result.stdout)["rooms"][0]
        self.assertTrue(room["coverage"]["fullyCovered"])
        self.assertLessEqual(room["coverage"]["farthest"], 1.0)
        # Mended where the slivers were: a layout given up for them makes
        # way for one of many more.
        self.assertLessEqual(room["sensorCount"], 46)
        svg = run("--floor", "-", "--format", "svg", "2m", input=self.MAP_ROOM)
        self.assertEqual((svg.returncode, svg.stderr), (0, ""))
        self.assertIn(">All covered: no point of the floor is farther than ", svg.stdout)
        self.assertNotIn("inf", svg.stdout)

    def test_a_hairpin_is_seen_from_both_legs(self):
        # Two legs 2 m wide and 20 m long split by a wall 0.2 m thick: in
        # straight lines, sensors on the wall between cover both legs.
        straight = json.loads(run("--floor", "-", "--units", "m", "--blocked-by", "none", "7.5", input=self.HAIRPIN).stdout)
        self.assertNotIn("blockedBy", straight)
        # Walls and columns block by default.
        self.assertEqual(json.loads(run("--floor", "-", "--units", "m", "7.5", input=self.HAIRPIN).stdout)["blockedBy"],
                         ["walls", "columns"])
        self.assertTrue(all(2 <= y <= 2.2 for _, y in straight["rooms"][0]["sensors"]))
        for kept in ([], ["--wall-clearance", "0.5"]):
            with self.subTest(kept=kept):
                result = run("--floor", "-", "--units", "m", "--blocked-by", "walls", *kept, "7.5", input=self.HAIRPIN)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                plan = json.loads(result.stdout)
                self.assertEqual(plan["blockedBy"], ["walls"])
                room = plan["rooms"][0] | without_repeats(plan["rooms"][0])
                self.assertTrue(room["coverage"]["fullyCovered"])
                self.assertLessEqual(room["coverage"]["farthest"], 3.75)
                sensors = room["sensors"]
                self.assertTrue(any(y < 2 for _, y in sensors) and any(y > 2.2 for _, y in sensors), sensors)
                # Every point of a lattice over the floor is seen from a
                # sensor within reach.
                for x in [0.25 * i for i in range(81)]:
                    for y in [0.2 * j for j in range(22)]:
                        if not on_floor((x, y), room, 1e-9):
                            continue
                        self.assertTrue(any(math.dist(s, (x, y)) <= 3.75 and sees(s, (x, y), room) for s in sensors),
                                        (x, y))
        svg = run("--floor", "-", "--units", "m", "--blocked-by", "walls", "--format", "svg", "7.5",
                  input=self.HAIRPIN).stdout
        self.assertIn(">Walls block sensors, columns do not</text>", svg)
        self.assertNotIn("Walls do not block", svg)
        # Each sensor's reach is drawn as what it sees: a path within reach
        # of it, cut short where the wall between the legs hides the floor.
        import xml.etree.ElementTree as ElementTree
        tree = ElementTree.fromstring(svg)
        ns = "{http://www.w3.org/2000/svg}"
        sensors = [(float(c.get("cx")), float(c.get("cy"))) for c in tree.iter(ns + "circle") if c.get("class") == "sensor"]
        reaches = [c for c in tree.iter(ns + "path") if c.get("class") == "reach"]
        self.assertEqual(len(reaches), len(sensors))
        self.assertFalse([c for c in tree.iter(ns + "circle") if c.get("class") == "reach"])
        cut = 0
        for (sx, sy), path in zip(sensors, reaches):
            numbers = [float(v) for v in re.findall(r"-?[0-9.]+(?:e-?[0-9]+)?", path.get("d"))]
            corners = list(zip(numbers[0::2], numbers[1::2]))
            self.assertTrue(all(math.dist(c, (sx, sy)) <= 3.75 + 1e-9 for c in corners))
            cut += any(0.01 < math.dist(c, (sx, sy)) < 3.7 for c in corners)
        self.assertGreater(cut, 0)
        dxf = run("--floor", "-", "--units", "m", "--blocked-by", "walls", "--format", "dxf", "7.5",
                  input=self.HAIRPIN).stdout
        self.assertEqual(len(re.findall(r"\n *0\r?\nPOLYLINE\r?\n *8\r?\ncoverage\r?\n", dxf)), len(sensors))
        self.assertNotIn("CIRCLE\n  8\ncoverage", dxf.replace("\r", ""))

    def test_columns_block_unless_told_not_to(self):
        hall = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Hall"},
            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [16, 0], [16, 6], [0, 6], [0, 0]],
                                                             [[7, 2], [9, 2], [9, 4], [7, 4], [7, 2]]]}}]})
        counts = {}
        for rule, named in (("none", None), ("walls", ["walls"]), ("walls,columns", ["walls", "columns"])):
            result = run("--floor", "-", "--units", "m", "--blocked-by", rule, "12", input=hall)
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            plan = json.loads(result.stdout)
            self.assertEqual(plan.get("blockedBy"), named)
            room = plan["rooms"][0] | without_repeats(plan["rooms"][0])
            self.assertTrue(room["coverage"]["fullyCovered"])
            counts[rule] = room["sensorCount"]
            if rule == "walls,columns":
                for x in [0.5 * i for i in range(33)]:
                    for y in [0.5 * j for j in range(13)]:
                        if on_floor((x, y), room, 1e-9):
                            self.assertTrue(any(math.dist(s, (x, y)) <= 6 and sees(s, (x, y), room)
                                                for s in room["sensors"]), (x, y))
        # The room is convex: only a column that blocks costs a sensor.
        self.assertEqual(counts["walls"], counts["none"])
        self.assertGreater(counts["walls,columns"], counts["walls"])

    def test_a_schedules_outline_rooms_are_seen_too(self):
        schedule = "name,range,outline\nHairpin,7.5,0 0; 20 0; 20 4.2; 0 4.2; 0 2.2; 18 2.2; 18 2; 0 2\n"
        result = run("--rooms", "-", "--layout", "fewest", input=schedule)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        document = json.loads(result.stdout)
        self.assertEqual(document["blockedBy"], ["walls", "columns"])
        # At the schedule's effort 0, sensors are added where the floor is
        # unseen (to the lower leg, from the upper leg's wall) and not thinned.
        sensors = document["rooms"][0]["sensors"]
        self.assertTrue(any(y <= 2 for _, y in sensors) and any(y >= 2.2 for _, y in sensors), sensors)
        self.assertTrue(document["rooms"][0]["coverage"]["fullyCovered"])
        straight = json.loads(run("--rooms", "-", "--layout", "fewest", "--blocked-by", "none", input=schedule).stdout)
        self.assertNotIn("blockedBy", straight)
        self.assertLess(straight["rooms"][0]["sensorCount"], len(sensors))

    def test_refusals(self):
        result = run("--blocked-by", "walls", "3", "4", "5")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertTrue(result.stderr.startswith(
            "sensor-plan: --blocked-by says what hides a room of any outline from its sensors: it needs --floor or "
            "--rooms\n"))
        result = run("--floor", "-", "--units", "m", "--blocked-by", "doors", "7.5", input=self.HAIRPIN)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--blocked-by", result.stderr)



class FloorClearance(unittest.TestCase):
    """Sensors kept from every wall and column, or a refusal naming the point left out."""

    def test_half_a_width_is_the_most_and_is_allowed(self):
        def room(length, breadth):
            return json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "C"},
                "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [length, 0], [length, breadth], [0, breadth],
                                                                 [0, 0]]]}}]})
        cases = [
            # A corridor 1.8 wide, and a room 10 x 8 that one sensor covers.
            (room(18, 1.8), "7.5", "0.9", 3),
            (room(10, 8), "20", "4", 1),
            # 1.2 as a 32-bit float is a rounding above the corridor's half
            # width in the drawing's doubles, where 0.9 is one below.
            (room(30, 2.4), "4", "1.2", 10),
        ]
        for floor, reach, clearance, count in cases:
            with self.subTest(clearance=clearance):
                result = run("--floor", "-", "--units", "m", "--wall-clearance", clearance, reach, input=floor)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                plan = json.loads(result.stdout)["rooms"][0]
                self.assertEqual(plan["sensorCount"], count)
                self.assertTrue(plan["coverage"]["fullyCovered"])
                for x, y in plan["sensors"]:
                    # Within a part in a million of the clearance.
                    self.assertAlmostEqual(y, float(clearance), delta=float(clearance) * 1e-6)
        # Beyond it, the message gives the most the room allows, and no
        # larger RANGE is offered, as none would help.
        result = run("--floor", "-", "--units", "m", "--wall-clearance", "0.95", "7.5", input=room(18, 1.8))
        self.assertEqual((result.returncode, result.stdout), (1, ""))
        self.assertEqual(result.stderr, 'sensor-plan: no layout covers the room "C" (feature 1) with sensors 0.95 m from '
                                        "every wall and column: no spot of the room is that far from them, the farthest "
                                        "being 0.9 m; a --wall-clearance of at most 0.9 m is needed (a larger RANGE "
                                        "cannot help)\n")

    def test_a_wall_clearance_keeps_sensors_from_every_wall(self):
        drawing = os.path.join(DRAWINGS, "floor_R2018.dxf")
        result = run("--floor", drawing, "--layer", "Rooms", "--wall-clearance", "300mm", "2")
        self.assertEqual((result.returncode, result.stderr), (0, FURNITURE_NOTE))
        plan = json.loads(result.stdout)
        self.assertEqual((plan["unit"], plan["wallClearance"]), ("m", 0.3))
        for room in plan["rooms"]:
            with self.subTest(room=room["name"]):
                self.assertTrue(room["coverage"]["fullyCovered"])
                for sensor in room["sensors"]:
                    self.assertTrue(on_floor(sensor, room, 0.0), sensor)
                    for ring in [room["outline"]] + room["columns"]:
                        self.assertFalse(near_edge(sensor, ring, 0.3 * (1 - 1e-12)), sensor)
        svg = run("--floor", drawing, "--layer", "Rooms", "--wall-clearance", "0.3", "--format", "svg", "2").stdout
        self.assertIn(">Sensors at least 0.3 m from every wall and column</text>", svg)

    def test_arcs_are_walls_for_standing_and_for_clearance(self):
        # The bowed wall of the unnamed room: bulge 0.3 over the chord from
        # (20, 4) to (26, 4), bowing up; the hall's round column, radius 0.5
        # at (9.5, 13). Measured to the real arc and circle, not to the
        # straight walls the plan lays beyond them.
        angle = 4 * math.atan(0.3)
        radius = 3 / math.sin(angle / 2)
        centre = (23, 4 - radius * math.cos(angle / 2))

        def from_bowed_wall(x, y):
            """Distance inside the room from the arc (negative beyond it)."""
            if y <= 4 and abs(x - 23) <= 3:
                return math.hypot(x - 20, y - 4) if x < 20 else radius - math.hypot(x - centre[0], y - centre[1])
            return radius - math.hypot(x - centre[0], y - centre[1])

        drawing = os.path.join(DRAWINGS, "floor_R2018.dxf")
        # Reaches at which sensors stand at the curves, on them or at the
        # clearance.
        for clearance, layout, reach in (("0", "covering", "1.5"), ("0.3", "fewest", "2")):
            with self.subTest(clearance=clearance):
                kept = ["--wall-clearance", clearance] if clearance != "0" else []
                result = run("--floor", drawing, "--layer", "Rooms", "--layout", layout, *kept, reach)
                self.assertEqual((result.returncode, result.stderr), (0, FURNITURE_NOTE))
                rooms = {room["name"]: room for room in json.loads(result.stdout)["rooms"]}
                least = float(clearance) * (1 - 1e-12) - 1e-12
                nearest_arc = min(from_bowed_wall(x, y) for x, y in rooms["room 3"]["sensors"])
                self.assertGreaterEqual(nearest_arc, least)
                self.assertLess(nearest_arc, least + 0.01)
                nearest_column = min(math.hypot(x - 9.5, y - 13) - 0.5 for x, y in rooms["Hall East"]["sensors"])
                self.assertGreaterEqual(nearest_column, least)

    def test_a_clearance_no_layout_can_keep_is_refused_with_the_point_it_leaves_out(self):
        # A corner is √2 times the clearance from the nearest spot clear of
        # both its walls: beyond reach 1 from a clearance of 0.7072.
        store = {"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": "Store"},
             "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]]]}}]}
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "plan.json")
            result = run("--floor", "-", "--units", "m", "--wall-clearance", "0.7072", "-o", output, "2", input=json.dumps(store))
            self.assertEqual((result.returncode, result.stdout), (1, ""))
            self.assertEqual(result.stderr,
                             'sensor-plan: no layout covers the room "Store" (feature 1) with sensors 0.7072 m from every '
                             "wall and column: no spot that far from them is within 1 m (half of RANGE) of the point "
                             "(0, 0); a smaller --wall-clearance or a larger RANGE is needed\n")
            self.assertEqual(os.listdir(folder), [])
            kept = run("--floor", "-", "--units", "m", "--wall-clearance", "0.7071", "-o", output, "2", input=json.dumps(store))
            self.assertEqual((kept.returncode, kept.stderr), (0, ""))
            with open(output) as written:
                self.assertTrue(json.load(written)["rooms"][0]["coverage"]["fullyCovered"])


ARCHITECT = ["7.5m", "--floor", os.path.join(DRAWINGS, "architect_R2018.dxf"), "--layer", "A-AREA",
             "--columns-layer", "S-COLS", "--names-layer", "A-AREA-IDEN"]


def findings(stderr):
    """The check's own lines: what the drawing's notes say is the floor's."""
    return [line for line in stderr.splitlines()
            if not re.match(r"sensor-plan: note: (the layer|the open polyline|a line) ", line)]


def inside(point, ring):
    x, y = point
    crossings = 0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            crossings += 1
    return crossings % 2 == 1


class Check(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def plan(self, *arguments):
        result = run(*ARCHITECT, *arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_a_plan_moved_by_hand_shows_its_gap_and_moved_back_passes(self):
        planned = self.plan("--format", "csv")
        with open(self.path("plan.csv"), "w") as out:
            out.write(planned)
        passed = run(*ARCHITECT, "--check", self.path("plan.csv"), "--format", "json")
        self.assertEqual(passed.returncode, 0, passed.stderr)
        self.assertEqual(findings(passed.stderr), ["sensor-plan: note: checked 14 sensors on 4 rooms: every room is covered"])
        # One sensor moved 2 m (2000 mm) up the open office.
        rows = list(csv.reader(io.StringIO(planned)))
        self.assertEqual(rows[2][:2], ["Open Office", "8504.588867"])
        rows[2][2] = str(float(rows[2][2]) + 2000)
        moved = io.StringIO()
        csv.writer(moved, lineterminator="\n").writerows(rows)
        with open(self.path("moved.csv"), "w") as out:
            out.write(moved.getvalue())
        failed = run(*ARCHITECT, "--check", self.path("moved.csv"), "--format", "json")
        self.assertEqual(failed.returncode, 1)
        self.assertEqual(findings(failed.stderr), [
            "sensor-plan: the room \"Open Office\" (handle 38) is not covered: the point (12000, 0) lies 4767 mm "
            "from the nearest sensor that sees it, beyond the reach of 3750 mm; 2 regions of 1.701 m\u00b2 left out "
            "(6 sensors; a plan lays 6, no layout covers it with fewer than 4)",
            "sensor-plan: note: checked 14 sensors on 4 rooms: 1 room is not covered"])
        plan = json.loads(failed.stdout)
        self.assertEqual(plan["layout"], "checked")
        office = plan["rooms"][0]
        self.assertEqual(office["name"], "Open Office")
        self.assertFalse(office["coverage"]["fullyCovered"])
        self.assertEqual(office["labels"][1], "S-002")
        self.assertEqual(office["sensors"][1], [8504.588867, 3242.073364])
        gaps = office["check"]["uncovered"]
        self.assertEqual(len(gaps), 2)
        # Out of reach of every sensor, and inside a gap: the room's corner
        # below the moved sensor, and a point near it.
        for point in ([11990, 10], [10600, 10]):
            self.assertTrue(any(inside(point, gap["outline"]) for gap in gaps), point)
            self.assertTrue(all(math.dist(point, sensor) > 3750 for sensor in office["sensors"]))
        self.assertFalse(any(inside([8504, 1242], gap["outline"]) for gap in gaps))
        self.assertTrue(all(room["coverage"]["fullyCovered"] for room in plan["rooms"][1:]))
        svg = run(*ARCHITECT, "--check", self.path("moved.csv"), "--format", "svg")
        self.assertEqual(svg.returncode, 1)
        hatched = ElementTree.fromstring(svg.stdout).findall(f".//{SVG}path[@class='uncovered']")
        self.assertEqual(len(hatched), 2)
        self.assertIn("Hatched: the floor no sensor covers", svg.stdout)
        # Moved back, it passes, and checks as the plan itself did.
        rows[2][2] = "1242.073364"
        back = io.StringIO()
        csv.writer(back, lineterminator="\n").writerows(rows)
        with open(self.path("moved.csv"), "w") as out:
            out.write(back.getvalue())
        again = run(*ARCHITECT, "--check", self.path("moved.csv"), "--format", "json")
        self.assertEqual(again.returncode, 0)
        self.assertEqual(again.stdout, passed.stdout)

    def test_each_format_a_plan_is_written_in_checks_as_the_same_layout(self):
        # At 15 m a sensor of the meeting room stands on the corner it
        # shares with the office: it stays the meeting room's, as its row says.
        for range_ in ("7.5m", "15m"):
            arguments = [range_, *ARCHITECT[1:]]
            planned = run(*arguments, "--format", "csv").stdout
            if range_ == "15m":
                self.assertIn("Meeting 1,12000,0,", planned)
            for format in ("csv", "devices", "json", "dxf"):
                with self.subTest(range=range_, format=format):
                    with open(self.path("plan." + format), "w") as out:
                        out.write(run(*arguments, "--format", format).stdout)
                    checked = run(*arguments, "--check", self.path("plan." + format), "--format", "csv")
                    self.assertEqual(checked.returncode, 0, checked.stderr)
                    self.assertEqual(checked.stdout, planned)
            # sensor-plan's DXF draws each sensor as a point and a block on
            # its layer: read by the layer, each is one sensor.
            layered = run(*arguments, "--check", self.path("plan.dxf"), "--sensors-layer", "sensors", "--format", "csv")
            self.assertEqual(layered.returncode, 0, layered.stderr)
            self.assertEqual(layered.stdout, planned)
            count = len(planned.splitlines()) - 1
            self.assertIn(f"sensor-plan: note: the layout \"{self.path('plan.dxf')}\": {count} sensors are drawn again "
                          "where another stands, and taken once\n", layered.stderr)

    def test_a_layout_drawn_in_cad_checks_as_drawn(self):
        # Circles (one mirrored), a point and a block on a layer, drawn by
        # ezdxf over the architect's floor: every one where it was drawn.
        drawn = os.path.join(DRAWINGS, "detectors_R2018.dxf")
        result = run(*ARCHITECT, "--check", drawn, "--sensors-layer", "e-fire-detc", "--format", "csv")
        self.assertEqual(result.returncode, 1)
        rows = list(csv.reader(io.StringIO(result.stdout)))[1:]
        rooms = ["Open Office"] * 6 + ["Meeting 1"] * 4 + ["Corridor"] * 3 + ["Cupboard"]
        places = [(2000, 2000), (6000, 2000), (10000, 2000), (2000, 6000), (6000, 6000), (10500, 7500),
                  (15000, 2000), (15000, 6000), (12500, 4000), (17500, 4000),
                  (3000, 8900), (9000, 8900), (15000, 8900), (10000, 6250)]
        self.assertEqual([(room, float(x), float(y)) for room, x, y, _ in rows],
                         [(room, x, y) for room, (x, y) in zip(rooms, places)])
        # The cupboard hides a corner of the office from every sensor.
        self.assertEqual(findings(result.stderr)[0][:63], "sensor-plan: the room \"Open Office\" (handle 38) is not covered:")
        self.assertIn("is seen by no sensor; 1 region of 1.0793 m\u00b2 left out", result.stderr)
        without = run(*ARCHITECT, "--check", drawn, "--format", "csv")
        self.assertEqual(without.returncode, 2)
        self.assertEqual(without.stderr, f"sensor-plan: the layout \"{drawn}\" is not read: it holds no INSERT of the "
                         "block \"SENSOR\": name the layer its sensors are drawn on with --sensors-layer\n")

    def test_sensors_where_they_may_not_stand_are_each_named(self):
        rows = "room,x,y,label\nOpen Office,20000,3000,A\nOpen Office,4000,4000,B\nMeeting 1,2000,2000,C\n" \
               "Open Office,600,4000,D\n"
        planned = self.plan("--format", "csv", "--wall-clearance", "500mm")
        with open(self.path("layout.csv"), "w") as out:
            out.write(rows + planned.split("\n", 1)[1])
        result = run(*ARCHITECT, "--wall-clearance", "0.7m", "--check", self.path("layout.csv"), "-o",
                     self.path("checked.json"))
        self.assertEqual(result.returncode, 1)
        lines = findings(result.stderr)
        self.assertEqual(lines[:4], [
            "sensor-plan: the sensor \"A\" at (20000, 3000) (line 2) stands on no room's floor",
            "sensor-plan: the sensor \"B\" at (4000, 4000) (line 3) stands in a column of the room \"Open Office\" "
            "(handle 38)",
            "sensor-plan: the sensor \"C\" at (2000, 2000) (line 4) stands in the room \"Open Office\" (handle 38), "
            "not in \"Meeting 1\" as the layout says",
            "sensor-plan: the sensor \"D\" at (600, 4000) (line 5) stands 600 mm from a wall or column of the room "
            "\"Open Office\" (handle 38), nearer than the --wall-clearance of 700 mm"])
        # The plan's own sensors keep 500 mm, short of 700 mm: some are named.
        self.assertTrue(all("nearer than the --wall-clearance of 700 mm" in line for line in lines[4:-2]))
        self.assertEqual(lines[-2], "sensor-plan: note: the room \"Open Office\" (handle 38) is covered by 8 sensors; "
                         "a plan lays 6, no layout covers it with fewer than 4; it stays covered without any one of "
                         "C and D")
        self.assertRegex(lines[-1], r"^sensor-plan: note: checked \d+ sensors on 4 rooms: \d+ sensors stand where they "
                         r"may not$")
        with open(self.path("checked.json")) as written:
            office = json.load(written)["rooms"][0]
        faults = {fault["label"]: fault["fault"] for fault in office["check"]["faults"]}
        self.assertEqual(faults["C"], "stands in the room \"Open Office\" (handle 38), not in \"Meeting 1\" as the "
                         "layout says")
        self.assertNotIn("A", office["labels"])  # on no room's floor: in no room's layout
        self.assertIn("C", office["check"]["needless"])

    def test_kept_sensors_stay_and_the_fewest_are_added_round_them(self):
        planned = list(csv.reader(io.StringIO(self.plan("--format", "csv"))))
        half = [planned[0]] + planned[1::2]
        with open(self.path("half.csv"), "w") as out:
            csv.writer(out, lineterminator="\n").writerows(half)
        kept = run(*ARCHITECT, "--keep", self.path("half.csv"), "--format", "csv")
        self.assertEqual(kept.returncode, 0, kept.stderr)
        rows = list(csv.reader(io.StringIO(kept.stdout)))[1:]
        self.assertLessEqual(len(rows), len(planned) - 1 + 2)
        for row in half[1:]:
            self.assertIn(row, rows)  # each where it stood, with its label
        # Each room's kept sensors first, the added numbered on from S-013.
        added = [row[3] for row in rows if row not in half]
        self.assertEqual(added, [f"S-{n:03}" for n in range(14, 14 + len(added))])
        self.assertEqual(findings(kept.stderr),
                         [f"sensor-plan: note: kept 7 sensors and added {len(added)} sensors on 4 rooms"])
        with open(self.path("kept.csv"), "w") as out:
            out.write(kept.stdout)
        checked = run(*ARCHITECT, "--check", self.path("kept.csv"), "--format", "csv")
        self.assertEqual(checked.returncode, 0, checked.stderr)
        # A kept sensor the room could do without stays all the same.
        with open(self.path("more.csv"), "w") as out:
            csv.writer(out, lineterminator="\n").writerows(planned + [["Open Office", "6000", "4000", "X"]])
        more = run(*ARCHITECT, "--keep", self.path("more.csv"), "--format", "csv")
        self.assertEqual(more.returncode, 0, more.stderr)
        self.assertEqual(list(csv.reader(io.StringIO(more.stdout)))[1:8], planned[1:7] + [["Open Office", "6000", "4000", "X"]])
        self.assertEqual(findings(more.stderr), ["sensor-plan: note: kept 15 sensors and added 0 sensors on 4 rooms"])
        # Detectors drawn in CAD that leave a corner unseen: one is added.
        drawn = os.path.join(DRAWINGS, "detectors_R2018.dxf")
        completed = run(*ARCHITECT, "--keep", drawn, "--sensors-layer", "E-FIRE-DETC", "--format", "json")
        self.assertEqual(completed.returncode, 0, completed.stderr)
        office = json.loads(completed.stdout)["rooms"][0]
        self.assertEqual((office["keptSensors"], office["sensorCount"]), (6, 7))
        self.assertTrue(office["coverage"]["fullyCovered"])
        self.assertEqual(office["sensors"][:2], [[2000, 2000], [6000, 2000]])

    def test_sensors_a_plan_places_keep_from_things_to_avoid(self):
        planned = list(csv.reader(io.StringIO(self.plan("--format", "csv"))))[1:]
        # Lights where the plan put its first three sensors, and detectors
        # drawn in CAD, taken as things to avoid by their layer.
        lights = [(float(row[1]), float(row[2])) for row in planned[:3]]
        with open(self.path("lights.csv"), "w") as out:
            out.write("x,y\n" + "".join(f"{x!r},{y!r}\n" for x, y in lights))
        drawn = os.path.join(DRAWINGS, "detectors_R2018.dxf")
        for given, things, distance in ([["--avoid", self.path("lights.csv")], lights, 500],
                                        [["--avoid", drawn, "--avoid-layer", "E-FIRE-DETC"], None, 300]):
            with self.subTest(given=given[1]):
                result = run(*ARCHITECT, *given, "--avoid-distance", f"{distance / 1000}m", "--format", "csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                count = len(things) if things else 14
                shown = given[1] if things else drawn
                self.assertIn(f"sensor-plan: note: sensors are kept {distance / 1000:g} m from {count} things to "
                              f"avoid \"{shown}\"\n", result.stderr)
                places = [(float(row[1]), float(row[2])) for row in list(csv.reader(io.StringIO(result.stdout)))[1:]]
                if things is None:
                    things = [(x, y) for x, y in [(2000, 2000), (6000, 2000), (10000, 2000), (2000, 6000),
                                                  (6000, 6000), (10500, 7500), (15000, 2000), (15000, 6000),
                                                  (12500, 4000), (17500, 4000), (3000, 8900), (9000, 8900),
                                                  (15000, 8900), (10000, 6250)]]
                self.assertGreaterEqual(min(math.dist(p, t) for p in places for t in things), distance)
                with open(self.path("avoiding.csv"), "w") as out:
                    out.write(result.stdout)
                checked = run(*ARCHITECT, "--check", self.path("avoiding.csv"))
                self.assertEqual(checked.returncode, 0, checked.stderr)
        refused = run(*ARCHITECT, "--avoid", drawn, "--avoid-distance", "0.3m")
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(refused.stderr.splitlines()[-2], f"sensor-plan: the things to avoid \"{drawn}\" are a DXF "
                         "drawing: name the layer they are drawn on with --avoid-layer")

    def test_a_rectangles_layout_is_checked_as_a_room_of_its_own(self):
        planned = run("--format", "csv", "--layout", "fewest", "3", "10", "6")
        with open(self.path("room.csv"), "w") as out:
            out.write(planned.stdout)
        passed = run("--check", self.path("room.csv"), "--format", "csv", "3", "10", "6")
        self.assertEqual(passed.returncode, 0, passed.stderr)
        rows = list(csv.reader(io.StringIO(passed.stdout)))
        self.assertEqual(rows[0], ["room", "x", "y", "label"])
        self.assertEqual([row[1:3] for row in rows[1:]], list(csv.reader(io.StringIO(planned.stdout)))[1:])
        self.assertEqual(passed.stderr, "sensor-plan: note: checked 13 sensors on 1 room: every room is covered\n")
        # One sensor in a corner of a 10 x 6 room: the far corner is named.
        failed = run("--check", "-", "--format", "json", "3", "10", "6", input="x,y\n1,1\n")
        self.assertEqual(failed.returncode, 1)
        self.assertEqual(failed.stderr,
                         "sensor-plan: the room \"room\" (the rectangle) is not covered: the point (10, 6) lies 10.3 "
                         "from the nearest sensor, beyond the reach of 1.5; 1 region of 54.473 square units left out "
                         "(1 sensor; a plan lays 13, no layout covers it with fewer than 11)\n"
                         "sensor-plan: note: checked 1 sensor on 1 room: 1 room is not covered\n")
        gap = json.loads(failed.stdout)["rooms"][0]["check"]["uncovered"][0]["outline"]
        self.assertTrue(all(0 <= x <= 10 and 0 <= y <= 6 for x, y in gap))

    def test_a_floor_in_longitude_and_latitude_is_checked_so(self):
        hall = json.dumps({"type": "FeatureCollection", "features": [{
            "type": "Feature", "properties": {"name": "Hall"}, "geometry": {"type": "Polygon", "coordinates": [[
                [13.4, 52.5], [13.4003, 52.5], [13.4003, 52.5002], [13.4, 52.5002], [13.4, 52.5]]]}}]})
        with open(self.path("hall.geojson"), "w") as out:
            out.write(hall)
        floor = ["7.5m", "--floor", self.path("hall.geojson")]
        for output_format in ("csv", "devices", "json"):
            with self.subTest(format=output_format):
                with open(self.path("plan." + output_format), "w") as out:
                    out.write(run(*floor, "--format", output_format).stdout)
                checked = run(*floor, "--check", self.path("plan." + output_format), "--format", "csv")
                self.assertEqual(checked.returncode, 0, checked.stderr)
        rows = list(csv.reader(open(self.path("plan.csv"))))
        self.assertEqual(rows[0], ["room", "longitude", "latitude", "label"])
        rows[1][1] = repr(float(rows[1][1]) + 0.00003)  # about 2 m east
        with open(self.path("moved.csv"), "w") as out:
            csv.writer(out, lineterminator="\n").writerows(rows)
        moved = run(*floor, "--check", self.path("moved.csv"), "--format", "json")
        self.assertEqual(moved.returncode, 1)
        gaps = json.loads(moved.stdout)["rooms"][0]["check"]["uncovered"]
        self.assertTrue(gaps)
        for gap in gaps:
            for longitude, latitude in gap["outline"]:
                self.assertAlmostEqual(longitude, 13.40015, delta=0.0002)
                self.assertAlmostEqual(latitude, 52.5001, delta=0.00011)

    def test_a_check_that_cannot_be_made_is_refused_and_writes_nothing(self):
        with open(self.path("rooms.csv"), "w") as out:
            out.write("name,range,length,breadth\nA,7.5,10,6\n")
        target = self.path("out.svg")
        for arguments, message in [
            (["--rooms", self.path("rooms.csv"), "--check", self.path("rooms.csv")],
             "--check checks a layout on a --floor or a room: a schedule's rooms have none"),
            ([*ARCHITECT, "--check", self.path("rooms.csv"), "--layout", "fewest"],
             "--check takes the layout in its file as it is: give no --layout"),
            ([*ARCHITECT, "--check", self.path("rooms.csv"), "--keep", self.path("rooms.csv")],
             "--check checks a layout and --keep plans round one: give one of them"),
            (["7.5", "10", "6", "--keep", self.path("rooms.csv")],
             "--keep plans a --floor round the sensors kept: it needs --floor"),
            ([*ARCHITECT, "--avoid", self.path("rooms.csv")],
             "--avoid and --avoid-distance go together: the things to keep sensors from, and how far"),
            ([*ARCHITECT, "--sensors-layer", "E-FIRE"],
             "--sensors-layer names the layer a --check or --keep DXF draws its sensors on: it needs one of them"),
            ([*ARCHITECT[:1], "--floor", "-", "--check", "-"],
             "--floor and --check cannot both read standard input: give one of them a file"),
        ]:
            with self.subTest(arguments=arguments):
                result = run(*arguments, "-o", target)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.splitlines()[0], "sensor-plan: " + message)
                self.assertFalse(os.path.exists(target))
        result = run(*ARCHITECT, "--check", self.path("rooms.csv"), "-o", target)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.splitlines()[-1],
                         f"sensor-plan: the layout \"{self.path('rooms.csv')}\" is not read: its header (line 1) names "
                         "no x and y columns (nor longitude and latitude): a layout's CSV is x,y, or room,x,y,label as "
                         "sensor-plan writes it")
        result = run(*ARCHITECT, "--check", self.path("missing.csv"), "-o", target)
        self.assertEqual(result.returncode, 2)
        self.assertIn("missing.csv", result.stderr)
        self.assertFalse(os.path.exists(target))


class Schedule(unittest.TestCase):
    def schedule(self, text, *arguments):
        return run("--rooms", "-", *arguments, input=text)

    def test_each_room_and_the_total(self):
        result = self.schedule(SCHEDULE)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout, SCHEDULE_CSV)
        # As a spreadsheet saves it: a byte order mark, CR LF, a header in capitals.
        spreadsheet = "\ufeff" + SCHEDULE.replace("name,range", "Name,Range").replace("\n", "\r\n")
        result = subprocess.run([*RUNNER, PROGRAM, "--rooms", "-"], input=spreadsheet.encode("utf-8"),
                                capture_output=True, timeout=120)
        self.assertEqual(result.stdout.decode(), SCHEDULE_CSV)

    def test_columns_as_a_spreadsheet_saves_them(self):
        # Found by name in another order, a room number and an area passed
        # over, and the trailing empty column a last comma makes.
        rows = list(csv.reader(io.StringIO(SCHEDULE)))
        header, rooms = rows[0], [row for row in rows[1:] if row]
        order = ["No.", "breadth", "Name", "Area m2", "Length", "range", ""]
        saved = io.StringIO()
        writer = csv.writer(saved, lineterminator="\r\n")
        writer.writerow(order)
        for number, room in enumerate(rooms, 1):
            given = dict(zip(header, room))
            writer.writerow([str(number) if column == "No." else "99" if column == "Area m2" else
                             given.get(column.lower(), "") for column in order])
        result = self.schedule(saved.getvalue())
        self.assertEqual(result.stdout, SCHEDULE_CSV)
        self.assertEqual(result.stderr, 'sensor-plan: note: schedule on standard input: the columns "No." and '
                                        '"Area m2" of the header are not read\n')
        self.assertEqual(result.returncode, 0)
        # Outlines alone, with no length or breadth columns.
        outlined = self.schedule("outline,name,range\n0 0; 12 0; 12 3; 5 3; 5 7; 0 7,L hall,2\n")
        self.assertEqual((outlined.returncode, outlined.stderr), (0, ""))
        self.assertEqual(outlined.stdout.splitlines()[1], self.schedule(OUTLINED_SCHEDULE).stdout.splitlines()[2])

    def test_figures_agree_with_single_room_plans(self):
        rows = list(csv.DictReader(io.StringIO(self.schedule(SCHEDULE).stdout)))
        for row in rows[:-1]:
            room = [row["range"], row["length"], row["breadth"]]
            report = json.loads(run("--format", "json", *room).stdout)
            # A schedule searches at effort 0 unless told otherwise.
            fewest = json.loads(run("--format", "json", "--layout", "fewest", "--effort", "0", *room).stdout)
            self.assertEqual(int(row["reportSensors"]), report["grid"]["sensors"])
            self.assertEqual(row["reportCoveredPercent"], f'{report["coverage"]["coveredShare"] * 100:.1f}')
            self.assertEqual(int(row["coveringSensors"]), report["fullCoverage"]["sensors"])
            self.assertEqual(int(row["fewestSensors"]), fewest["sensorCount"])
            self.assertEqual(int(row["lowerBound"]), fewest["lowerBound"])
        total = rows[-1]
        for column in ["reportSensors", "coveringSensors", "fewestSensors", "lowerBound"]:
            self.assertEqual(int(total[column]), sum(int(row[column]) for row in rows[:-1]))

    def test_json_holds_the_same_figures(self):
        document = json.loads(self.schedule(SCHEDULE, "--format", "json").stdout)
        rows = list(csv.DictReader(io.StringIO(SCHEDULE_CSV)))
        self.assertEqual([room["name"] for room in document["rooms"]], ["Office 1", "Hall, east", 'Store "B"'])
        for room, row in zip(document["rooms"], rows):
            for column, value in room.items():
                self.assertEqual(str(value), row[column] if column != "name" else room["name"])
        total = rows[-1]
        for column in ["reportSensors", "reportCoveredPercent", "coveringSensors", "fewestSensors", "lowerBound"]:
            self.assertEqual(str(document["total"][column]), total[column])
        self.assertEqual(document["total"]["rooms"], 3)

    def test_names_a_spreadsheet_would_run_are_kept_as_text(self):
        text = "name,range,length,breadth\n=SUM(A1),3,10,10\n\"+1, east\",3,10,10\n-x,3,10,10\n@x,3,10,10\nx=1,3,10,10\n"
        names = [row["name"] for row in csv.DictReader(io.StringIO(self.schedule(text).stdout))][:-1]
        self.assertEqual(names, ["'=SUM(A1)", "'+1, east", "'-x", "'@x", "x=1"])
        # JSON is data, not a sheet: names as they were.
        document = json.loads(self.schedule(text, "--format", "json").stdout)
        self.assertEqual(document["rooms"][0]["name"], "=SUM(A1)")

    def test_each_room_is_held_to_the_sensor_limit(self):
        # Office 1's covering grid needs 25: a limit of 24 stops the run.
        text = "name,range,length,breadth\nSmall,3,3,3\nOffice 1,3,10,10\n"
        result = self.schedule(text, "--max-sensors", "24")
        self.assertEqual((result.returncode, result.stdout), (2, ""))
        self.assertEqual(result.stderr, 'sensor-plan: schedule on standard input: line 3 ("Office 1"): covering '
                                        "the floor needs more than the 24 sensors --max-sensors allows\n")
        self.assertEqual(self.schedule(text, "--max-sensors", "25").returncode, 0)

    def test_rooms_given_by_their_outlines_plan_as_floors(self):
        text = OUTLINED_SCHEDULE
        rows = list(csv.reader(io.StringIO(self.schedule(text).stdout)))
        self.assertEqual(rows[0][-3:], ["coveringSensors", "fewestSensors", "lowerBound"])
        self.assertEqual(rows[1][:4], ["Office 1", "3", "10", "10"])
        # The calculator's grid has no outline: its nine columns stay empty.
        self.assertEqual(rows[2][:11], ["L hall", "2"] + [""] * 9)
        self.assertTrue(all(len(row) == 14 for row in rows))
        # The same figures as the room given as a floor, at the schedule's effort 0.
        floor = {"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "L hall"},
                 "geometry": {"type": "Polygon", "coordinates": [L_HALL]}}]}
        for layout, column in [("covering", 11), ("fewest", 12)]:
            extra = ["--effort", "0"] if layout == "fewest" else []
            planned = json.loads(run("--floor", "-", "--units", "m", "--layout", layout, *extra, "2", input=json.dumps(floor)).stdout)
            self.assertEqual(int(rows[2][column]), planned["rooms"][0]["sensorCount"], layout)
            self.assertEqual(int(rows[2][13]), planned["rooms"][0]["lowerBound"])
        self.assertEqual(rows[-1][9:], [rows[1][9]] + rows[1][10:11] +
                         [str(int(rows[1][c]) + int(rows[2][c])) for c in (11, 12, 13)])
        document = json.loads(self.schedule(text, "--format", "json").stdout)
        hall = document["rooms"][1]
        self.assertEqual([hall[key] for key in ("length", "reportSensors", "reportCoveredPercent")], [None] * 3)
        self.assertEqual(hall["fewestSensors"], int(rows[2][12]))

    def test_a_layout_writes_each_rooms_sensors(self):
        result = self.schedule(OUTLINED_SCHEDULE, "--layout", "fewest")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        document = json.loads(result.stdout)
        self.assertEqual((document["unit"], document["layout"]), (None, "fewest"))
        self.assertNotIn("range", document)
        office, hall = document["rooms"]
        self.assertEqual((office["name"], office["range"], office["outline"]),
                         ("Office 1", 3, [[0, 0], [10, 0], [10, 10], [0, 10]]))
        # A rectangle's sensors are the room's own plan's, as it writes them.
        alone = run("--layout", "fewest", "--effort", "0", "--format", "csv", "3", "10", "10").stdout.splitlines()
        self.assertEqual([[float(v) for v in line.split(",")] for line in alone[1:]], office["sensors"])
        self.assertEqual(office["sensorCount"], len(alone) - 1)
        floor = {"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "L hall"},
                 "geometry": {"type": "Polygon", "coordinates": [L_HALL]}}]}
        alone = json.loads(run("--floor", "-", "--units", "m", "--effort", "0", "2", input=json.dumps(floor)).stdout)["rooms"][0]
        self.assertEqual(hall["range"], 2)
        self.assertEqual(hall["outline"], L_HALL[:-1])
        for key in ("sensors", "coverage", "lowerBound"):
            self.assertEqual(hall[key], alone[key], key)
        self.assertEqual(document["total"]["sensorCount"], office["sensorCount"] + hall["sensorCount"])
        rows = self.schedule(OUTLINED_SCHEDULE, "--layout", "covering", "--format", "csv").stdout.splitlines()
        self.assertEqual(rows[0], "room,x,y,label")
        self.assertEqual({row.split(",")[0] for row in rows[1:]}, {"Office 1", "L hall"})

    def test_an_outline_that_needs_more_sensors_than_allowed_stops_the_run(self):
        # The hall's bound (18) passes the first reading; its covering layout
        # (37) shows only once planned.
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "out.json")
            with open(target, "w") as kept:
                kept.write("kept")
            result = self.schedule(OUTLINED_SCHEDULE, "--layout", "covering", "--max-sensors", "30", "-o", target)
            self.assertEqual((result.returncode, result.stdout), (2, ""))
            self.assertEqual(result.stderr, 'sensor-plan: no plan for the room "L hall" (line 3): covering it needs '
                                            f'more than the 30 sensors --max-sensors allows; "{target}" was left as '
                                            "it was\n")
            with open(target) as kept:
                self.assertEqual(kept.read(), "kept")
            self.assertEqual(os.listdir(folder), ["out.json"])

    def test_a_file_and_dash_o(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "rooms.csv")
            with open(source, "w") as file:
                file.write(SCHEDULE)
            target = os.path.join(folder, "out.csv")
            self.assertEqual(run("--rooms", source, "-o", target).returncode, 0)
            with open(target) as file:
                self.assertEqual(file.read(), SCHEDULE_CSV)

    def test_a_bad_line_stops_the_run_before_anything_is_written(self):
        header = "name,range,length,breadth\n"
        outlined = "name,range,length,breadth,outline\n"
        cases = [
            (header + "A,3,10\n", "line 2: 3 fields where a room has 4 (name,range,length,breadth)"),
            (header + "A,3,10,10,1\n", "line 2: more than 4 fields where a room has 4 (name,range,length,breadth)"),
            (header + "A,3,10,10,1,2\n", "line 2: more than 4 fields where a room has 4 (name,range,length,breadth)"),
            (header + "A,3,10,10," + "," * 100000 + "\n",
             "line 2: more than 4 fields where a room has 4 (name,range,length,breadth)"),
            (outlined + "A,3,10,10\n", "line 2: 4 fields where a room has 5 (name,range,length,breadth,outline)"),
            (outlined + "A,3,10,10,0 0; 4 0; 4 3\n",
             "line 2: a room with an outline takes its size from it; leave length and breadth empty"),
            (outlined + "A,3,,,0 0; 4 0; 4\n",
             'line 2, outline: corner 3 is "4": a corner is two numbers, x and y, with a space between'),
            (outlined + 'A,3,,,"0 0; nan 0; 4 3"\n',
             'line 2, outline: corner 2 is "nan 0": a corner is two numbers, x and y, with a space between'),
            (outlined + "A,3,,,0 0;;4 3\n", 'line 2, outline: corner 2 is empty: corners are "x y", a semicolon between'),
            (outlined + "A,3,,,0 0; 4 0; 0 4; 5 3\n", 'line 2 ("A"): the outline crosses itself: edges 2 and 4'),
            (outlined + "A,3,,,0 0; 4 0; 0 0\n", 'line 2 ("A"): the outline has fewer than three distinct corners'),
            (outlined + "A,0.001,,,0 0; 1000 0; 1000 1000; 0 1000\n",
             'line 2 ("A"): covering the floor needs at least 1539600571584 sensors, more than the 100000 sensors '
             "--max-sensors allows"),
            (outlined + "A,3,,,\n", 'line 2, length must be a number, not ""'),
            # A quoted name over two lines: the next record starts on line 4.
            (header + '"Hall\neast",3,10,10\nB,3x,10,10\n', 'line 4, range must be a number, not "3x"'),
            (header + '"' + "n" * 4097 + '",3,10,10\n', "line 2, name: longer than 4096 characters"),
            (header + "A,3,10," + "1" * 4097 + "\n", "line 2, breadth: longer than 4096 characters"),
            (header + "Caf\udce9,3,10,10\n",
             'line 2, name: byte 4 ("\\xe9") is not UTF-8; save the schedule as UTF-8 text'),
            (header + "A,3,10,10\n\nB,3x,10,10\n", 'line 4, range must be a number, not "3x"'),
            (header + "A,3,10,10\nB,3,0,10\n", 'line 3, length must be above 0, not "0"'),
            (header + "A,3,10,\n", 'line 2, breadth must be a number, not ""'),
            (header + 'A,3,10,"1' + "0" * 100 + '"\n',
             'line 2, breadth "100000000000000000000000..." is beyond the largest value a 32-bit float can hold'),
            (header + '"Big hall",0.0001,100,100\n',
             'line 2 ("Big hall"): the length alone needs 1000000 sensors, more than the 100000 sensors '
             "--max-sensors allows"),
            (header + '"A,3,10,10\n', "line 2: a quoted field is never closed"),
            (header + '"A"x,3,10,10\n', "line 2: text after a quoted field's closing quote"),
            ("nom,range,length,breadth\n", "line 1: the header must name the columns name,range,length,breadth "
             '(in any order; outline too for rooms given by their corners), not "nom,range,length,breadth"'),
            ("name,range,length,outline\nA,3,10,\n", "line 2, outline: empty, and the schedule has no length and "
             "breadth columns"),
            ("name,range,length,breadth,Range\n", "line 1: the header names the column range twice"),
            (header + "A,3,10,10,\nB,3,10,10,x\n", "line 3: more than 4 fields where a room has 4 "
             "(name,range,length,breadth)"),
            (header + "\n\n", None),
            ("", "it is empty; it needs the header name,range,length,breadth"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "out.csv")
            for text, problem in cases:
                with self.subTest(text=text[:60]):
                    result = self.schedule(text, "-o", target)
                    self.assertEqual((result.returncode, result.stdout), (2, ""))
                    if problem is None:
                        self.assertEqual(result.stderr, "sensor-plan: the schedule on standard input lists no rooms\n")
                    else:
                        self.assertEqual(result.stderr, f"sensor-plan: schedule on standard input: {problem}\n")
                    self.assertEqual(os.listdir(folder), [])

    def test_usage(self):
        self.assertEqual(run("--rooms", "-", "3", "10", "10", input=SCHEDULE).returncode, 2)
        self.assertEqual(run("--rooms", "-", "--format", "svg", input=SCHEDULE).returncode, 2)
        missing = run("--rooms", "/nonexistent/rooms.csv")
        self.assertEqual((missing.returncode, missing.stderr),
                         (2, "sensor-plan: cannot read the schedule \"/nonexistent/rooms.csv\": No such file or directory\n"))


class Progress(unittest.TestCase):
    """Long work shows its progress on a terminal's standard error, never in the data."""

    def on_terminal(self, arguments, stdin=None):
        return on_terminal(self, arguments, stdin)

    def test_a_large_plan_and_a_schedule(self):
        # Lists of millions of sensors are written at full size only; under
        # the sanitizers the schedule and the short work below stay.
        if not SMALLER_TESTS:
            self.large_plans_show_their_progress()
        with tempfile.TemporaryFile() as rooms:
            rooms.write(("name,range,length,breadth\n" + "R,3,10,10\n" * 25).encode())
            rooms.seek(0)
            shown, data = self.on_terminal(["--rooms", "-"], stdin=rooms)
        self.assertIn("sensor-plan: planning rooms 0.0% (0 of 25)", shown)
        self.assertEqual(data.count("\n"), 27)
        # Short work shows nothing.
        shown, _ = self.on_terminal(["--format", "csv", "3", "10", "10"])
        self.assertEqual(shown, "")

    def large_plans_show_their_progress(self):
        shown, data = self.on_terminal(["--format", "csv", "--max-sensors", "10000000", "0.01", "30", "20"])
        self.assertIn("sensor-plan: writing sensors 0.0% (0 of 6000000)", shown)
        self.assertTrue(shown.endswith("\r"), shown[-80:])  # erased at the end
        self.assertNotIn("writing", data)
        self.assertEqual(data.count("\n"), 6000001)
        shown, _ = self.on_terminal(["--max-sensors", "5000000", "-o", os.devnull, "0.01", "25", "20"])
        # A picture draws its discs, their outlines and then its dots: the line names each.
        discs = shown.find("writing coverage discs 0.0% (0 of 5000000)")
        outlines = shown.find("writing disc outlines 0.0% (0 of 5000000)")
        dots = shown.find("writing sensors 0.0%")
        self.assertTrue(0 <= discs < outlines < dots, shown[:200])
        # The fewest layout's long check of coverage shows too.
        shown, data = self.on_terminal(["--layout", "fewest", "--format", "csv", "--max-sensors", "1000000",
                                        "0.05", "24", "24"])
        self.assertRegex(shown, r"sensor-plan: checking sensors for coverage 0\.0% \(0 of \d{6}\)")
        self.assertNotIn("checking", data)


    def test_a_long_search(self):
        # Eighteen sensors at two thousandths above their best known reach:
        # the search tries 18 for its whole budget, several seconds at the
        # most effort on any build.
        shown, data = self.on_terminal(["--layout", "fewest", "--format", "csv", "--effort", "10",
                                        f"{2 * 0.159639718 * 1.002:.9g}", "1", "1"])
        self.assertRegex(shown, r"^\rsensor-plan: searching for a layout of 18 sensors \(start \d+ of 1000\); "
                                r"19 cover so far")
        self.assertTrue(shown.endswith("\r"), shown[-80:])  # erased before the plan is written
        self.assertNotIn("searching", data)
        self.assertEqual(data.count("\n"), 20)
        # A quick search shows nothing. Whether it is quick is measured, not
        # assumed: under a sanitizer, on a busy machine, this one can run past
        # the moment after which the line shows, and then it must still be
        # erased.
        started = time.monotonic()
        shown, _ = self.on_terminal(["--layout", "fewest", "--format", "csv", "3", "6", "4"])
        if time.monotonic() - started < 1.0:
            self.assertEqual(shown, "")
        else:
            self.assertTrue(shown == "" or shown.endswith("\r"), shown[-80:])


    def test_a_long_floor_says_which_room_it_is_planning(self):
        # A round room of 1,000 walls first (a second or more), then two small ones.
        round_room = [[10 * math.cos(2 * math.pi * k / 1000), 10 * math.sin(2 * math.pi * k / 1000)] for k in range(1000)]
        def feature(name, ring):
            return {"type": "Feature", "properties": {"name": name},
                    "geometry": {"type": "Polygon", "coordinates": [ring + ring[:1]]}}
        floor = {"type": "FeatureCollection", "features": [
            feature("Round", round_room), feature("Store \u001b]0;x", [[20, 0], [23, 0], [23, 2], [20, 2]]),
            feature("Office", [[30, 0], [34, 0], [34, 3], [30, 3]])]}
        with tempfile.NamedTemporaryFile("w", suffix=".json") as given:
            json.dump(floor, given)
            given.flush()
            started = time.monotonic()
            shown, data = self.on_terminal(["--floor", given.name, "--units", "m", "--format", "csv", "2"])
            took = time.monotonic() - started
        self.assertNotIn("planning", data)
        self.assertEqual(data.splitlines()[0], "room,x,y,label")
        if shown:
            # Each room from the moment on, its name escaped; erased before the plan.
            self.assertRegex(shown, r'^\rsensor-plan: planning room [123] of 3 \("')
            self.assertTrue(shown.endswith("\r"), shown[-80:])
            self.assertNotIn("\x1b", shown)
        if took >= 1.5:  # the round room alone took over a second
            self.assertIn('sensor-plan: planning room 2 of 3 ("Store \\x1b]0;x")', shown)


    def test_a_log_hears_of_long_work_in_whole_lines(self):
        # Told to write its progress at once, a floor's run writes a line
        # for its first room, then a line a second at most, each whole.
        rooms = [("Round", [[10 * math.cos(2 * math.pi * k / 400), 10 * math.sin(2 * math.pi * k / 400)]
                            for k in range(400)]),
                 ("Store \u001b]0;x", [[20, 0], [23, 0], [23, 2], [20, 2]]),
                 ("Office", [[30, 0], [34, 0], [34, 3], [30, 3]])]
        floor = {"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": name},
             "geometry": {"type": "Polygon", "coordinates": [ring + ring[:1]]}} for name, ring in rooms]}
        with tempfile.NamedTemporaryFile("w", suffix=".json") as given:
            json.dump(floor, given)
            given.flush()
            arguments = ["--floor", given.name, "--units", "m", "--format", "csv", "2"]
            quiet = run(*arguments)
            started = time.monotonic()
            logged = run(*arguments, env={"SENSOR_PLAN_PROGRESS": "0"})
            took = time.monotonic() - started
            unread = run(*arguments, env={"SENSOR_PLAN_PROGRESS": "soon"})
        self.assertEqual((quiet.returncode, quiet.stderr), (0, ""))
        self.assertEqual((logged.returncode, logged.stdout), (0, quiet.stdout))
        lines = logged.stderr.split("\n")
        self.assertEqual(lines[0], 'sensor-plan: planning room 1 of 3 ("Round")')
        self.assertEqual(lines[-1], "")
        self.assertNotIn("\r", logged.stderr)
        self.assertNotIn("\x1b", logged.stderr)
        for line in lines[1:-1]:
            self.assertRegex(line, r'^sensor-plan: planning room [123] of 3 \("(Round|Store \\x1b\]0;x|Office)"\)'
                                   r'(, searching \d+ sensors?)?$')
        self.assertLessEqual(len(lines) - 1, took + 1)
        self.assertEqual(unread.stderr.splitlines()[0],
                         'sensor-plan: note: SENSOR_PLAN_PROGRESS is "soon", neither a whole number of seconds '
                         'up to 86400 nor "off": a long run\'s progress is written after 5 s')
        self.assertEqual((unread.returncode, unread.stdout), (0, quiet.stdout))


HINT = "Try 'sensor-plan --help' for more information.\n"


class Errors(unittest.TestCase):
    CASES = [
        (["3m", "10", "10"], 'sensor-plan: RANGE must be a number, not "3m"\n' + HINT),
        (["3", "abc", "10"], 'sensor-plan: LENGTH must be a number, not "abc"\n' + HINT),
        (["3", "10", ""], 'sensor-plan: BREADTH must be a number, not ""\n' + HINT),
        (["3", " 10", "10"], 'sensor-plan: LENGTH must be a number, not " 10"\n' + HINT),
        (["0", "10", "10"], 'sensor-plan: RANGE must be above 0, not "0"\n' + HINT),
        (["3", "-10", "10"], 'sensor-plan: LENGTH must be above 0, not "-10"\n' + HINT),
        (["3", "10", "1e39"],
         'sensor-plan: BREADTH "1e39" is beyond the largest value a 32-bit float can hold\n' + HINT),
        (["1e-50", "10", "10"], 'sensor-plan: RANGE "1e-50" is too small for a 32-bit float\n' + HINT),
        (["-1e-50", "10", "10"], 'sensor-plan: RANGE must be above 0, not "-1e-50"\n' + HINT),
        # Long, but within what a Windows command line holds.
        (["3", "1" * 20000, "10"],
         'sensor-plan: LENGTH "111111111111111111111111..." is beyond the largest value a 32-bit float '
         'can hold\n' + HINT),
        (["3", "10\x1b[31m", "10"], 'sensor-plan: LENGTH must be a number, not "10\\x1b[31m"\n' + HINT),
        (["3", "1\x7f", "10"], 'sensor-plan: LENGTH must be a number, not "1\\x7f"\n' + HINT),
        (["3", "10\\", "10"], 'sensor-plan: LENGTH must be a number, not "10\\\\"\n' + HINT),
        # 24 characters are quoted whole; from 25 on they are cut.
        (["3", "abcdefghijklmnopqrstuvwx", "10"],
         'sensor-plan: LENGTH must be a number, not "abcdefghijklmnopqrstuvwx"\n' + HINT),
        (["3", "abcdefghijklmnopqrstuvwxy", "10"],
         'sensor-plan: LENGTH must be a number, not "abcdefghijklmnopqrstuvwx..."\n' + HINT),
        (["0E5", "10", "10"], 'sensor-plan: RANGE must be above 0, not "0E5"\n' + HINT),
        (["3e", "10", "10"], 'sensor-plan: RANGE must be a number, not "3e"\n' + HINT),
        (["3", "10"], "sensor-plan: BREADTH is required\n" + HINT),
        (["3", "10", "10", "4"], None),
        (["--colour", "3", "10", "10"], None),
        (["--format", "png", "3", "10", "10"], None),
        (["-o", "", "3", "10", "10"], "sensor-plan: -o needs a file name (- for standard output)\n" + HINT),
    ] + [
        (["--max-sensors", limit, "3", "10", "10"],
         f'sensor-plan: --max-sensors must be a whole number from 1 to 10000000, not "{limit}"\n' + HINT)
        for limit in ["0", "017x", "0x10", " 5", "5 ", "-5", "+5", "10000001", "99999999999999999999999"]
    ] + [
        (["0.0001", "100", "100"],
         "sensor-plan: no plan: the length alone needs 1000000 sensors, more than the 100000 sensors "
         "--max-sensors allows\n"),
        (["0.001", "100", "100"],
         "sensor-plan: no plan: the grid needs 100000 x 100000 sensors, more than the 100000 sensors "
         "--max-sensors allows\n"),
        (["--max-sensors", "5", "--format", "csv", "1", "5.5", "1"],
         "sensor-plan: no plan: the length alone needs 6 sensors, more than the 5 sensors --max-sensors allows\n"),
        (["--max-sensors", "17", "--format", "csv", "3", "10", "15"],
         "sensor-plan: no plan: the grid needs 4 x 5 sensors, more than the 17 sensors --max-sensors allows\n"),
        (["1e-30", "1e10", "1"],
         "sensor-plan: no plan: the room's length needs more sensors than a list can hold (count inf)\n"),
        (["3", "1e30", "1e30"],
         "sensor-plan: no plan: the room's length needs more sensors than a list can hold "
         "(count 3.33333e+029)\n"),
        (["--max-sensors", "24", "--layout", "covering", "3", "10", "10"],
         "sensor-plan: no plan: covering the floor needs more than the 24 sensors --max-sensors allows\n"),
        (["--max-sensors", "017", "--layout", "covering", "3", "10", "10"],
         "sensor-plan: no plan: covering the floor needs more than the 17 sensors --max-sensors allows\n"),
        (["--max-sensors", "10000000", "--layout", "covering", "1", "1e10", "1"],
         "sensor-plan: no plan: covering the floor needs more than the 10000000 sensors --max-sensors "
         "allows\n"),
    ]

    def test_each_error_has_its_message_and_status_two_and_leaves_no_file(self):
        with tempfile.TemporaryDirectory() as folder:
            # No extension: any --format goes with it.
            target = os.path.join(folder, "plan")
            for arguments, message in self.CASES:
                with self.subTest(arguments=[argument[:40] for argument in arguments]):
                    result = run("-o", target, *arguments)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, "")
                    if message is None:
                        self.assertTrue(result.stderr.startswith("sensor-plan: "), result.stderr)
                        self.assertTrue(result.stderr.endswith(HINT), result.stderr)
                        self.assertEqual(result.stderr.count("\n"), 2)
                    else:
                        self.assertEqual(result.stderr, message)
                    self.assertEqual(os.listdir(folder), [])

    def test_a_failed_run_leaves_an_existing_file_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "plan.svg")
            with open(target, "w") as existing:
                existing.write("before")
            self.assertEqual(run("-o", target, "3", "x", "10").returncode, 2)
            with open(target) as kept:
                self.assertEqual(kept.read(), "before")
            self.assertEqual(os.listdir(folder), ["plan.svg"])

    def test_output_file_holds_what_standard_output_would(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "plan.csv")
            result = run("--format", "csv", "-o", target, "2", "10", "6")
            self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
            with open(target) as written:
                self.assertEqual(written.read(), run("--format", "csv", "2", "10", "6").stdout)
            self.assertEqual(os.listdir(folder), ["plan.csv"])

    def test_unwritable_places_fail_with_status_one(self):
        missing = run("-o", "/nonexistent-folder/plan.svg", "3", "10", "10")
        self.assertEqual(missing.returncode, 1)
        self.assertEqual(missing.stderr,
                         'sensor-plan: cannot write "/nonexistent-folder/plan.svg": No such file or directory\n')
        full = run("-o", "/dev/full", "3", "10", "10")
        self.assertEqual(full.returncode, 1)
        self.assertEqual(full.stderr, 'sensor-plan: cannot write "/dev/full": No space left on device\n')
        self.assertTrue(os.path.exists("/dev/full") and not os.path.isfile("/dev/full"))

    def test_a_failed_standard_output_is_reported(self):
        with open("/dev/full", "w") as full:
            result = subprocess.run([PROGRAM, "3", "10", "10"], stdout=full, stderr=subprocess.PIPE,
                                    text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "sensor-plan: cannot write to standard output: No space left on device\n")


    def test_a_room_drawn_twice_is_refused_naming_both(self):
        # The second feature is the first's ring from another corner, the
        # other way round: the same room.
        def feature(name, ring):
            return {"type": "Feature", "properties": {"name": name},
                    "geometry": {"type": "Polygon", "coordinates": [ring]}}
        floor = json.dumps({"type": "FeatureCollection", "features": [
            feature("Office", [[0, 0], [10, 0], [10, 6], [0, 6], [0, 0]]),
            feature("Store", [[12, 0], [15, 0], [15, 6], [12, 6], [12, 0]]),
            feature("Office copy", [[10, 6], [10, 0], [0, 0], [0, 6], [10, 6]])]})
        result = run("--floor", "-", "--units", "m", "3", input=floor)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (2, "", 'sensor-plan: the floor on standard input: the room "Office copy" (feature 3) is '
                                 'drawn over the room "Office" (feature 1), the same outline twice: remove one of '
                                 "them\n"))

    def test_a_rooms_name_is_told_as_written_where_the_locale_reads_utf8(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        floor = os.path.join(folder, "kitchen.geojson")
        name = "K\u00f8kken \u4f1a\u8bae\u5ba4\u202e"  # a direction override at the end
        with open(floor, "w", encoding="utf-8") as file:
            json.dump({"type": "FeatureCollection", "features": [
                {"type": "Feature", "properties": {"name": name},
                 "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [10, 0], [10, 6], [0, 6], [0, 0]]]}}]},
                file)
        told = {
            "da_DK.UTF-8": '"K\u00f8kken \u4f1a\u8bae\u5ba4\\xe2\\x80\\xae"',
            "C": '"K\\xc3\\xb8kken \\xe4\\xbc\\x9a\\xe8\\xae\\xae\\xe5\\xae\\xa4\\xe2\\x80\\xae"',
        }
        for locale, quoted in told.items():
            with self.subTest(locale=locale):
                result = run("--floor", floor, "--units", "m", "--max-sensors", "1", "2",
                             env={"LC_ALL": locale})
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (2, "", f"sensor-plan: no plan for the room {quoted} (feature 1): covering it "
                                         "needs more than the 1 sensors --max-sensors allows\n"))


CSV_2_10_6 = None


def expected_csv():
    global CSV_2_10_6
    if CSV_2_10_6 is None:
        CSV_2_10_6 = run("--format", "csv", "2", "10", "6").stdout
    return CSV_2_10_6


class OutputFile(unittest.TestCase):
    """-o replaces what the name points at, completely or not at all."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text, mode=None):
        with open(self.path(name), "w") as file:
            file.write(text)
        if mode is not None:
            os.chmod(self.path(name), mode)

    def read(self, name):
        with open(self.path(name)) as file:
            return file.read()

    def plan(self, target, *extra):
        return run("--format", "csv", "-o", target, *extra, "2", "10", "6")

    def test_a_symbolic_link_is_written_through_and_stays_a_link(self):
        self.write("real.csv", "old")
        os.symlink("real.csv", self.path("link.csv"))
        result = self.plan(self.path("link.csv"))
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(os.path.islink(self.path("link.csv")))
        self.assertEqual(self.read("real.csv"), expected_csv())
        self.assertEqual(sorted(os.listdir(self.folder)), ["link.csv", "real.csv"])

    def test_a_dangling_link_creates_the_file_it_names(self):
        os.mkdir(self.path("sub"))
        os.symlink("sub/new.csv", self.path("link.csv"))
        self.assertEqual(self.plan(self.path("link.csv")).returncode, 0)
        self.assertTrue(os.path.islink(self.path("link.csv")))
        self.assertEqual(self.read("sub/new.csv"), expected_csv())

    def test_nothing_else_in_the_folder_is_touched(self):
        self.write("plan.csv.partial", "mine")
        os.symlink("victim", self.path(".plan.csv.XXXXXX"))
        self.write("victim", "keep")
        self.assertEqual(self.plan(self.path("plan.csv")).returncode, 0)
        self.assertEqual(self.read("plan.csv.partial"), "mine")
        self.assertEqual(self.read("victim"), "keep")
        self.assertEqual(sorted(os.listdir(self.folder)),
                         [".plan.csv.XXXXXX", "plan.csv", "plan.csv.partial", "victim"])

    def test_the_replaced_files_mode_is_kept_and_a_new_file_follows_the_umask(self):
        self.write("private.csv", "old", 0o600)
        self.assertEqual(self.plan(self.path("private.csv")).returncode, 0)
        self.assertEqual(os.stat(self.path("private.csv")).st_mode & 0o7777, 0o600)
        self.assertEqual(self.read("private.csv"), expected_csv())
        result = subprocess.run(["sh", "-c", 'umask 027 && exec "$@"', "sh", PROGRAM, "--format", "csv",
                                 "-o", self.path("new.csv"), "2", "10", "6"], capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(os.stat(self.path("new.csv")).st_mode & 0o7777, 0o640)

    def test_a_read_only_file_is_refused_and_kept(self):
        self.write("locked.csv", "old", 0o444)
        result = self.plan(self.path("locked.csv"))
        self.assertEqual(result.returncode, 1)
        # Root may write it, and is told it is read-only; anyone else may not.
        reason = "it is read-only" if os.geteuid() == 0 else "Permission denied"
        self.assertEqual(result.stderr, f'sensor-plan: cannot write "{self.path("locked.csv")}": {reason}\n')
        self.assertEqual(self.read("locked.csv"), "old")
        self.assertEqual(os.listdir(self.folder), ["locked.csv"])

    def test_a_fifo_is_written_in_place(self):
        fifo = self.path("pipe")
        os.mkfifo(fifo)
        reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE, text=True)
        result = self.plan(fifo)
        received, _ = reader.communicate(timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(received, expected_csv())
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))

    def test_dev_stdout_writes_where_standard_output_goes(self):
        with open(self.path("out.csv"), "w") as out:
            result = subprocess.run([PROGRAM, "--format", "csv", "-o", "/dev/stdout", "2", "10", "6"],
                                    stdout=out, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(self.read("out.csv"), expected_csv())
        self.assertTrue(os.path.islink("/dev/stdout"))

    def test_dash_means_standard_output(self):
        result = run("--format", "csv", "-o", "-", "2", "10", "6", cwd=self.folder)
        self.assertEqual(result.stdout, expected_csv())
        self.assertEqual(os.listdir(self.folder), [])

    def test_concurrent_runs_each_leave_a_whole_plan(self):
        target = self.path("plan.csv")
        plans = {run("--format", "csv", *room).stdout for room in (["2", "10", "6"], ["1", "30", "20"])}
        for _ in range(5):
            runs = [subprocess.Popen([PROGRAM, "--format", "csv", "-o", target, *room],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                    for room in (["2", "10", "6"], ["1", "30", "20"]) * 2]
            self.assertEqual([r.wait(timeout=60) for r in runs], [0] * 4)
            self.assertIn(self.read("plan.csv"), plans)
            self.assertEqual(os.listdir(self.folder), ["plan.csv"])

    def test_an_interrupted_run_leaves_the_old_file_and_nothing_else(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig):
                self.write("big.svg", "old")
                process = subprocess.Popen([PROGRAM, "--max-sensors", "10000000", "-o", self.path("big.svg"),
                                            "0.01", "30", "30"], stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                deadline = time.monotonic() + 60
                while len(os.listdir(self.folder)) < 2 and process.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.005)
                process.send_signal(sig)
                self.assertEqual(process.wait(timeout=60), -sig)
                self.assertEqual(os.listdir(self.folder), ["big.svg"])
                self.assertEqual(self.read("big.svg"), "old")

    def start_big_plan(self, name, **options):
        """A plan of 9 million sensors, started once its file is being written."""
        process = subprocess.Popen([PROGRAM, "--format", "csv", "--max-sensors", "10000000", "-o", self.path(name),
                                    "0.01", "30", "30"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   **options)
        deadline = time.monotonic() + 60
        while not any(n.startswith("." + name) for n in os.listdir(self.folder)) and process.poll() is None \
                and time.monotonic() < deadline:
            time.sleep(0.005)
        return process

    def test_a_hang_up_ignored_by_nohup_stays_ignored(self):
        def ignore_hang_ups():
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
        process = self.start_big_plan("big.csv", preexec_fn=ignore_hang_ups)
        process.send_signal(signal.SIGHUP)
        self.assertEqual(process.wait(timeout=120), 0, process.stderr.read())
        process.stderr.close()
        self.assertEqual(os.listdir(self.folder), ["big.csv"])
        with open(self.path("big.csv"), "rb") as written:
            self.assertEqual(sum(1 for _ in written), 9000001)

    def test_a_failed_rename_removes_the_new_file(self):
        # While the plan is written, its name becomes a folder that is not
        # empty: the file cannot be renamed over it.
        process = self.start_big_plan("big.csv")
        os.mkdir(self.path("big.csv"))
        self.write("big.csv/keep", "mine")
        self.assertEqual(process.wait(timeout=120), 1)
        message = process.stderr.read().decode()
        process.stderr.close()
        self.assertEqual(message, f'sensor-plan: cannot write "{self.path("big.csv")}": Is a directory\n')
        self.assertEqual(os.listdir(self.folder), ["big.csv"])
        self.assertEqual(os.listdir(self.path("big.csv")), ["keep"])

    @unittest.skipUnless(os.geteuid() == 0, "only root can give a file to another user")
    def test_root_keeps_the_owner_of_another_users_file(self):
        self.write("theirs.csv", "old", 0o640)
        os.chown(self.path("theirs.csv"), 65534, 65534)
        self.assertEqual(self.plan(self.path("theirs.csv")).returncode, 0)
        status = os.stat(self.path("theirs.csv"))
        self.assertEqual((status.st_uid, status.st_gid, status.st_mode & 0o7777), (65534, 65534, 0o640))
        self.assertEqual(self.read("theirs.csv"), expected_csv())

    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_the_new_file_reaches_the_disk_before_it_replaces_the_old(self):
        self.write("plan.csv", "old")
        # LeakSanitizer cannot run under ptrace: a sanitizer build checks leaks elsewhere.
        environment = dict(os.environ)
        environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        traced = subprocess.run(["strace", "-f", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                                 PROGRAM, "--format", "csv", "-o", self.path("plan.csv"), "2", "10", "6"],
                                capture_output=True, text=True, timeout=120, env=environment)
        self.assertEqual(traced.returncode, 0, traced.stderr)
        calls = [line for line in traced.stderr.splitlines() if "sync(" in line or "rename" in line]
        self.assertEqual(len(calls), 2, calls)
        self.assertRegex(calls[0], r"^f(data)?sync\(\d+\) += 0$")
        self.assertIn("rename", calls[1])


class NothingLost(unittest.TestCase):
    """Every way a run can end leaves the user's files whole and nothing hidden behind."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        os.chmod(self.folder, 0o755)
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, name):
        with open(self.path(name)) as file:
            return file.read()

    def write(self, name, text):
        with open(self.path(name), "w") as file:
            file.write(text)

    def test_an_open_descriptor_is_written_where_it_stands(self):
        plan = expected_csv()
        shell = f'{{ echo HEADER; "$0" -o /dev/stdout --format csv 2 10 6; echo FOOTER; }} > "$1"; ' \
                f'echo line1 > "$2"; "$0" -o /dev/stdout --format csv 2 10 6 >> "$2"; ' \
                f'echo first > "$3"; "$0" --format csv -o /dev/fd/3 2 10 6 3>> "$3"'
        result = subprocess.run(["sh", "-c", shell, PROGRAM, self.path("out"), self.path("log"), self.path("fd")],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(self.read("out"), "HEADER\n" + plan + "FOOTER\n")
        self.assertEqual(self.read("log"), "line1\n" + plan)
        self.assertEqual(self.read("fd"), "first\n" + plan)
        self.assertEqual(sorted(os.listdir(self.folder)), ["fd", "log", "out"])

    def test_a_schedule_that_changes_replaces_nothing(self):
        # Three rooms that each take a search; a fourth appears while they are planned.
        self.write("rooms.csv", "name,range,length,breadth\n" + "A,3,10,10\n" * 3)
        self.write("out.csv", "old")
        process = subprocess.Popen([PROGRAM, "--rooms", self.path("rooms.csv"), "--effort", "1", "-o",
                                    self.path("out.csv")], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 60
        while len(os.listdir(self.folder)) < 3 and process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.002)
        with open(self.path("rooms.csv"), "a") as rooms:
            rooms.write("Extra,3,10,10\n")
        self.assertEqual(process.wait(timeout=120), 2)
        message = process.stderr.read().decode()
        process.stderr.close()
        self.assertEqual(message, "sensor-plan: the schedule changed while it was planned (it lists other rooms "
                                  f'than at first); "{self.path("out.csv")}" was left as it was\n')
        self.assertEqual(self.read("out.csv"), "old")
        self.assertEqual(sorted(os.listdir(self.folder)), ["out.csv", "rooms.csv"])

    def limited(self, resource_name, limit):
        import resource

        def apply():
            resource.setrlimit(resource_name, (limit, limit))
        return apply

    def test_a_file_size_limit_is_a_failed_write(self):
        import resource
        self.write("big.csv", "old")
        result = run("--format", "csv", "--max-sensors", "1000000", "-o", self.path("big.csv"), "0.05", "30", "30",
                     preexec_fn=self.limited(resource.RLIMIT_FSIZE, 200 * 1024))
        self.assertEqual((result.returncode, result.stderr),
                         (1, f'sensor-plan: cannot write "{self.path("big.csv")}": File too large\n'))
        self.assertEqual(self.read("big.csv"), "old")
        self.assertEqual(os.listdir(self.folder), ["big.csv"])

    def test_running_out_of_memory_leaves_nothing_behind(self):
        import resource
        limit = self.limited(resource.RLIMIT_AS, 100 * 1024 * 1024)
        if run("--version", preexec_fn=limit).returncode != 0:
            self.skipTest("this build cannot start in 100 MB of address space (a sanitizer build)")
        self.write("out.csv", "old")
        result = run("--rooms", "-", "--max-sensors", "10000000", "-o", self.path("out.csv"), preexec_fn=limit,
                     input="name,range,length,breadth\nB,0.008,10,10\n")
        self.assertEqual((result.returncode, result.stderr), (1, "sensor-plan: stopped: std::bad_alloc\n"))
        self.assertEqual(self.read("out.csv"), "old")
        self.assertEqual(os.listdir(self.folder), ["out.csv"])

    def test_schedules_that_cannot_be_read_say_why(self):
        folder = run("--rooms", self.folder)
        self.assertEqual((folder.returncode, folder.stderr),
                         (2, f'sensor-plan: cannot read the schedule "{self.folder}": Is a directory\n'))
        closed = subprocess.run(["sh", "-c", '"$0" --rooms - <&-', PROGRAM], capture_output=True, text=True,
                                timeout=60)
        self.assertEqual((closed.returncode, closed.stderr),
                         (2, "sensor-plan: cannot read the schedule on standard input: Bad file descriptor\n"))
        piped = run("--rooms", "/dev/stdin", input=SCHEDULE)
        self.assertEqual((piped.returncode, piped.stderr, piped.stdout), (0, "", SCHEDULE_CSV))

    def test_a_name_of_255_bytes_is_written(self):
        name = "p" * 251 + ".csv"
        self.assertEqual(run("--format", "csv", "-o", self.path(name), "2", "10", "6").returncode, 0)
        self.assertEqual(self.read(name), expected_csv())
        self.assertEqual(os.listdir(self.folder), [name])

    @unittest.skipUnless(os.geteuid() == 0, "needs another user's files: run as root")
    def test_another_users_link_in_a_shared_folder_is_not_followed(self):
        shared = self.path("shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        self.write("secret", "root's")
        os.chmod(self.path("secret"), 0o600)
        link = os.path.join(shared, "plan.csv")
        os.symlink(self.path("secret"), link)
        os.lchown(link, 65534, 65534)
        result = run("--format", "csv", "-o", link, "2", "10", "6")
        self.assertEqual((result.returncode, result.stderr),
                         (1, f'sensor-plan: cannot write "{link}": it is a symbolic link another user made in a '
                             "shared folder, which is not followed\n"))
        self.assertEqual(self.read("secret"), "root's")
        self.assertEqual(os.listdir(shared), ["plan.csv"])
        # A link of the caller's own there is followed.
        os.lchown(link, 0, 0)
        self.assertEqual(run("--format", "csv", "-o", link, "2", "10", "6").returncode, 0)
        self.assertEqual(self.read("secret"), expected_csv())

    @unittest.skipUnless(os.geteuid() == 0, "mounting needs root")
    def test_a_file_something_is_mounted_on_is_refused_before_any_work(self):
        self.write("other.csv", "mounted")
        self.write("plan.csv", "under")
        if subprocess.run(["mount", "--bind", self.path("other.csv"), self.path("plan.csv")],
                          capture_output=True).returncode != 0:
            self.skipTest("this machine does not allow mounts")
        self.addCleanup(subprocess.run, ["umount", self.path("plan.csv")])
        # A plan that would be refused too: the file is checked first.
        result = run("--max-sensors", "5", "--format", "csv", "-o", self.path("plan.csv"), "3", "10", "10")
        self.assertEqual((result.returncode, result.stderr),
                         (1, f'sensor-plan: cannot write "{self.path("plan.csv")}": something is mounted on it, '
                             "so it cannot be replaced\n"))
        self.assertEqual(self.read("plan.csv"), "mounted")
        self.assertEqual(sorted(os.listdir(self.folder)), ["other.csv", "plan.csv"])

    @unittest.skipUnless(os.geteuid() == 0, "needs another user: run as root")
    def test_another_users_file_in_a_sticky_folder_is_refused_before_any_work(self):
        shared = self.path("shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        target = os.path.join(shared, "plan.csv")
        with open(target, "w") as theirs:
            theirs.write("theirs")
        os.chmod(target, 0o666)

        def as_nobody():
            os.setgid(65534)
            os.setuid(65534)
        # The build tree may lie in a folder only its owner may enter (a
        # clone in root's home): the other user runs a copy of the program
        # from a folder they can reach.
        program = self.path("sensor-plan")
        shutil.copy2(PROGRAM, program)
        os.chmod(program, 0o755)
        if subprocess.run([*RUNNER, program, "--version"], capture_output=True,
                          preexec_fn=as_nobody).returncode != 0:
            self.skipTest(f"another user cannot run a copy of the program in {self.folder}")
        # A plan that would be refused too: the file is checked first.
        result = subprocess.run([*RUNNER, program, "--max-sensors", "5", "--format", "csv", "-o", target,
                                 "3", "10", "10"], capture_output=True, encoding="utf-8",
                                errors="surrogateescape", timeout=300, preexec_fn=as_nobody)
        self.assertEqual((result.returncode, result.stderr),
                         (1, f'sensor-plan: cannot write "{target}": it belongs to another user in a shared '
                             "folder, where only they may replace it\n"))
        with open(target) as kept:
            self.assertEqual(kept.read(), "theirs")


class Archives(unittest.TestCase):
    def test_an_archive_on_standard_input_is_read_byte_for_byte(self):
        # Bytes a text-mode reading would change: CR LF in the stored
        # units, and a ^Z among the deflated levels, which ends a text file
        # on Windows.
        def feature(kind, identity, x, properties):
            ring = [[x, 0], [x + 4, 0], [x + 4, 3], [x, 3], [x, 0]]
            return {"id": identity, "type": "Feature", "feature_type": kind, "properties": properties,
                    "geometry": {"type": "Polygon", "coordinates": [ring]}}
        units = json.dumps({"type": "FeatureCollection", "features": [
            feature("unit", f"U{k}", 5 * k, {"category": "room", "name": {"en": f"Room {k}"},
                                             "level_id": "L0" if k < 2 else "L1"}) for k in range(4)]},
                           indent=1).replace("\n", "\r\n")
        for attempt in range(10000):
            levels = json.dumps({"type": "FeatureCollection", "features": [
                feature("level", "L0", -1, {"ordinal": 0, "name": {"en": f"Ground {attempt}"}}),
                feature("level", "L1", -1, {"ordinal": 1, "name": {"en": "First"}})]})
            written = io.BytesIO()
            with zipfile.ZipFile(written, "w") as archive:
                archive.writestr("unit.geojson", units, zipfile.ZIP_STORED)
                archive.writestr("level.geojson", levels, zipfile.ZIP_DEFLATED)
            made = written.getvalue()
            if b"\x1a" in made[made.index(b"level.geojson"):]:
                break
        self.assertIn(b"\r\n", made)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "venue.zip")
            with open(path, "wb") as archive:
                archive.write(made)
            planned = []
            for source, given in [(path, None), ("-", made)]:
                output = os.path.join(folder, "plan.json")
                result = subprocess.run([*RUNNER, PROGRAM, "--floor", source, "--units", "m", "--level", "1",
                                         "-o", output, "2"], input=given, capture_output=True, timeout=300)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(output, "rb") as plan:
                    planned.append(plan.read())
            self.assertEqual(planned[0], planned[1])
            self.assertEqual([room["name"] for room in json.loads(planned[0])["rooms"]], ["Room 2", "Room 3"])


class Usage(unittest.TestCase):
    def test_what_was_typed_is_shown_safely_in_the_parsers_messages(self):
        cases = [
            (["1", "2", "3", "\x1b]0;title\x07"], "The following argument was not expected: \\x1b]0;title\\x07"),
            (["--floor", "x.dxf", "--units", "\x1b[31m", "2"], "--units: \\x1b[31m not in {m,cm,mm,ft,in}"),
            (["--floor", "x.dxf", "--blocked-by", "wall\n", "2"],
             '--blocked-by: walls,columns, walls or none, not "wall\\x0a"'),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertEqual(result.stderr.splitlines()[0], "sensor-plan: " + message)
        # The choices of --blocked-by are shown as they are typed.
        self.assertIn("--blocked-by WHAT:walls,columns|walls|none\n", run("--help").stdout)

    def test_one_list_of_options_writes_every_format(self):
        # --date is printed on the sheets alone; the other formats take it.
        floor = json.dumps({"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {},
                            "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [9, 0], [9, 4], [0, 0]]]}}]})
        for output_format in ["svg", "csv", "json", "dxf", "devices"]:
            with self.subTest(format=output_format):
                options = ["--floor", "-", "--units", "m", "--format", output_format, "2"]
                dated = run("--date", "2027-01-02", *options, input=floor)
                self.assertEqual((dated.returncode, dated.stderr), (0, ""))
                self.assertEqual(dated.stdout, run(*options, input=floor).stdout)
        wrong = run("--date", "2027-02-29", "--floor", "-", "--units", "m", "2", input=floor)
        self.assertEqual((wrong.returncode, wrong.stdout), (2, ""))

    def test_help_and_version(self):
        help_text = run("--help")
        self.assertEqual(help_text.returncode, 0)
        self.assertIn("RANGE", help_text.stdout)
        self.assertIn("--max-sensors", help_text.stdout)
        version = run("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^sensor-plan \d+\.\d+\.\d+\n$")


if __name__ == "__main__":
    if sys.argv[1] == "--runner":
        RUNNER = [sys.argv.pop(2)]
        sys.argv.pop(1)
        if len(sys.argv) == 2:
            sys.argv += PORTABLE
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
