"""sensor-plan as a user runs it: exact CSV, SVG that parses with every
sensor where it belongs, JSON, and every error's message, status and file.

Usage: sensor_plan_test.py PATH-TO-sensor-plan"""
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

PROGRAM = None
SVG = "{http://www.w3.org/2000/svg}"


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, timeout=60)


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
        self.assertEqual(root.get("viewBox").split()[2:], ["12.4", "15.04"])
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
            "Range 3m, room 10m x 10m",
            "Report layout: 4 x 4 = 16 sensors, spacing 2.308m x 2.308m",
            "Covered: 81.0% of the floor",
            "Farthest point from a sensor: 3.264m; each reaches 1.5m",
            "Full coverage needs 5 x 5 = 25 sensors",
        ])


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
        (["3", "10"], "sensor-plan: BREADTH is required\n" + HINT),
        (["3", "10", "10", "4"], None),
        (["--colour", "3", "10", "10"], None),
        (["--format", "png", "3", "10", "10"], None),
        (["--max-sensors", "0", "3", "10", "10"], None),
        (["0.0001", "100", "100"],
         "sensor-plan: no plan: the length alone needs 1000000 sensors, more than the 100000 sensors "
         "--max-sensors allows\n"),
        (["0.001", "100", "100"],
         "sensor-plan: no plan: the grid needs 100000 x 100000 sensors, more than the 100000 sensors "
         "--max-sensors allows\n"),
        (["1e-30", "1e10", "1"],
         "sensor-plan: no plan: the length's list of positions never ends (count inf)\n"),
        (["--max-sensors", "24", "--layout", "covering", "3", "10", "10"],
         "sensor-plan: no plan: covering the floor needs more than the 24 sensors --max-sensors allows\n"),
    ]

    def test_each_error_has_its_message_and_status_two_and_leaves_no_file(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "plan.svg")
            for arguments, message in self.CASES:
                with self.subTest(arguments=arguments):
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
                         "sensor-plan: cannot create /nonexistent-folder/plan.svg.partial: "
                         "No such file or directory\n")
        full = run("-o", "/dev/full", "3", "10", "10")
        self.assertEqual(full.returncode, 1)
        self.assertEqual(full.stderr, "sensor-plan: cannot write /dev/full: No space left on device\n")
        self.assertTrue(os.path.exists("/dev/full") and not os.path.isfile("/dev/full"))


class Usage(unittest.TestCase):
    def test_help_and_version(self):
        help_text = run("--help")
        self.assertEqual(help_text.returncode, 0)
        self.assertIn("RANGE", help_text.stdout)
        self.assertIn("--max-sensors", help_text.stdout)
        version = run("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^sensor-plan \d+\.\d+\.\d+\n$")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
