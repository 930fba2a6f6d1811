"""sensor-plan's DXF as CAD software reads it: Debian's ezdxf opens every
file, its audit finds nothing to fix, and layers, entities and coordinates
are the plan's.

Usage: dxf_test.py PATH-TO-sensor-plan   (exits 77, skipped, without ezdxf)"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

try:
    import ezdxf
    import ezdxf.bbox
except ImportError:
    print("ezdxf is not installed: skipped")
    sys.exit(77)

# Messages are compared whole, and a long run's progress would be among
# them on a slow machine: sensor-plan writes none here.
os.environ.setdefault("SENSOR_PLAN_PROGRESS", "off")
PROGRAM = None
# Debian's LibreCAD installs its part library here: furniture drawn by others.
LIBRECAD_FURNITURE = "/usr/share/librecad/library/plan/architect"

ROOMS = [
    ["3", "10", "10"],
    ["2", "10", "6"],
    ["--layout", "covering", "1.2", "7.5", "4"],
    ["--layout", "fewest", "3", "20", "4"],
    ["0.001", "0.02", "0.003"],
]


def wall_distance(point, ring):
    """The distance from the point to the nearest of the ring's edges."""
    best = float("inf")
    for (ax, ay), (bx, by) in zip(ring, ring[1:] + ring[:1]):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((point[0] - ax) * dx + (point[1] - ay) * dy) / length))
        best = min(best, ((point[0] - ax - t * dx) ** 2 + (point[1] - ay - t * dy) ** 2) ** 0.5)
    return best


def run(*arguments):
    result = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"{arguments}: status {result.returncode}: {result.stderr}")
    return result.stdout


class Dxf(unittest.TestCase):
    def test_ezdxf_reads_each_plan_as_it_is(self):
        for room in ROOMS:
            with self.subTest(room=room), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "plan.dxf")
                run("--format", "dxf", "-o", path, *room)
                document = ezdxf.readfile(path)
                auditor = document.audit()
                self.assertEqual((len(auditor.errors), len(auditor.fixes)), (0, 0))
                self.assertEqual(document.dxfversion, "AC1009")
                self.assertEqual(document.header.get("$INSUNITS"), 0)
                self.assertTrue({"room", "sensors", "coverage", "notes"} <= {l.dxf.name for l in document.layers})

                plan = run("--format", "json", *room)
                figures = json.loads(plan)
                length, breadth = figures["input"]["length"], figures["input"]["breadth"]
                radius = figures["input"]["range"] / 2
                sensors = [(float(x), float(y)) for x, y in
                           list(csv.reader(io.StringIO(run("--format", "csv", *room))))[1:]]
                space = document.modelspace()

                points = [(e.dxf.location.x, e.dxf.location.y) for e in space.query("POINT")]
                self.assertEqual(points, sensors)
                self.assertTrue(all(e.dxf.layer == "sensors" for e in space.query("POINT")))
                discs = [e for e in space.query("CIRCLE") if e.dxf.layer == "coverage"]
                self.assertEqual([(e.dxf.center.x, e.dxf.center.y) for e in discs], sensors)
                self.assertTrue(all(abs(e.dxf.radius - radius) <= 1e-7 * radius for e in discs))
                markers = [e for e in space.query("CIRCLE") if e.dxf.layer == "sensors"]
                self.assertEqual([(e.dxf.center.x, e.dxf.center.y) for e in markers], sensors)
                # A sixth of the reach, at most 1/120 of the longer side (as floats).
                marker = min(radius / 6, max(length, breadth) / 120)
                self.assertTrue(all(abs(e.dxf.radius - marker) <= 1e-6 * marker for e in markers))

                # The four walls, each from corner to corner: no diagonals.
                lines = {frozenset([(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)])
                         for e in space.query("LINE")}
                walls = {frozenset([(0, 0), (length, 0)]), frozenset([(length, 0), (length, breadth)]),
                         frozenset([(length, breadth), (0, breadth)]), frozenset([(0, breadth), (0, 0)])}
                self.assertEqual(lines, walls)
                self.assertEqual(len(space.query("LINE")), 4)
                self.assertTrue(all(e.dxf.layer == "room" for e in space.query("LINE")))
                self.assertEqual(tuple(document.header.get("$EXTMIN"))[:2], (0, 0))
                self.assertEqual(tuple(document.header.get("$EXTMAX"))[:2], (length, breadth))

                # The legend says what the SVG's says, but for the SVG's own note
                # on the thick walls.
                svg = ElementTree.fromstring(run(*room))
                legend = [t.text for t in svg.iter("{http://www.w3.org/2000/svg}text") if t.get("class") == "legend"]
                texts = [e.dxf.text for e in space.query("TEXT")]
                self.assertEqual(texts, legend[:-1])
                self.assertTrue(all(e.dxf.layer == "notes" for e in space.query("TEXT")))
                # Below the room, at its left wall, top line first, lines apart.
                height = max(length, breadth) / 40
                places = [(e.dxf.insert.x, e.dxf.insert.y, e.dxf.height) for e in space.query("TEXT")]
                for line, (x, y, size) in enumerate(places):
                    self.assertEqual(x, 0)
                    self.assertAlmostEqual(size, height, delta=1e-6 * height)
                    self.assertAlmostEqual(y, -(2 + 1.5 * line) * height, delta=1e-5 * height)


DRAWINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "formats", "drawings")


class FloorDxf(unittest.TestCase):
    def test_a_floors_plan_opens_over_the_original_drawing(self):
        for version in ("R12", "R2000", "R2018"):
            with self.subTest(version=version), tempfile.TemporaryDirectory() as folder:
                drawing = os.path.join(DRAWINGS, f"floor_{version}.dxf")
                path = os.path.join(folder, "plan.dxf")
                run("--floor", drawing, "--layer", "Rooms", "-o", path, "2")
                plan = json.loads(run("--floor", drawing, "--layer", "Rooms", "2"))
                document = ezdxf.readfile(path)
                auditor = document.audit()
                self.assertEqual((len(auditor.errors), len(auditor.fixes)), (0, 0))
                # The original's unit; R12 drawings have none.
                self.assertEqual(document.header.get("$INSUNITS"), 0 if version == "R12" else 6)
                space = document.modelspace()
                original = ezdxf.readfile(drawing).modelspace()
                # Every room's outline is the original's, corner for corner,
                # where it has no arcs (the round column and the bowed wall do).
                drawn = [[tuple(v.dxf.location)[:2] for v in p.vertices] for p in space.query('POLYLINE[layer=="rooms"]')]
                self.assertEqual(len(drawn), 4)
                first = original.query('*[layer=="Rooms"]').query("LWPOLYLINE POLYLINE")[0]
                corners = [tuple(p)[:2] for p in (first.get_points("xy") if first.dxftype() == "LWPOLYLINE"
                                                  else [v.dxf.location for v in first.vertices])]
                self.assertEqual(drawn[0], corners)
                self.assertEqual(len(space.query('POLYLINE[layer=="columns"]')), 2)
                points = [tuple(p.dxf.location)[:2] for p in space.query("POINT")]
                expected = [tuple(sensor) for room in plan["rooms"] for sensor in room["sensors"]]
                self.assertEqual(points, expected)
                # A reach a room's walls or columns cut is what its sensor sees,
                # a closed polyline within reach of it; the others are circles.
                reach = [c for c in space.query('CIRCLE[layer=="coverage"]')]
                cut = [p for p in space.query('POLYLINE[layer=="coverage"]')]
                self.assertEqual(len(reach) + len(cut), len(expected))
                self.assertTrue(all(c.dxf.radius == 1 for c in reach))
                self.assertGreater(len(cut), 0)
                self.assertTrue(all(p.is_closed for p in cut))
                names = [t.dxf.text for t in space.query('TEXT[layer=="notes"]')][:4]
                self.assertEqual(names, [f"{room['name']} - {room['sensorCount']}" for room in plan["rooms"]])
                self.assertEqual([room["name"] for room in plan["rooms"]], ["Office 1", "Hall East", "room 3",
                                                                            "B\u00fcro 2"])


