"""The browser page as a person uses it: headless Chromium opens the one
HTML file from disk, and for a table of rooms the report and the plan it
shows must be the native programs' own bytes; bad numbers show the programs'
messages and no plan; typing with the keyboard, a running search that can be
stopped or overtaken, the address that follows the form, and the downloads.
Floor plan drawings are given through the file chooser, as a person picks
them: what the page reads, its notes and messages, and every download must
be what sensor-plan says and writes for the same file and options.

Chromium is driven through its DevTools protocol on a pipe (devtools_pipe).

Usage: page_test.py PAGE NATIVE-BUILD-FOLDER
Exits 77 (skipped) when Chromium or the native programs are not there."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zipfile

from devtools_pipe import Browser, find_chromium

# Messages are compared whole, and a long run's progress would be among
# them on a slow machine: sensor-plan writes none here.
os.environ.setdefault("SENSOR_PLAN_PROGRESS", "off")
SKIPPED = 77
# The whole page, engine inside: about 2 MB since it checks and edits
# layouts (Boost's polygon cut among them, built for size).
LARGEST_PAGE = 2100 * 1000
LONGEST_SHOWN_REPORT = 4 << 20
PROMPTS_END = "Input breath of room: "

page = ""
native = ""
browser_path = None
DRAWINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "formats", "drawings")
FLOOR_FORMATS = ("svg", "csv", "json", "dxf", "devices")


def native_report(range_, length, breadth):
    """sensor-layout's lines after its prompts, and its messages."""
    run = subprocess.run([os.path.join(native, "sensor-layout")], input=f"{range_}\n{length}\n{breadth}\n",
                         capture_output=True, text=True, timeout=60)
    return run.stdout[run.stdout.index(PROMPTS_END) + len(PROMPTS_END):], run.stderr


def native_plan(arguments, output_format="svg"):
    """sensor-plan's output and first message line (the rest is the --help hint)."""
    run = subprocess.run([os.path.join(native, "sensor-plan"), "--format", output_format, *arguments],
                         capture_output=True, timeout=300)
    message = run.stderr.decode().split("\n")[0]
    return run.stdout, message + "\n" if message else ""


def plan_arguments(room):
    arguments = ["--layout", room.get("layout", "report")]
    if room.get("layout") == "fewest" and "effort" in room:
        arguments += ["--effort", room["effort"]]
    return arguments + ["--", room["range"], room["length"], room["breadth"]]


def svg_elements(svg_text):
    """Every element of an SVG in document order: its name, attributes and text."""
    import xml.etree.ElementTree as ElementTree
    return [(element.tag, sorted(element.attrib.items()), (element.text or "").strip())
            for element in ElementTree.fromstring(svg_text).iter()]


def native_floor(path, options, output_format="svg"):
    """sensor-plan --floor run beside the drawing, named as the page names it:
    its output, its notes and its first other message line."""
    folder, name = os.path.split(os.path.abspath(path))
    run = subprocess.run([os.path.join(native, "sensor-plan"), "--floor", name, "--format", output_format,
                          *floor_arguments(options)], cwd=folder, capture_output=True, timeout=300)
    lines = run.stderr.decode().splitlines()
    notes = [line[len("sensor-plan: note: "):] for line in lines if line.startswith("sensor-plan: note: ")]
    others = [line for line in lines if not line.startswith("sensor-plan: note: ")]
    return run.stdout, notes, others[0] if others else ""


def floor_arguments(options):
    arguments = ["--layout", options.get("layout", "fewest")]
    if options.get("layout", "fewest") == "fewest":
        arguments += ["--effort", options.get("effort", "1")]
    for key, option in (("clearance", "--wall-clearance"), ("blocked", "--blocked-by"), ("units", "--units"),
                        ("layer", "--layer")):
        if key in options:
            arguments += [option, options[key]]
    for layer in options.get("columns", []):
        arguments += ["--columns-layer", layer]
    for layer in options.get("walls", []):
        arguments += ["--walls-layer", layer]
    if "door" in options:
        arguments += ["--door-width", options["door"]]
    if "background" in options:
        arguments += ["--background", options["background"]]
    if options.get("dimensions") == "yes":
        arguments += ["--dimensions"]
    if "overlaps" in options:
        arguments += ["--overlaps", options["overlaps"]]
    for layer in options.get("names", []):
        arguments += ["--names-layer", layer]
    if "level" in options:
        arguments += ["--level", options["level"]]
    for each in options.get("where", []):
        arguments += ["--where", each]
    return arguments + ["--", options["range"]]