class FloorLegend(unittest.TestCase):
    def test_the_legend_stays_clear_of_the_architects_drawing(self):
        drawing = os.path.join(DRAWINGS, "architect_R2018.dxf")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "plan.dxf")
            run("--floor", drawing, "--layer", "A-AREA", "--columns-layer", "S-COLS", "--names-layer", "A-AREA-IDEN",
                "-o", path, "7.5m")
            document = ezdxf.readfile(path)
            auditor = document.audit()
            self.assertEqual((len(auditor.errors), len(auditor.fixes)), (0, 0))
            # The original's dimension line runs below its rooms: the legend
            # goes below that, on a layer of its own.
            original = ezdxf.bbox.extents(ezdxf.readfile(drawing).modelspace())
            legend = document.modelspace().query('TEXT[layer=="legend"]')
            self.assertGreater(len(legend), 2)
            self.assertIn("legend", {layer.dxf.name for layer in document.layers})
            for line in legend:
                self.assertLess(line.dxf.insert.y + line.dxf.height, original.extmin.y, line.dxf.text)
                self.assertGreaterEqual(line.dxf.insert.x, original.extmin.x)
            self.assertFalse([t for t in document.modelspace().query('TEXT[layer=="notes"]')
                              if t.dxf.text.startswith("Range ")])


class SensorLabels(unittest.TestCase):
    """Every sensor's label is the same device in every format."""

    def test_labels_agree_across_the_formats(self):
        drawing = os.path.join(DRAWINGS, "floor_R2018.dxf")
        for prefix in ([], ["--label-prefix", "Brandmelder-\u00d8-"]):
            with self.subTest(prefix=prefix), tempfile.TemporaryDirectory() as folder:
                given = ["--floor", drawing, "--layer", "Rooms", "--layout", "covering", *prefix]
                plan = json.loads(run(*given, "2"))
                expected = [(room["name"], label) for room in plan["rooms"]
                            for _, label in zip(room["sensors"], room["labels"], strict=True)]
                start = prefix[1] if prefix else "S-"
                # Numbered across the floor, room by room, in order.
                self.assertEqual([label for _, label in expected],
                                 [f"{start}{n:03d}" for n in range(1, len(expected) + 1)])
                rows = list(csv.reader(io.StringIO(run(*given, "--format", "csv", "2"))))
                self.assertEqual(rows[0][-1], "label")
                self.assertEqual([(row[0], row[3]) for row in rows[1:]], expected)
                # The device schedule: a sensor a line, then each room's count.
                lines = run(*given, "--format", "devices", "2").splitlines()
                blank = lines.index("")
                devices = list(csv.reader(lines[:blank]))
                self.assertEqual(devices[0], ["label", "room", "x", "y", "range", "wallClearance", "wall1", "toWall1",
                                              "wall2", "toWall2"])
                self.assertEqual([(row[1], row[0]) for row in devices[1:]], expected)
                self.assertEqual([[float(row[2]), float(row[3])] for row in devices[1:]],
                                 [sensor for room in plan["rooms"] for sensor in room["sensors"]])
                self.assertEqual({(row[4], row[5]) for row in devices[1:]}, {("2", "0")})
                # Set out from the nearest wall, to the millimetre, and a
                # second no nearer, on a side across the first's.
                rooms = {room["name"]: room for room in plan["rooms"]}
                for row in devices[1:]:
                    room = rooms[row[1]]
                    sensor = (float(row[2]), float(row[3]))
                    nearest = min(wall_distance(sensor, ring) for ring in [room["outline"], *room["columns"]])
                    self.assertLessEqual(abs(float(row[7]) - nearest), 0.0005 + 1e-9, row)
                    self.assertGreaterEqual(float(row[9]), float(row[7]), row)
                    sides = "E NE N NW W SW S SE".split()
                    turn = (sides.index(row[8]) - sides.index(row[6])) % 8
                    self.assertIn(turn, (1, 2, 3, 5, 6, 7), row)
                counts = list(csv.reader(lines[blank + 1:]))
                self.assertEqual(counts[0], ["room", "sensors"])
                self.assertEqual(counts[1:], [[room["name"], str(room["sensorCount"])] for room in plan["rooms"]] +
                                 [["total", str(len(expected))]])
                svg = ElementTree.fromstring(run(*given, "--format", "svg", "2"))
                shown = [t.text for t in svg.iter("{http://www.w3.org/2000/svg}text") if t.get("class") == "label"]
                self.assertEqual(shown, [label for _, label in expected])
                # Drawn after every room (a label set apart with its
                # leader), so that no room's floor covers a label reaching
                # past its walls.
                order = [g.get("class") for g in svg if g.tag == "{http://www.w3.org/2000/svg}g"]
                self.assertIn(order[len(plan["rooms"]):], [["labels"], ["leaders", "labels"]])
                self.assertEqual(order[:len(plan["rooms"])], ["room"] * len(plan["rooms"]))
                path = os.path.join(folder, "plan.dxf")
                run(*given, "-o", path, "2")
                document = ezdxf.readfile(path)
                auditor = document.audit()
                self.assertEqual((len(auditor.errors), len(auditor.fixes)), (0, 0))
                self.assertIn("SENSOR", document.blocks)
                inserts = document.modelspace().query('INSERT[name=="SENSOR"]')
                self.assertTrue(all(i.dxf.layer == "sensors" for i in inserts))
                self.assertEqual([(i.get_attrib_text("ROOM"), i.get_attrib_text("LABEL")) for i in inserts],
                                 expected)
                self.assertEqual({i.get_attrib_text("RANGE") for i in inserts}, {"2"})
                # Each label stands at its sensor's POINT.
                points = [tuple(p.dxf.location)[:2] for p in document.modelspace().query("POINT")]
                self.assertEqual([tuple(i.dxf.insert)[:2] for i in inserts], points)

    def test_room_names_keep_clear_of_sensors_labels(self):
        # The architect's drawing: the corridor's name stood on S-011's label.
        drawing = os.path.join(DRAWINGS, "architect_R2018.dxf")
        layers = ["--layer", "A-AREA", "--columns-layer", "S-COLS", "--names-layer", "A-AREA-IDEN"]
        for range_ in ("7.5m", "5m", "3m"):
            with self.subTest(range=range_):
                svg = ElementTree.fromstring(run("--floor", drawing, *layers, "--format", "svg", range_))
                names, labels = [], []
                for group in svg.iter("{http://www.w3.org/2000/svg}g"):
                    for text in group:
                        if text.get("class") not in ("name", "label"):
                            continue
                        # y runs down: from 0.8 of the size above the baseline
                        # to a fifth below; names bold and centred.
                        size = float(text.get("font-size") or group.get("font-size"))
                        x, y = float(text.get("x")), float(text.get("y"))
                        if text.get("class") == "name":
                            width = 0.66 * size * len(text.text)
                            names.append((text.text, (x - width / 2, y - 0.8 * size, x + width / 2, y + 0.2 * size)))
                        else:
                            labels.append((text.text, (x, y - 0.8 * size, x + 0.55 * size * len(text.text),
                                                       y + 0.2 * size)))
                self.assertEqual(len(names), 4)
                self.assertGreater(len(labels), 10)
                for name, a in names:
                    for label, b in labels:
                        self.assertTrue(a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1],
                                        (name, label, a, b))

    def test_labels_of_sensors_side_by_side_do_not_meet(self):
        # At the hairpin's bend two sensors stand a hair apart, one each side
        # of the dividing wall's end: their labels go one above, one below.
        hairpin = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "hairpin.geojson")
        svg = ElementTree.fromstring(run("--floor", hairpin, "--units", "m", "--format", "svg", "7.5"))
        boxes = []
        for group in svg.iter("{http://www.w3.org/2000/svg}g"):
            size = group.get("font-size")
            for text in group:
                if text.get("class") != "label":
                    continue
                # y runs down: the box from 0.8 of the size above the baseline
                # to a fifth below, about 0.55 of the size a character wide.
                x, y, height = float(text.get("x")), float(text.get("y")), float(size)
                boxes.append((x, y - 0.8 * height, x + 0.55 * height * len(text.text), y + 0.2 * height))
        self.assertEqual(len(boxes), 8)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                self.assertTrue(a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1], (a, b))
        # The DXF's labels take the same sides: CAD's STANDARD characters
        # about as wide as high, y up.
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "plan.dxf")
            run("--floor", hairpin, "--units", "m", "-o", path, "7.5")
            boxes = []
            for insert in ezdxf.readfile(path).modelspace().query('INSERT[name=="SENSOR"]'):
                label = insert.get_attrib("LABEL")
                x, y = tuple(label.dxf.insert)[:2]
                height = label.dxf.height
                boxes.append((x, y - 0.2 * height, x + height * len(label.dxf.text), y + 0.8 * height))
        self.assertEqual(len(boxes), 8)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                self.assertTrue(a[2] <= b[0] or b[2] <= a[0] or a[3] <= b[1] or b[3] <= a[1], (a, b))

    def test_a_rectangle_has_no_labels_to_begin_nor_devices_to_list(self):
        for arguments, told in ((["--label-prefix", "FA-"], "--label-prefix begins the labels of a floor's sensors"),
                                (["--format", "devices"], "--format devices lists a floor's sensors")):
            result = subprocess.run([PROGRAM, *arguments, "3", "10", "10"], capture_output=True, text=True)
            self.assertEqual((result.returncode, result.stdout), (2, ""))
            self.assertIn(told, result.stderr)
        # A device schedule is CSV: a .csv file takes it, a .dxf does not.
        drawing = os.path.join(DRAWINGS, "floor_R2018.dxf")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "devices.csv")
            run("--floor", drawing, "--layer", "Rooms", "--layout", "covering", "--format", "devices", "-o", path, "2")
            with open(path, encoding="utf-8") as written:
                self.assertEqual(written.readline(), "label,room,x,y,range,wallClearance,wall1,toWall1,wall2,toWall2\n")
            result = subprocess.run([PROGRAM, "--floor", drawing, "--layer", "Rooms", "--format", "devices", "-o",
                                     os.path.join(folder, "plan.dxf"), "2"], capture_output=True, text=True)
            self.assertEqual(result.returncode, 2)
            self.assertIn("--format devices does not match -o", result.stderr)
            self.assertIn("ending in .csv", result.stderr)