def floor_query(options):
    """The page's address for a floor's options, as the page writes it."""
    pairs = [("floor", "given")]
    for key, value in options.items():
        pairs += [(key, each) for each in value] if isinstance(value, list) else [(key, value)]
    return "?" + urllib.parse.urlencode(pairs)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.browser = Browser(browser_path, cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def shown_svg(self):
        return self.browser.run("""(() => { const svg = document.querySelector('#plan svg');
            return svg === null ? null : new XMLSerializer().serializeToString(svg); })()""")

    def check_room(self, room):
        query = "?" + urllib.parse.urlencode(room)
        self.browser.open(page, query)
        self.browser.settled(timeout=120)
        report, report_messages = native_report(room["range"], room["length"], room["breadth"])
        svg, plan_message = native_plan(plan_arguments(room))
        self.assertEqual(self.browser.text("report"), report)
        expected_problems = (report_messages + plan_message).rstrip("\n")
        self.assertEqual(self.browser.text("error"), expected_problems)
        self.assertEqual(self.browser.visible("error"), expected_problems != "")
        shown = self.shown_svg()
        if plan_message:
            self.assertIsNone(shown, "a plan was drawn beside a message")
        else:
            self.assertEqual(svg_elements(shown), svg_elements(svg.decode()))

    def test_rooms_match_the_programs(self):
        rooms = [
            {"range": "3", "length": "10", "breadth": "10"},
            # Not square, so length and breadth cannot be swapped unseen.
            {"range": "2", "length": "10", "breadth": "6", "layout": "covering"},
            {"range": "2.5", "length": "7", "breadth": "4.5", "layout": "fewest", "effort": "0"},
            {"range": "3", "length": "10", "breadth": "10", "layout": "fewest", "effort": "1"},
            # A range wider than the room, and numbers no float holds exactly.
            {"range": "12", "length": "10", "breadth": "4"},
            {"range": "0.7", "length": "33.3", "breadth": "2.9", "layout": "covering"},
        ]
        for room in rooms:
            with self.subTest(room=room):
                self.check_room(room)

    def test_bad_numbers_show_the_messages_and_no_plan(self):
        rooms = [
            {"range": "x", "length": "10", "breadth": "10"},
            {"range": "3", "length": "10m", "breadth": "10"},
            {"range": "0", "length": "10", "breadth": "10"},
            {"range": "3", "length": "-10", "breadth": "10"},
            {"range": "3", "length": "10", "breadth": "nan"},
            # A field that looks like an option is still a number's field.
            {"range": "--version", "length": "10", "breadth": "10"},
            {"range": "3", "length": "10", "breadth": "10", "layout": "fewest", "effort": "11"},
        ]
        for room in rooms:
            with self.subTest(room=room):
                self.check_room(room)
                self.assertTrue(self.browser.visible("error"))
                self.assertIsNone(self.shown_svg())
                self.assertTrue(self.browser.run(
                    "Array.from(document.querySelectorAll('#downloads button')).every(b => b.disabled)"))

    def test_a_long_report_is_cut_where_the_page_says(self):
        self.browser.open(page, "?range=1&length=1000000&breadth=1")
        self.browser.settled()
        report, _ = native_report("1", "1000000", "1")
        shown = self.browser.text("report")
        self.assertEqual(len(shown), LONGEST_SHOWN_REPORT)
        self.assertEqual(shown, report[:LONGEST_SHOWN_REPORT])
        _, plan_message = native_plan(["1", "1000000", "1"])
        self.assertEqual(self.browser.text("error"),
                         "sensor-layout: the report is longer than this page shows; the sensor-layout program "
                         "writes it whole\n" + plan_message.rstrip("\n"))

    def test_keyboard_alone_plans_a_room_and_the_address_follows(self):
        self.browser.open(page)
        self.browser.run("document.getElementById('range').focus()")
        self.browser.type("3")
        self.browser.key("Tab")
        self.browser.type("10")
        self.browser.key("Tab")
        self.browser.type("6")
        self.browser.wait_for("document.getElementById('report').textContent !== ''")
        self.browser.settled()
        report, _ = native_report("3", "10", "6")
        self.assertEqual(self.browser.text("report"), report)
        self.assertTrue(self.browser.run("location.href.endsWith('?range=3&length=10&breadth=6&layout=report')"))
        # The address opens the same plan.
        address = self.browser.run("location.href")
        shown = self.shown_svg()
        self.browser.command("Page.navigate", {"url": address})
        self.browser.wait_for("document.readyState === 'complete'")
        self.browser.settled()
        self.assertEqual(self.shown_svg(), shown)
        self.assertEqual(self.browser.run("document.getElementById('breadth').value"), "6")

    def test_a_long_search_leaves_the_page_alive_and_can_be_stopped(self):
        # Half a minute natively: far longer than anything below waits.
        long_search = {"range": "1", "length": "12", "breadth": "9", "layout": "fewest", "effort": "10"}
        searching = "document.getElementById('status').textContent.startsWith('searching for')"
        to_covering = """(() => { const field = document.getElementById('layout');
            field.value = 'covering'; field.dispatchEvent(new Event('input', {bubbles: true})); })()"""
        covering_svg, _ = native_plan(["--layout", "covering", "1", "12", "9"])
        self.browser.open(page, "?" + urllib.parse.urlencode(long_search))
        self.browser.wait_for(searching)
        # The page answers at once while the worker searches.
        started = time.monotonic()
        self.assertEqual(self.browser.run("1 + 1"), 2)
        self.assertLess(time.monotonic() - started, 5)
        self.assertTrue(self.browser.visible("cancel"))
        self.browser.run("document.getElementById('cancel').click()")
        self.assertEqual(self.browser.run("document.querySelector('main').dataset.state"), "stopped")
        self.assertIsNone(self.shown_svg())
        # The stopped search is gone: the next room is answered at once.
        self.browser.run(to_covering)
        self.browser.settled(timeout=10)
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(covering_svg.decode()))
        # A new room overtakes a running search.
        self.browser.open(page, "?" + urllib.parse.urlencode(long_search))
        self.browser.wait_for(searching)
        self.browser.run(to_covering)
        self.browser.settled(timeout=10)
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(covering_svg.decode()))

    def test_downloads_are_the_programs_files(self):
        self.browser.open(page, "?range=2&length=10&breadth=6&layout=fewest&effort=1")
        self.browser.settled()
        for output_format in ("svg", "csv", "json", "dxf"):
            with self.subTest(format=output_format):
                name = f"plan-fewest-2-10-6.{output_format}"
                path = os.path.join(self.browser.downloads, name)
                self.browser.run(f"document.querySelector('#downloads button[data-format={output_format}]').click()")
                deadline = time.monotonic() + 30
                while not os.path.exists(path) and time.monotonic() < deadline:
                    time.sleep(0.05)
                expected, _ = native_plan(["--layout", "fewest", "--effort", "1", "2", "10", "6"], output_format)
                time.sleep(0.2)  # the download is renamed into place when complete
                with open(path, "rb") as downloaded:
                    self.assertEqual(downloaded.read(), expected)

    def give_floor(self, path):
        """Picks the file in the page's file chooser, and waits until the page has taken it."""
        given = self.files_given()
        document = self.browser.command("DOM.getDocument")
        chooser = self.browser.command("DOM.querySelector", {"nodeId": document["root"]["nodeId"],
                                                             "selector": "#floor-file"})
        self.browser.command("DOM.setFileInputFiles", {"files": [os.path.abspath(path)],
                                                       "nodeId": chooser["nodeId"]})
        self.browser.wait_for(f"Number(document.querySelector('main').dataset.given || 0) > {given}")

    def files_given(self):
        return int(self.browser.run("document.querySelector('main').dataset.given || '0'"))

    def set_field(self, field, value):
        self.browser.run(f"""(() => {{ const field = document.getElementById({json.dumps(field)});
            field.value = {json.dumps(value)}; field.dispatchEvent(new Event('input', {{bubbles: true}})); }})()""")

    def downloaded(self, name, wait=30):
        """The bytes of a download once complete; the file is then removed, so
        that the next of the same name keeps its name."""
        path = os.path.join(self.browser.downloads, name)
        deadline = time.monotonic() + wait
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(0.2)  # the download is renamed into place when complete
        with open(path, "rb") as downloaded:
            bytes_ = downloaded.read()
        os.remove(path)
        return bytes_

    def shown_notes(self):
        return self.browser.run("Array.from(document.querySelectorAll('#drawing-notes li'), item => item.textContent)")

    def check_floor(self, path, options):
        """Plans the drawing with the options given by the page's address, and
        holds what it shows and every download to sensor-plan's."""
        self.browser.open(page, floor_query(options))
        self.assertTrue(self.browser.visible("floor-again"))
        self.give_floor(path)
        self.browser.settled(timeout=300)
        svg, notes, message = native_floor(path, options)
        self.assertEqual(self.browser.text("error"), message)
        self.assertEqual(self.shown_notes(), notes)
        if message:
            self.assertIsNone(self.shown_svg(), "a plan was drawn beside a message")
            self.assertTrue(self.browser.run(
                "Array.from(document.querySelectorAll('#downloads button')).every(b => b.disabled)"))
            return
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(svg.decode()))
        rows = self.browser.run("Array.from(document.querySelectorAll('#rooms tbody tr'), "
                                "row => Array.from(row.cells, cell => cell.textContent))")
        planned = json.loads(native_floor(path, options, "json")[0])
        self.assertEqual([row[0] for row in rows], [room["name"] for room in planned["rooms"]])
        self.assertEqual([int(row[1]) for row in rows], [len(room["sensors"]) for room in planned["rooms"]])
        base = os.path.splitext(os.path.basename(path))[0] + "-" + options.get("layout", "fewest")
        for output_format in FLOOR_FORMATS:
            with self.subTest(format=output_format):
                self.browser.run(f"document.querySelector('#downloads button[data-format={output_format}]').click()")
                name = base + ("-devices.csv" if output_format == "devices" else "." + output_format)
                self.assertEqual(self.downloaded(name), native_floor(path, options, output_format)[0])

    def test_floors_match_the_programs(self):
        # An indoor map whose rooms repeat and overlap, planned as one.
        def room(name, x0, x1):
            ring = [[x0, 0], [x1, 0], [x1, 6], [x0, 6], [x0, 0]]
            return {"type": "Feature", "properties": {"name": name}, "geometry": {"type": "Polygon", "coordinates": [ring]}}
        overlapping = os.path.join(self.folder, "overlapping.geojson")
        with open(overlapping, "w", encoding="utf-8") as written:
            json.dump({"type": "FeatureCollection", "features": [room("Hall", 0, 10), room("Hall", 0, 10),
                                                                room("Annex", 8, 14)]}, written)
        drawings = [
            (overlapping, {"range": "5", "units": "m", "overlaps": "merge"}),
            (os.path.join(DRAWINGS, "floor_R12.dxf"), {"range": "2.5m", "layer": "Rooms"}),
            (os.path.join(DRAWINGS, "floor_R2018.dxf"),
             {"range": "3m", "layout": "covering", "layer": "rooms", "blocked": "none"}),
            # Mirrored: a lost sign would show; a bare RANGE is in the drawing's unit.
            (os.path.join(DRAWINGS, "mirrored_R2000.dxf"), {"range": "2", "clearance": "0.2", "effort": "0"}),
            (os.path.join(DRAWINGS, "mirrored_arcs_R2000.dxf"), {"range": "3", "blocked": "walls"}),
            (os.path.join(DRAWINGS, "architect_R2018.dxf"),
             {"range": "7.5m", "layer": "A-AREA", "columns": ["S-COLS"], "names": ["A-AREA-IDEN"]}),
            (os.path.join(DRAWINGS, "hatched_R2018.dxf"), {"range": "2.5m"}),
            # Rooms found from walls, doors closed; one through a block.
            (os.path.join(DRAWINGS, "office_walls_R2018.dxf"), {"range": "7.5m"}),
            (os.path.join(DRAWINGS, "office_walls_R2018.dxf"),
             {"range": "7.5m", "walls": ["A-WALL"], "door": "800mm", "background": "all", "dimensions": "yes"}),
            (os.path.join(DRAWINGS, "block_R2000.dxf"), {"range": "2.5", "layer": "Rooms"}),
            (os.path.join(os.path.dirname(DRAWINGS), "..", "..", "docs", "hairpin.geojson"),
             {"range": "7.5", "units": "m"}),
        ]
        for path, options in drawings:
            with self.subTest(drawing=os.path.basename(path), options=options):
                self.check_floor(path, options)

    def test_a_floor_in_longitude_and_latitude(self):
        # Two rooms of an office near Bristol, one with a column, as RFC 7946 gives them.
        def place(x, y):
            return [round(-2.5973 + x / 69000, 9), round(51.4545 + y / 111200, 9)]
        rooms = [("Office", [(0, 0), (14, 0), (14, 6), (0, 6)], [(6, 2), (7, 2), (7, 3), (6, 3)]),
                 ("Store", [(0, 8), (5, 8), (5, 11), (0, 11)], None)]
        features = []
        for name, outline, column in rooms:
            rings = [[place(*p) for p in outline + outline[:1]]]
            if column:
                rings.append([place(*p) for p in column + column[:1]])
            features.append({"type": "Feature", "properties": {"name": name},
                             "geometry": {"type": "Polygon", "coordinates": rings}})
        path = os.path.join(self.folder, "bristol office.geojson")
        with open(path, "w", encoding="utf-8") as drawing:
            json.dump({"type": "FeatureCollection", "features": features}, drawing)
        self.check_floor(path, {"range": "5m"})

    def test_drawings_that_cannot_be_planned_show_the_message_and_no_plan(self):
        text_file = os.path.join(self.folder, "notes.dxf")
        with open(text_file, "w", encoding="utf-8") as notes:
            notes.write("Not a drawing at all\n")
        drawings = [
            (os.path.join(DRAWINGS, "open_R12.dxf"), {"range": "2.5m"}),
            (os.path.join(DRAWINGS, "crossing_R2018.dxf"), {"range": "2.5m"}),
            (os.path.join(DRAWINGS, "studio_R2018.dxf"), {"range": "2.5m"}),  # its header's unit makes it tiny
            (os.path.join(DRAWINGS, "floor_R12.dxf"), {"range": "2.5m"}),  # rooms on which layer?
            (os.path.join(DRAWINGS, "floor_R12.dxf"), {"range": "2.5m", "layer": "Walls"}),
            (os.path.join(DRAWINGS, "mirrored_arcs_R12.dxf"), {"range": "3m"}),  # no unit to turn metres into
            # A room that cannot be planned: too many sensors, or none far
            # enough from the walls that reaches a corner.
            (os.path.join(DRAWINGS, "mirrored_R2000.dxf"), {"range": "0.01"}),
            (os.path.join(DRAWINGS, "mirrored_R2000.dxf"), {"range": "2", "clearance": "1.4"}),
            (text_file, {"range": "2"}),
        ]
        for path, options in drawings:
            with self.subTest(drawing=os.path.basename(path), options=options):
                self.check_floor(path, options)
                self.assertTrue(self.browser.visible("error"))

    def test_an_indoor_map_is_read_then_its_level_chosen_then_planned(self):
        def room(properties, x):
            ring = [[x, 0], [x + 4, 0], [x + 4, 3], [x, 3], [x, 0]]
            return {"type": "Feature", "properties": properties, "geometry": {"type": "Polygon", "coordinates": [ring]}}
        path = os.path.join(self.folder, "indoor map.geojson")
        with open(path, "w") as written:
            json.dump({"type": "FeatureCollection", "features": [
                room({"indoor": "room", "level": "0", "name": "Lab"}, 0),
                room({"indoor": "room", "level": "1", "name": "Office"}, 0),
                room({"indoor": "corridor", "level": "0;1", "name": "Hall"}, 5),
                room({"indoor": "area", "level": "1", "name": "Nook"}, 10)]}, written)
        self.browser.open(page)
        self.assertFalse(self.browser.visible("level-field"))
        self.set_field("units", "m")
        self.give_floor(path)
        self.browser.wait_for("document.getElementById('drawing-summary').textContent !== ''")
        self.browser.wait_for("document.querySelector('main').dataset.state !== 'working'")
        _, _, message = native_floor(path, {"range": "2", "units": "m"})
        self.assertIn("its rooms lie on several levels: 0 (2 rooms), 1 (3 rooms)", message)
        self.assertEqual(self.browser.text("error"), message)
        self.assertTrue(self.browser.visible("level-field"))
        self.assertEqual(self.browser.run("Array.from(document.getElementById('level').options, o => o.text)"),
                         ["its only one", "0 (2 rooms)", "1 (3 rooms)"])
        self.set_field("level", "1")
        self.set_field("where", "indoor=room, indoor=corridor")
        self.set_field("range", "2")
        self.browser.settled(timeout=120)
        options = {"range": "2", "units": "m", "level": "1", "where": ["indoor=room", "indoor=corridor"]}
        svg, notes, message = native_floor(path, options)
        self.assertEqual(message, "")
        self.assertEqual(self.browser.text("error"), "")
        self.assertEqual(self.shown_notes(), notes)
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(svg.decode()))
        self.assertIn("level=1", self.browser.run("location.search"))
        self.assertIn("where=indoor%3Droom", self.browser.run("location.search"))

    def test_an_imdf_archive_dropped_is_read_as_its_units_and_levels(self):
        def feature(kind, identity, x, properties):
            ring = [[x, 0], [x + 4, 0], [x + 4, 3], [x, 3], [x, 0]]
            return {"id": identity, "type": "Feature", "feature_type": kind, "properties": properties,
                    "geometry": {"type": "Polygon", "coordinates": [ring]}}
        levels = {"type": "FeatureCollection", "features": [
            feature("level", "L0", -1, {"ordinal": 0, "short_name": {"en": "G"}}),
            feature("level", "L1", -1, {"ordinal": 1, "name": {"de": "Erster Stock"}})]}
        units = {"type": "FeatureCollection", "features": [
            feature("unit", "U1", 0, {"category": "room", "name": {"en": "Lab"}, "level_id": "L0"}),
            feature("unit", "U2", 5, {"category": "walkway", "name": None, "level_id": "L0"}),
            feature("unit", "U3", 0, {"category": "office", "name": {"de": "Büro"}, "level_id": "L1"})]}
        path = os.path.join(self.folder, "venue.imdf")
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
            archive.writestr("manifest.json", '{"version": "1.0.0"}')
            archive.writestr("level.geojson", json.dumps(levels))
            archive.writestr("unit.geojson", json.dumps(units, ensure_ascii=False))
        self.browser.open(page)
        self.set_field("units", "m")
        self.give_floor(path)
        self.browser.wait_for("document.getElementById('drawing-summary').textContent !== ''")
        self.browser.wait_for("document.querySelector('main').dataset.state !== 'working'")
        _, _, message = native_floor(path, {"range": "2", "units": "m"})
        self.assertIn('its rooms lie on several levels: 0 "G" (2 rooms), 1 "Erster Stock" (1 room)', message)
        self.assertEqual(self.browser.text("error"), message)
        self.assertEqual(self.browser.run("Array.from(document.getElementById('level').options, o => o.text)"),
                         ["its only one", "0 G (2 rooms)", "1 Erster Stock (1 room)"])
        self.set_field("level", "1")
        self.set_field("range", "2")
        self.browser.settled(timeout=120)
        svg, notes, message = native_floor(path, {"range": "2", "units": "m", "level": "1"})
        self.assertEqual(message, "")
        self.assertEqual(self.browser.text("error"), "")
        self.assertEqual(self.shown_notes(), notes)
        self.assertIn("levels are named by the archive's \"level.geojson\", by their ordinals", notes)
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(svg.decode()))

    def test_a_drawing_is_read_then_its_layer_chosen_then_planned(self):
        # As a person would: the drawing first, which shows what it holds and
        # why it needs a layer; then the layer and the range.
        path = os.path.join(DRAWINGS, "floor_R2000.dxf")
        self.browser.open(page)
        self.give_floor(path)
        self.browser.wait_for("document.getElementById('drawing-summary').textContent !== ''")
        self.browser.wait_for("document.querySelector('main').dataset.state !== 'working'")
        _, _, message = native_floor(path, {"range": "2.5m"})
        self.assertEqual(self.browser.text("error"), message)
        self.assertEqual(self.browser.run("Array.from(document.getElementById('layer').options, o => o.value)"),
                         ["", "Rooms", "Furniture"])
        self.assertIsNone(self.shown_svg())
        self.set_field("layer", "Rooms")
        self.browser.wait_for("document.getElementById('drawing-summary').textContent.includes('rooms')")
        self.assertFalse(self.browser.visible("error"))
        self.assertEqual(self.browser.run("document.querySelector('main').dataset.state"), "waiting")
        self.assertEqual(self.browser.text("drawing-summary"), "floor_R2000.dxf: 4 rooms: Office 1, Hall East, room 3, "
                         "Büro 2; on the layer Rooms; drawn in m.")
        self.set_field("range", "2.5m")
        self.browser.settled(timeout=120)
        options = {"range": "2.5m", "layer": "Rooms", "blocked": "walls,columns"}
        svg, _, _ = native_floor(path, options)
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(svg.decode()))
        self.assertTrue(self.browser.run("location.search").startswith("?floor=given&range=2.5m&layout=fewest"))
        # Choosing a room in the table shows it whole in the plan's frame,
        # though the drawing's far room makes it a speck of the whole.
        self.browser.run("document.querySelectorAll('#rooms .room-name')[1].click()")
        frame = self.browser.run("(() => { const r = document.querySelector('#plan svg').getBoundingClientRect(); "
                                 "return [r.left, r.top, r.right, r.bottom]; })()")
        room = self.browser.run("(() => { const r = document.querySelector('#room-2 .floor').getBoundingClientRect(); "
                                "return [r.left, r.top, r.right, r.bottom]; })()")
        self.assertGreater(float(self.browser.run("document.getElementById('plan').dataset.zoom")), 1)
        for k in (0, 1):
            self.assertGreaterEqual(room[k], frame[k] - 1)
            self.assertLessEqual(room[k + 2], frame[k + 2] + 1)
        # It fills the frame one way or the other.
        self.assertGreater(max((room[2] - room[0]) / (frame[2] - frame[0]),
                               (room[3] - room[1]) / (frame[3] - frame[1])), 0.8)
        # 0 shows the plan whole again; the drawing in it is never changed.
        self.browser.run("document.getElementById('plan').dispatchEvent(new KeyboardEvent('keydown', {key: '0'}))")
        self.assertEqual(self.browser.run("document.getElementById('plan').dataset.zoom"), "1")
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(svg.decode()))

    def test_the_plan_zooms_and_moves_by_wheel_drag_keys_and_pinch(self):
        path = os.path.join(DRAWINGS, "architect_R2018.dxf")
        options = {"range": "7.5m", "layer": "A-AREA", "columns": ["S-COLS"], "names": ["A-AREA-IDEN"]}
        self.browser.open(page, floor_query(options))
        self.give_floor(path)
        self.browser.settled(timeout=120)
        written = self.browser.run("document.querySelector('#plan svg').getAttribute('viewBox')")
        self.browser.run("document.getElementById('plan').scrollIntoView()")
        frame = self.browser.run("(() => { const r = document.getElementById('plan').getBoundingClientRect(); "
                                 "return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        zoom = lambda: float(self.browser.run("document.getElementById('plan').dataset.zoom"))
        box = lambda: [float(v) for v in self.browser.run(
            "document.querySelector('#plan svg').getAttribute('viewBox')").split()]
        # The wheel zooms in about the pointer: the point under it stays put.
        under = lambda: self.browser.run(f"""(() => {{ const svg = document.querySelector('#plan svg');
            const p = new DOMPoint({frame[0]}, {frame[1]}).matrixTransform(svg.getScreenCTM().inverse());
            return [p.x, p.y]; }})()""")
        before = under()
        self.browser.command("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": frame[0], "y": frame[1],
                                                          "deltaX": 0, "deltaY": -300})
        self.browser.wait_for("Number(document.getElementById('plan').dataset.zoom) > 1.2")
        after = under()
        self.assertAlmostEqual(after[0], before[0], delta=abs(box()[2]) / 100)
        self.assertAlmostEqual(after[1], before[1], delta=abs(box()[3]) / 100)
        # A drag moves the drawing with the pointer: its view goes the other way.
        left = box()[0]
        for kind, x in (("mousePressed", frame[0]), ("mouseMoved", frame[0] + 60), ("mouseReleased", frame[0] + 60)):
            self.browser.command("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": frame[1], "button": "left",
                                                              "buttons": 1 if kind != "mouseReleased" else 0,
                                                              "clickCount": 1})
        self.assertLess(box()[0], left)
        # Keys: + zooms in, - out, an arrow moves, 0 puts back the drawing's own view.
        self.browser.run("document.getElementById('plan').focus()")
        level = zoom()
        self.browser.key("+", "+")
        self.assertGreater(zoom(), level)
        self.browser.key("-", "-")
        self.assertAlmostEqual(zoom(), level, places=6)
        top = box()[1]
        self.browser.key("ArrowDown")
        self.assertGreater(box()[1], top)
        self.browser.key("0", "0")
        self.assertEqual(self.browser.run("document.querySelector('#plan svg').getAttribute('viewBox')"), written)
        self.assertEqual(zoom(), 1)
        # Two fingers drawn apart zoom in.
        touches = lambda spread: [{"x": frame[0] - spread, "y": frame[1], "id": 1},
                                  {"x": frame[0] + spread, "y": frame[1], "id": 2}]
        self.browser.command("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": touches(20)})
        for spread in (40, 60, 80):
            self.browser.command("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": touches(spread)})
        self.browser.command("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.assertGreater(zoom(), 2)

    def test_a_sensor_dragged_away_shows_its_gap_at_once_and_undo_closes_it(self):
        path = os.path.join(DRAWINGS, "architect_R2018.dxf")
        options = {"range": "7.5m", "layer": "A-AREA", "columns": ["S-COLS"], "names": ["A-AREA-IDEN"]}
        self.browser.open(page, floor_query(options))
        self.give_floor(path)
        self.browser.settled(timeout=120)
        self.browser.run("document.getElementById('plan').scrollIntoView()")
        gaps = lambda: self.browser.run("document.querySelectorAll('#plan path.uncovered').length")
        edits = lambda: int(self.browser.run("document.getElementById('plan').dataset.edits || '0'"))
        row = lambda: self.browser.run("Array.from(document.querySelector('#rooms tbody tr').cells, c => c.textContent)")
        sensor = lambda k: self.browser.run(f"""(() => {{
            const r = document.querySelectorAll('#room-1 circle.sensor')[{k}].getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2]; }})()""")
        self.assertEqual(gaps(), 0)
        planned_row = row()
        self.assertEqual(planned_row[5], "covered")

        def mouse(kind, x, y, clicks=1):
            self.browser.command("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                              "buttons": 0 if kind == "mouseReleased" else 1,
                                                              "clickCount": clicks})

        def control(key, shift=False):
            for kind in ("keyDown", "keyUp"):
                self.browser.command("Input.dispatchKeyEvent", {
                    "type": kind, "key": key.upper() if shift else key, "code": "Key" + key.upper(),
                    "windowsVirtualKeyCode": ord(key.upper()), "modifiers": 2 | (8 if shift else 0)})

        def checked_natively(csv_bytes, output_format="csv"):
            with tempfile.NamedTemporaryFile("wb", suffix=".csv", delete=False) as out:
                out.write(csv_bytes)
            try:
                folder, name = os.path.split(os.path.abspath(path))
                return subprocess.run([os.path.join(native, "sensor-plan"), "--floor", name, "--check", out.name,
                                       "--format", output_format, *floor_arguments(options)[4:]], cwd=folder,
                                      capture_output=True, timeout=300)
            finally:
                os.remove(out.name)

        # The open office's first sensor dragged 3 m (150 pixels) right:
        # the corner it covered is hatched while the pointer moves.
        x, y = sensor(0)
        before = edits()
        mouse("mousePressed", x, y)
        for step in range(1, 11):
            mouse("mouseMoved", x + 15 * step, y)
        self.browser.wait_for("document.querySelectorAll('#plan path.uncovered').length > 0", timeout=30)
        mouse("mouseReleased", x + 150, y)
        # Until the last move is answered, the page still shows an earlier one.
        self.browser.wait_for(f"Number(document.getElementById('plan').dataset.edits) > {before} && "
                              "document.getElementById('plan').dataset.editing === 'idle' && "
                              "document.querySelector('#rooms tbody tr').cells[5].textContent === 'not covered'")
        took = float(self.browser.run("document.getElementById('plan').dataset.editTook"))
        print(f"\n  a room of {planned_row[1]} sensors certified again and the floor redrawn in {took:.1f} ms",
              file=sys.stderr)
        base = "architect_R2018-fewest"
        self.browser.run("document.querySelector('#downloads button[data-format=csv]').click()")
        moved_csv = self.downloaded(base + ".csv")
        moved = checked_natively(moved_csv)
        self.assertEqual(moved.returncode, 1)
        self.assertIn('sensor-plan: the room "Open Office" (handle 38) is not covered', moved.stderr.decode())
        # The page's drawing of the gap is the program's, byte for byte.
        self.browser.run("document.querySelector('#downloads button[data-format=svg]').click()")
        self.assertEqual(self.downloaded(base + ".svg"), checked_natively(moved_csv, "svg").stdout)
        # Undone, the gap closes, and the plan downloaded checks clean.
        self.browser.run("document.getElementById('plan').focus()")
        control("z")
        self.browser.wait_for("document.querySelectorAll('#plan path.uncovered').length === 0 && "
                              "document.getElementById('plan').dataset.editing === 'idle' && "
                              "document.querySelector('#rooms tbody tr').cells[5].textContent === 'covered'")
        self.browser.run("document.querySelector('#downloads button[data-format=csv]').click()")
        back = self.downloaded(base + ".csv")
        self.assertEqual(back, native_floor(path, options, "csv")[0])
        self.assertEqual(checked_natively(back).returncode, 0)
        # Done again, the gap is back.
        control("y")
        self.browser.wait_for("document.querySelectorAll('#plan path.uncovered').length > 0")
        control("z")
        self.browser.wait_for("document.querySelectorAll('#plan path.uncovered').length === 0")
        # A sensor chosen and deleted, then one added by a double click.
        count = int(row()[1])
        x, y = sensor(1)
        mouse("mousePressed", x, y)
        mouse("mouseReleased", x, y)
        self.browser.key("Delete")
        self.browser.wait_for(f"document.querySelector('#rooms tbody tr').cells[1].textContent === '{count - 1}'")
        mouse("mousePressed", x, y, 1)
        mouse("mouseReleased", x, y, 1)
        mouse("mousePressed", x, y, 2)
        mouse("mouseReleased", x, y, 2)
        self.browser.wait_for(f"document.querySelector('#rooms tbody tr').cells[1].textContent === '{count}'")
        self.assertEqual(row()[5], "covered")

    def test_a_new_drawing_replaces_the_last_in_every_download(self):
        first = os.path.join(DRAWINGS, "mirrored_R2000.dxf")
        second = os.path.join(DRAWINGS, "mirrored_arcs_R2000.dxf")
        options = {"range": "3"}
        self.browser.open(page, floor_query(options))
        self.give_floor(first)
        self.browser.settled(timeout=120)
        self.give_floor(second)
        self.browser.settled(timeout=120)
        self.browser.run("document.querySelector('#downloads button[data-format=dxf]').click()")
        self.assertEqual(self.downloaded("mirrored_arcs_R2000-fewest.dxf"), native_floor(second, options, "dxf")[0])

    def test_a_drawing_dropped_anywhere_is_planned(self):
        path = os.path.join(DRAWINGS, "mirrored_arcs_R2000.dxf")
        options = {"range": "3", "blocked": "walls"}
        self.browser.open(page, floor_query(options))
        # On the heading, far from the file chooser; the page says where it may go.
        heading = self.browser.run("(() => { const r = document.querySelector('h1').getBoundingClientRect(); "
                                   "return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        self.browser.drag(path, *heading, kinds=("dragEnter", "dragOver"))
        self.assertTrue(self.browser.visible("drop-hint"))
        self.browser.drag(path, *heading, kinds=("drop",))
        self.assertFalse(self.browser.visible("drop-hint"))
        self.browser.wait_for("document.querySelector('main').dataset.given === '1'")
        self.browser.settled(timeout=120)
        self.browser.run("document.querySelector('#downloads button[data-format=dxf]').click()")
        self.assertEqual(self.downloaded("mirrored_arcs_R2000-fewest.dxf"), native_floor(path, options, "dxf")[0])

    def test_a_floor_prints_with_its_rooms_and_without_the_fields(self):
        pdftotext = shutil.which("pdftotext")
        if pdftotext is None:
            self.skipTest("poppler's pdftotext is not installed")
        path = os.path.join(DRAWINGS, "architect_R2018.dxf")
        options = {"range": "7.5m", "layer": "A-AREA", "columns": ["S-COLS"], "names": ["A-AREA-IDEN"]}
        self.browser.open(page, floor_query(options))
        self.assertTrue(self.browser.run("document.getElementById('print').disabled"))
        self.give_floor(path)
        self.browser.settled(timeout=120)
        self.assertFalse(self.browser.run("document.getElementById('print').disabled"))
        import base64
        printed = self.browser.command("Page.printToPDF", {"printBackground": True, "preferCSSPageSize": True})
        pdf = os.path.join(self.folder, "printed.pdf")
        with open(pdf, "wb") as file:
            file.write(base64.b64decode(printed["data"]))
        text = subprocess.run([pdftotext, "-layout", pdf, "-"], capture_output=True, text=True, check=True,
                              timeout=60).stdout
        labels = json.loads(native_floor(path, options, "json")[0])
        for room in labels["rooms"]:
            self.assertIn(f"{room['name']} - {len(room['sensors'])}", text)
            for label in room["labels"]:
                self.assertIn(label, text)
        self.assertIn("Farthest point", text)
        # The device schedule on the next page: each sensor's label, room and place.
        self.assertIn("Device schedule", text)
        rows = {tuple(line.split()) for line in text.splitlines()}
        for room in labels["rooms"]:
            for label, (x, y) in zip(room["labels"], room["sensors"], strict=True):
                self.assertIn((label, *room["name"].split(), str(x).removesuffix(".0"), str(y).removesuffix(".0")),
                              rows)
        # The fields and buttons are left out.
        for left_out in ("Range of sensor", "Download the plan", "Zoom with the wheel", "choose one to see it"):
            self.assertNotIn(left_out, text)
        self.assertIn("Rooms, as they are planned", text)
        # On A3, landscape, at the largest standard scale at which the whole
        # drawing (in millimetres) fits 400 x 230 mm of it, drawn at that scale.
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, timeout=60).stdout
        self.assertRegex(info, r"Page size:\s+119\d\.\d+ x 84\d\.\d+ pts \(A3\)")
        _, _, width, height = (float(v) for v in self.browser.run(
            "document.querySelector('#plan svg').getAttribute('viewBox')").split())
        scale = next(step * 10 ** power for power in range(10) for step in (1, 2, 5)
                     if width / (step * 10 ** power) <= 400 and height / (step * 10 ** power) <= 230)
        self.assertIn(f"Scale 1:{scale} on A3, landscape", text)
        # A title block as the program's sheet has: the drawing, its counts
        # and the day it was last changed.
        total = labels["total"]
        self.assertIn("architect_R2018.dxf", text)
        self.assertIn(f"{total['sensorCount']} sensors in {total['rooms']} rooms", text)
        changed = time.strftime("%Y-%m-%d", time.gmtime(os.path.getmtime(path)))
        self.assertIn(f"Date {changed}", text)
        self.browser.command("Emulation.setEmulatedMedia", {"media": "print"})
        shown = self.browser.run("(() => { const r = document.querySelector('#plan svg').getBoundingClientRect(); "
                                 "return [r.width, r.height]; })()")
        self.browser.command("Emulation.setEmulatedMedia", {"media": ""})
        millimetre = 96 / 25.4
        self.assertAlmostEqual(shown[0] / millimetre, width / scale, delta=0.05)
        self.assertAlmostEqual(shown[1] / millimetre, height / scale, delta=0.05)

    def test_a_long_floor_search_can_be_stopped(self):
        path = os.path.join(DRAWINGS, "architect_R2018.dxf")
        options = {"range": "2.5m", "layer": "A-AREA", "columns": ["S-COLS"], "effort": "10"}
        self.browser.open(page, floor_query(options))
        self.give_floor(path)
        # The room and how many sensors its search tries, as it goes.
        self.browser.wait_for("/^room 1 of 3: room 1, searching [0-9]+ sensors?$/"
                              ".test(document.getElementById('status').textContent)")
        started = time.monotonic()
        self.assertEqual(self.browser.run("1 + 1"), 2)
        self.assertLess(time.monotonic() - started, 5)
        self.browser.run("document.getElementById('cancel').click()")
        self.assertEqual(self.browser.run("document.querySelector('main').dataset.state"), "stopped")
        self.assertIsNone(self.shown_svg())
        done = len(self.browser.run("Array.from(document.querySelectorAll('#rooms tbody tr'))"))
        self.assertLess(done, 3)
        self.assertTrue(self.browser.text("status").startswith(f"Stopped after {done} of 3 rooms"))
        # A quicker search of the same drawing is answered at once.
        self.set_field("effort", "0")
        self.browser.settled(timeout=120)
        quick = dict(options, effort="0")
        self.assertEqual(svg_elements(self.shown_svg()), svg_elements(native_floor(path, quick)[0].decode()))

    def test_schedules_match_the_programs(self):
        path = os.path.join(self.folder, "building rooms.csv")
        with open(path, "w", encoding="utf-8") as schedule:
            # Rectangles not square, an outline room, a column not read.
            schedule.write("name,range,length,breadth,outline,area\n"
                           "Meeting 1,2.5,6,4,,24\n"
                           "\"Hall, east\",3,,,0 0; 10 0; 10 6; 4 6; 4 3; 0 3,48\n"
                           "Store,2,2,3,,6\n")
        bad = os.path.join(self.folder, "bad.csv")
        with open(bad, "w", encoding="utf-8") as schedule:
            schedule.write("name,range,length\nA,2,3\n")
        cases = [
            (path, {"layout": "figures", "effort": "1", "blocked": "walls,columns"}, []),
            (path, {"layout": "fewest", "effort": "0", "blocked": "none"},
             ["--layout", "fewest", "--effort", "0", "--blocked-by", "none"]),
            (path, {"layout": "covering", "blocked": "walls"}, ["--layout", "covering", "--blocked-by", "walls"]),
            (bad, {"layout": "figures", "effort": "1", "blocked": "walls,columns"}, []),
        ]
        for schedule, options, arguments in cases:
            with self.subTest(schedule=os.path.basename(schedule), options=options):
                if options["layout"] == "figures":
                    arguments = ["--effort", options["effort"], "--blocked-by", options["blocked"]]
                self.browser.open(page, "?" + urllib.parse.urlencode(dict(schedule="given", **options)))
                self.give_floor(schedule)
                self.browser.settled(timeout=120)
                folder, name = os.path.split(schedule)

                def natively(output_format):
                    run = subprocess.run([os.path.join(native, "sensor-plan"), "--rooms", name, "--format",
                                          output_format, *arguments], cwd=folder, capture_output=True, timeout=300)
                    lines = run.stderr.decode().splitlines()
                    notes = [line[len("sensor-plan: note: "):] for line in lines
                             if line.startswith("sensor-plan: note: ")]
                    others = [line for line in lines if not line.startswith("sensor-plan: note: ")]
                    return run.stdout, notes, others[0] if others else ""
                csv, notes, message = natively("csv")
                self.assertEqual(self.browser.text("error"), message)
                self.assertEqual(self.shown_notes(), notes)
                if message:
                    self.assertTrue(self.browser.run(
                        "Array.from(document.querySelectorAll('#downloads button')).every(b => b.disabled)"))
                    continue
                rows = self.browser.run("Array.from(document.querySelectorAll('#rooms tbody tr'), "
                                        "row => row.cells[0].textContent)")
                self.assertEqual(rows, ["Meeting 1", "Hall, east", "Store"])
                base = "building rooms-" + options["layout"]
                for output_format, expected in (("csv", csv), ("json", natively("json")[0])):
                    self.browser.run(
                        f"document.querySelector('#downloads button[data-format={output_format}]').click()")
                    self.assertEqual(self.downloaded(f"{base}.{output_format}"), expected)

    def test_the_page_is_one_small_file(self):
        self.assertLessEqual(os.path.getsize(page), LARGEST_PAGE)
        with open(page, encoding="utf-8") as text:
            html = text.read()
        # Nothing is fetched from anywhere: no address outside the page.
        for reference in ("src=\"http", "href=\"http", "import(", "fetch(\"http"):
            self.assertNotIn(reference, html)


def main():
    global page, native, browser_path
    page, native = sys.argv[1], sys.argv[2]
    browser_path = find_chromium()
    if browser_path is None:
        print("chromium is not installed: skipped")
        return SKIPPED
    for program in ("sensor-layout", "sensor-plan"):
        if not os.access(os.path.join(native, program), os.X_OK):
            print(f"no native {program} in {native} to compare with (build the release preset first): skipped")
            return SKIPPED
    result = unittest.main(argv=[sys.argv[0], *sys.argv[3:]], exit=False, verbosity=2).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