class FurnitureByOthers(unittest.TestCase):
    @unittest.skipUnless(os.path.isdir(LIBRECAD_FURNITURE), "LibreCAD's part library is not installed")
    def test_furniture_from_librecads_library_is_no_room_and_no_wall(self):
        """A flat drawn as walls with furniture blocks made from LibreCAD's own
        part library (its lines and arcs on its layer Contour), as a LibreCAD
        user furnishes a plan: two rooms, the furniture neither room nor wall."""
        from ezdxf.addons import Importer
        drawing = ezdxf.new("R2018")
        drawing.header["$INSUNITS"] = 4
        space = drawing.modelspace()
        for a, b in [((0, 0), (7000, 0)), ((7000, 0), (7000, 3000)), ((7000, 3000), (0, 3000)), ((0, 3000), (0, 0)),
                     ((4000, 0), (4000, 1000)), ((4000, 1900), (4000, 3000))]:
            space.add_line(a, b, dxfattribs={"layer": "Walls"})
        placed = [("Bed-double-E", (500, 1500), 0), ("Chair-lounger-E", (2500, 2900), 0),
                  ("Bathroom-bath-E", (4200, 2500), 0), ("Bathroom-toilet-E", (6900, 1000), 90)]
        for name, at, rotation in placed:
            part = ezdxf.readfile(os.path.join(LIBRECAD_FURNITURE, name + ".dxf"))
            importer = Importer(part, drawing)
            block = drawing.blocks.new(name)
            importer.import_entities(part.modelspace(), block)
            importer.finalize()
            space.add_blockref(name, at, dxfattribs={"layer": "Furniture", "rotation": rotation})
        space.add_text("Bedroom", dxfattribs={"layer": "Text", "insert": (1000, 500), "height": 200})
        space.add_text("Bathroom", dxfattribs={"layer": "Text", "insert": (5000, 500), "height": 200})
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "flat.dxf")
            drawing.saveas(path)
            result = subprocess.run([PROGRAM, "--floor", path, "--format", "json", "5m"], capture_output=True,
                                    text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            plan = json.loads(result.stdout)
            rooms = {room["name"]: room for room in plan["rooms"]}
            self.assertEqual(sorted(rooms), ["Bathroom", "Bedroom"])
            for room in rooms.values():
                self.assertEqual(room["columns"], [])
                self.assertTrue(room["coverage"]["fullyCovered"])
            self.assertIn('sensor-plan: note: 2 rooms found from the walls on the layer "Walls", named as walls\' '
                          "layers are; 1 gap up to 1200 closed\n", result.stderr)



class DrawnTwice(unittest.TestCase):
    def test_a_room_drawn_twice_is_refused_naming_both(self):
        # A room's polyline copied in place, as a slip of the mouse leaves
        # it (starting at another corner), and a hatch holding one loop
        # three times: each would be planned again.
        for twice in ("polyline", "hatch"):
            with self.subTest(twice=twice), tempfile.TemporaryDirectory() as folder:
                document = ezdxf.new("R2018")
                document.header["$INSUNITS"] = 6
                space = document.modelspace()
                corners = [(0, 0), (12, 0), (12, 7), (0, 7)]
                office = space.add_lwpolyline(corners, close=True, dxfattribs={"layer": "Rooms"})
                space.add_lwpolyline([(20, 0), (26, 0), (26, 5), (20, 5)], close=True, dxfattribs={"layer": "Rooms"})
                if twice == "polyline":
                    copy = space.add_lwpolyline(corners[2:] + corners[:2], close=True, dxfattribs={"layer": "Rooms"})
                    expected = (f'the room "room 3" (handle {copy.dxf.handle}) is drawn over the room "room 1" '
                                f'(handle {office.dxf.handle}), the same outline twice: remove one of them')
                else:
                    hatch = space.add_hatch(dxfattribs={"layer": "Rooms"})
                    for _ in range(3):
                        hatch.paths.add_polyline_path([(40, 0), (46, 0), (46, 5), (40, 5)], is_closed=True)
                    # Its loops share its handle, and are named apart.
                    expected = (f'the room "room 4" (handle {hatch.dxf.handle}, loop 2) is drawn over the room '
                                f'"room 3" (handle {hatch.dxf.handle}, loop 1)')
                path = os.path.join(folder, "floor.dxf")
                document.saveas(path)
                result = subprocess.run([PROGRAM, "--floor", path, "--layer", "Rooms", "-o",
                                         os.path.join(folder, "plan.json"), "5"], capture_output=True, text=True)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(expected, result.stderr)
                self.assertEqual(os.listdir(folder), ["floor.dxf"])


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
