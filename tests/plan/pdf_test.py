"""sensor-plan's PDF as poppler reads it: the sheet's size, every sensor's
label and room's count in the text, the scale and date in the title block,
every font embedded, and the same bytes each run.

Usage: pdf_test.py PATH-TO-sensor-plan   (exits 77, skipped, without poppler
or a sensor-plan built with PDF)"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from xml.etree import ElementTree

# Messages are compared whole, and a long run's progress would be among
# them on a slow machine: sensor-plan writes none here.
os.environ.setdefault("SENSOR_PLAN_PROGRESS", "off")
PROGRAM = None
DRAWINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "formats", "drawings")
ARCHITECT = ["--floor", os.path.join(DRAWINGS, "architect_R2018.dxf"), "--layer", "A-AREA", "--columns-layer",
             "S-COLS", "--names-layer", "A-AREA-IDEN"]


def run(*arguments):
    result = subprocess.run([PROGRAM, *arguments], capture_output=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"{arguments}: status {result.returncode}: {result.stderr.decode()}")
    return result.stdout


def poppler(tool, path):
    # pdftotext writes to a file unless told "-".
    extra = ["-"] if tool == "pdftotext" else []
    return subprocess.run([tool, path, *extra], capture_output=True, text=True, check=True, timeout=60).stdout


class FloorPdf(unittest.TestCase):
    def test_a_millimetre_drawing_prints_at_a_standard_scale_with_every_label(self):
        # 18.4 m by 11.3 m: 1:50 fits an A3 sheet's drawing area, 1:100 an A4's.
        for sheet, size, scale, prefix in (("A3", "1190.55 x 841.89 pts (A3)", "1:50", []),
                                           ("A4", "841.89 x 595.276 pts (A4)", "1:100",
                                            ["--label-prefix", "Brandmelder-\u00d8-"])):
            plan = json.loads(run(*ARCHITECT, *prefix, "7.5m"))
            labels = [label for room in plan["rooms"] for label in room["labels"]]
            counts = [f"{room['name']} - {room['sensorCount']}" for room in plan["rooms"]]
            with self.subTest(sheet=sheet), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "plan.pdf")
                run(*ARCHITECT, *prefix, "--sheet", sheet, "--date", "2027-01-02", "-o", path, "7.5m")
                info = poppler("pdfinfo", path)
                self.assertIn(f"Page size:       {size}", info)
                self.assertGreaterEqual(int(re.search(r"Pages:\s+(\d+)", info).group(1)), 2)
                self.assertIn("Title:           architect_R2018.dxf", info)
                text = poppler("pdftotext", path)
                # Each label beside its dot and in the device schedule.
                words = re.findall(r"\S+", text)
                for label in labels:
                    self.assertEqual(words.count(label), 2, label)
                for count in counts:
                    self.assertIn(count, text)
                self.assertIn(f"Scale {scale} on {sheet}", text)
                self.assertIn("Date 2027-01-02", text)
                self.assertIn("Device schedule, positions in mm", text)
                # Every font is in the file.
                fonts = poppler("pdffonts", path).splitlines()[2:]
                self.assertTrue(fonts)
                self.assertTrue(all(line.split()[-5] == "yes" for line in fonts), fonts)
                again = os.path.join(folder, "again.pdf")
                run(*ARCHITECT, *prefix, "--sheet", sheet, "--date", "2027-01-02", "-o", again, "7.5m")
                with open(path, "rb") as first, open(again, "rb") as second:
                    self.assertEqual(first.read(), second.read())

    def test_the_device_schedule_stays_within_its_margins_page_after_page(self):
        # At 1.5 m the architect's floor takes 150 sensors: four pages of
        # schedule on A4, each row clear of the sheet's 10 mm margin.
        plan = json.loads(run(*ARCHITECT, "1.5m"))
        labels = [label for room in plan["rooms"] for label in room["labels"]]
        self.assertGreater(len(labels), 100)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "plan.pdf")
            run(*ARCHITECT, "--sheet", "A4", "-o", path, "1.5m")
            boxes = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True, check=True,
                                   timeout=60).stdout
        space = "{http://www.w3.org/1999/xhtml}"
        pages = ElementTree.fromstring(boxes).iter(space + "page")
        margin = 9 * 72 / 25.4  # the margin, less a descender
        listed = []
        said = []  # which sheet of them all each says it is
        for number, page in enumerate(pages, 1):
            height = float(page.get("height"))
            words = [word.text for word in page.iter(space + "word")]
            said.append(next(" ".join(words[k:k + 4]) for k in range(len(words)) if words[k].lower() == "sheet"))
            for word in page.iter(space + "word"):
                self.assertGreaterEqual(float(word.get("yMin")), margin, (number, word.text))
                self.assertLessEqual(float(word.get("yMax")), height - margin, (number, word.text))
                if number > 1 and word.text in labels and float(word.get("xMin")) < 2 * margin:
                    listed.append(word.text)
        self.assertGreater(number, 3)
        self.assertEqual([each.lower() for each in said], [f"sheet {k} of {number}" for k in range(1, number + 1)])
        # Every sensor once in the schedule, in order.
        self.assertEqual(listed, labels)

    def test_the_date_is_the_drawings_unless_given(self):
        with tempfile.TemporaryDirectory() as folder:
            # A drawing last changed on 29 February 2024, late in the day (UTC).
            drawing = os.path.join(folder, "office.dxf")
            shutil.copyfile(ARCHITECT[1], drawing)
            changed = 1709249400  # 2024-02-29T23:30:00Z
            os.utime(drawing, (changed, changed))
            path = os.path.join(folder, "plan.pdf")
            run("--floor", drawing, *ARCHITECT[2:], "-o", path, "7.5m")
            text = poppler("pdftotext", path)
            self.assertIn("Date 2024-02-29", text)
            self.assertIn("Title:           office.dxf", poppler("pdfinfo", path))

    def test_the_title_block_names_the_project_drawing_revision_and_designer(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "plan.pdf")
            fields = ["--project", "Smith & Söhne, Haus B", "--drawing-number", "E-601", "--revision", "C",
                      "--designer", "A. Ingenieur"]
            run(*ARCHITECT, *fields, "-o", path, "7.5m")
            lines = poppler("pdftotext", path).splitlines()
            for line in ("Project: Smith & Söhne, Haus B", "Drawing E-601, revision C", "Designed by A. Ingenieur"):
                self.assertIn(line, lines)
            # Other formats take the same options and write none of them.
            svg = subprocess.run([PROGRAM, *ARCHITECT, *fields, "--format", "svg", "7.5m"], capture_output=True,
                                 timeout=300)
            self.assertEqual(svg.returncode, 0)
            self.assertNotIn(b"E-601", svg.stdout)

    def test_a_checked_layout_prints_as_checked_with_its_gap(self):
        with tempfile.TemporaryDirectory() as folder:
            drawn = os.path.join(DRAWINGS, "detectors_R2018.dxf")
            path = os.path.join(folder, "checked.pdf")
            result = subprocess.run([PROGRAM, *ARCHITECT, "--check", drawn, "--sensors-layer", "E-FIRE-DETC", "-o", path,
                                     "7.5m"], capture_output=True, timeout=300)
            self.assertEqual(result.returncode, 1)  # the cupboard hides a corner of the office
            text = poppler("pdftotext", path)
            self.assertIn("checked layout: 14 sensors in 4 rooms", text)
            self.assertIn("Not all covered", text)

    @unittest.skipUnless(shutil.which("pdftocairo"), "poppler's pdftocairo is not installed")
    def test_the_drawing_behind_the_plan_is_drawn_in_grey_when_asked(self):
        grey = "stroke:rgb(61.9"  # 0x9E9E9E, as pdftocairo writes it
        office = os.path.join(DRAWINGS, "office_walls_R2018.dxf")
        with tempfile.TemporaryDirectory() as folder:
            strokes = {}
            for background in ("none", "all"):
                path = os.path.join(folder, background + ".pdf")
                run("--floor", office, "--background", background, "--date", "2027-01-05", "-o", path, "7.5m")
                subprocess.run(["pdftocairo", "-svg", path, path + ".svg"], check=True, timeout=60)
                with open(path + ".svg") as drawn:
                    strokes[background] = drawn.read().count(grey)
            self.assertEqual(strokes, {"none": 0, "all": 1})
            # The drawing's texts too: each room's area, as it writes it.
            for background, areas in (("none", 0), ("all", 12)):
                words = subprocess.run(["pdftotext", "-f", "1", "-l", "1", os.path.join(folder, background + ".pdf"),
                                        "-"], capture_output=True, text=True, check=True, timeout=60).stdout
                self.assertEqual(words.count("21.8 m2"), areas, background)
            # Dimensioned, the sheet gives each sensor's two distances.
            dimensioned = os.path.join(folder, "dimensioned.pdf")
            run("--floor", office, "--dimensions", "--date", "2027-01-05", "-o", dimensioned, "7.5m")
            sheet = subprocess.run(["pdftotext", "-f", "1", "-l", "1", dimensioned, "-"], capture_output=True,
                                   text=True, check=True, timeout=60).stdout.split()
            plain_sheet = subprocess.run(["pdftotext", "-f", "1", "-l", "1", os.path.join(folder, "none.pdf"), "-"],
                                         capture_output=True, text=True, check=True, timeout=60).stdout.split()
            self.assertEqual(plain_sheet.count("2800"), 0)
            self.assertEqual(sheet.count("2800"), 12)  # the twelve rooms' sensors, 2800 from their far walls
            # Without a background the sheet is the one it always was.
            plain = os.path.join(folder, "plain.pdf")
            run("--floor", office, "--date", "2027-01-05", "-o", plain, "7.5m")
            with open(plain, "rb") as a, open(os.path.join(folder, "none.pdf"), "rb") as b:
                self.assertEqual(a.read(), b.read())

    def test_a_floor_in_longitude_and_latitude_lists_its_sensors_so(self):
        floor = json.dumps({"type": "FeatureCollection", "features": [
            {"type": "Feature", "properties": {"name": "Lobby"}, "geometry": {"type": "Polygon", "coordinates": [
                [[-0.128, 51.507], [-0.12775, 51.507], [-0.12775, 51.50715], [-0.128, 51.50715], [-0.128, 51.507]]]}}]})
        with tempfile.TemporaryDirectory() as folder:
            drawing = os.path.join(folder, "lobby.geojson")
            with open(drawing, "w", encoding="utf-8") as written:
                written.write(floor)
            path = os.path.join(folder, "plan.pdf")
            run("--floor", drawing, "--date", "2027-01-02", "-o", path, "5")
            text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True,
                                  timeout=60).stdout
            self.assertIn("Device schedule, positions in longitude and latitude", text)
            # The schedule's rows give the device schedule CSV's places.
            listed = {fields[0]: fields[2:4] for fields in (line.split() for line in text.splitlines())
                      if len(fields) >= 4 and fields[1] == "Lobby"}
            devices = run("--floor", drawing, "--format", "devices", "5").decode().splitlines()[1:]
            expected = {row.split(",")[0]: row.split(",")[2:4] for row in devices if row.startswith("S-")}
            self.assertEqual(listed, expected)
            self.assertGreater(len(expected), 3)
            # Each set out from two walls as the device schedule sets it, in metres.
            set_out = {row.split(",")[0]: "{} {}, {} {}".format(*row.split(",")[6:10]) for row in devices
                       if row.startswith("S-")}
            for line in text.splitlines():
                fields = line.split()
                if len(fields) >= 4 and fields[1] == "Lobby":
                    self.assertTrue(line.rstrip().endswith(set_out[fields[0]]), line)

    def test_each_level_of_a_map_planned_so_prints_on_a_sheet_of_its_own(self):
        def room(properties, x):
            ring = [[x, 0], [x + 4, 0], [x + 4, 3], [x, 3], [x, 0]]
            return {"type": "Feature", "properties": properties, "geometry": {"type": "Polygon", "coordinates": [ring]}}
        floor = json.dumps({"type": "FeatureCollection", "features": [
            room({"indoor": "room", "level": "0", "name": "Lab"}, 0),
            room({"indoor": "room", "level": "1", "name": "Office"}, 0),
            room({"indoor": "corridor", "level": "0;1", "name": "Hall"}, 5)]})
        with tempfile.TemporaryDirectory() as folder:
            drawing = os.path.join(folder, "school.geojson")
            with open(drawing, "w", encoding="utf-8") as written:
                written.write(floor)
            path = os.path.join(folder, "plan.pdf")
            run("--floor", drawing, "--units", "m", "--level", "all", "--date", "2027-01-02", "-o", path, "2")
            self.assertEqual(re.search(r"Pages:\s+(\d+)", poppler("pdfinfo", path)).group(1), "3")
            pages = [subprocess.run(["pdftotext", "-layout", "-f", str(k), "-l", str(k), path, "-"],
                                    capture_output=True, text=True, check=True, timeout=60).stdout for k in (1, 2, 3)]
            devices = run("--floor", drawing, "--units", "m", "--level", "all", "--format", "devices",
                          "2").decode().splitlines()
            rows = [row.split(",") for row in devices[1:devices.index("")]]
            for k, (level, rooms) in enumerate([("0", ["Lab", "Hall"]), ("1", ["Office", "Hall"])]):
                with self.subTest(level=level):
                    self.assertIn(f"school.geojson, Level {level}", pages[k])
                    self.assertIn(f"sheet {k + 1} of 3", pages[k])
                    self.assertIn("Scale 1:50 on A3", pages[k])
                    # Each sheet holds its level's sensors, labelled as the schedule lists them.
                    labels = set(re.findall(r"S-\d{3}", pages[k]))
                    self.assertEqual(labels, {row[0] for row in rows if row[-1] == level})
                    self.assertEqual({row[1] for row in rows if row[-1] == level}, set(rooms))
            # The schedule's sheet is the document's third.
            self.assertIn("Sheet 3 of 3", pages[2])
            self.assertIn("Hall, level 0", pages[2])
            self.assertIn("Hall, level 1", pages[2])

    def test_no_label_meets_another_or_any_word_on_a_crowded_floor(self):
        # 144 rooms of 6 x 5 m at range 3: 1,008 detectors printed at 1:500,
        # closer than a label of full size is wide. Words as poppler finds
        # them on the sheet: no label over another, a room's name or the
        # title block.
        floor = json.dumps({"type": "FeatureCollection",
                            "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32631"}},
                            "features": [{"type": "Feature", "properties": {"name": f"R{12 * i + j + 1:03d}"},
                                          "geometry": {"type": "Polygon", "coordinates": [[
                                              [6 * i, 5 * j], [6 * i + 6, 5 * j], [6 * i + 6, 5 * j + 5],
                                              [6 * i, 5 * j + 5], [6 * i, 5 * j]]]}}
                                         for i in range(12) for j in range(12)]})
        with tempfile.TemporaryDirectory() as folder:
            drawing = os.path.join(folder, "floor.geojson")
            with open(drawing, "w") as written:
                written.write(floor)
            path = os.path.join(folder, "plan.pdf")
            run("--floor", drawing, "--date", "2027-01-02", "-o", path, "3")
            boxes = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"], capture_output=True,
                                   text=True, check=True, timeout=60).stdout
            words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in re.findall(
                r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', boxes)]
            labels = [word for word in words if re.fullmatch(r"S-\d+", word[4])]
            self.assertEqual(len(labels), 1008)
            self.assertIn("Scale 1:500 on A3", poppler("pdftotext", path))

            def meet(a, b):
                return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
            overlapping = [(a[4], b[4]) for k, a in enumerate(labels) for b in labels[:k] if meet(a, b)]
            self.assertEqual(overlapping, [])
            others = [(a[4], b[4]) for a in labels for b in words if b not in labels and meet(a, b)]
            self.assertEqual(others, [])
            # A grid at range 2 crowds 2,880 labels beyond what A3 holds
            # apart: said, with the sheet that does; on A1 none meet.
            for sheet, said in [("A3", True), ("A1", False)]:
                with self.subTest(sheet=sheet):
                    printed = subprocess.run([PROGRAM, "--floor", drawing, "--layout", "covering", "--sheet", sheet,
                                              "-o", path, "2"], capture_output=True, text=True, timeout=120)
                    self.assertEqual(printed.returncode, 0, printed.stderr)
                    notes = [line for line in printed.stderr.splitlines() if "labels found no place" in line]
                    self.assertEqual(len(notes), 1 if said else 0, printed.stderr)
                    if said:
                        self.assertRegex(notes[0], r"^sensor-plan: note: \d+ of the 2880 sensors' labels found no "
                                                   r"place clear of the others on the A3 sheet, where the sensors "
                                                   r"crowd: they overlap; a larger sheet \(--sheet A1\) has room for more$")
                    else:
                        boxes = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", path, "-"],
                                               capture_output=True, text=True, check=True, timeout=60).stdout
                        words = [(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in re.findall(
                            r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                            boxes)]
                        labels = [word for word in words if re.fullmatch(r"S-\d+", word[4])]
                        self.assertEqual(len(labels), 2880)
                        self.assertEqual([1 for k, a in enumerate(labels) for b in labels[:k] if meet(a, b)], [])

    def test_names_in_any_script_are_printed(self):
        # Chinese, Greek and Latin in one floor: the sheet's font has the
        # last two; the first comes from a font fontconfig finds.
        if not subprocess.run(["fc-list", ":lang=zh"], capture_output=True, text=True).stdout.strip():
            self.skipTest("no font with Chinese characters is installed (Debian: fonts-wqy-microhei)")
        def room(name, x):
            return {"type": "Feature", "properties": {"name": name}, "geometry": {"type": "Polygon", "coordinates": [
                [[x, 0], [x + 8, 0], [x + 8, 5], [x, 5], [x, 0]]]}}
        floor = json.dumps({"type": "FeatureCollection",
                            "features": [room("会议室 A", 0), room("Γραφείο", 9), room("Büro", 18)]})
        with tempfile.TemporaryDirectory() as folder:
            drawing = os.path.join(folder, "floor.geojson")
            with open(drawing, "w", encoding="utf-8") as written:
                written.write(floor)
            path = os.path.join(folder, "plan.pdf")
            run("--floor", drawing, "--units", "m", "--date", "2027-01-02", "-o", path, "5")
            plan = json.loads(run("--floor", drawing, "--units", "m", "5"))
            text = poppler("pdftotext", path)
            for room_ in plan["rooms"]:
                self.assertIn(f"{room_['name']} - {room_['sensorCount']}", text)
            fonts = poppler("pdffonts", path).splitlines()[2:]
            self.assertTrue(all(line.split()[-5] == "yes" for line in fonts), fonts)
            self.assertTrue(any("DejaVu" in line for line in fonts), fonts)
            self.assertTrue(any("DejaVu" not in line for line in fonts), fonts)

    def test_a_sheet_cairo_cannot_draw_is_an_error_and_the_old_file_stays(self):
        # cairo takes no noncharacter in its text: every step after the
        # one that failed draws nothing, and the sheet would come out blank.
        with tempfile.TemporaryDirectory() as folder:
            drawing = os.path.join(folder, "floor.geojson")
            path = os.path.join(folder, "plan.pdf")
            for name, extra in (("Hall \ufffe", []), ("Hall", ["--label-prefix", "S\ufdd0-"])):
                with self.subTest(name=name, extra=extra):
                    with open(drawing, "w", encoding="utf-8") as written:
                        json.dump({"type": "FeatureCollection", "features": [
                            {"type": "Feature", "properties": {"name": name}, "geometry": {"type": "Polygon",
                             "coordinates": [[[0, 0], [10, 0], [10, 6], [0, 6], [0, 0]]]}}]}, written)
                    with open(path, "w") as old:
                        old.write("the old plan")
                    result = subprocess.run([PROGRAM, "--floor", drawing, "--units", "m", "--format", "pdf", "-o",
                                             path, *extra, "3"], capture_output=True, text=True, timeout=120)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertRegex(result.stderr, r"^sensor-plan: the PDF of the floor was not written: cairo "
                                                    r"could not draw it: .+\n$")
                    with open(path) as kept:
                        self.assertEqual(kept.read(), "the old plan")
                    self.assertEqual(sorted(os.listdir(folder)), ["floor.geojson", "plan.pdf"])

    def test_a_floor_no_standard_scale_fits_is_refused(self):
        # Ten million million metres across, in kilometres: at the largest
        # standard scale it is still two metres wide.
        lines = ["0", "SECTION", "2", "HEADER", "9", "$INSUNITS", "70", "7", "0", "ENDSEC",
                 "0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "8", "Rooms", "66", "1", "70", "1"]
        for x, y in ((0, 0), (1e10, 0), (1e10, 5e9), (0, 5e9)):
            lines += ["0", "VERTEX", "8", "Rooms", "10", repr(x), "20", repr(y)]
        lines += ["0", "SEQEND", "0", "ENDSEC", "0", "EOF"]
        with tempfile.TemporaryDirectory() as folder:
            drawing = os.path.join(folder, "far.dxf")
            with open(drawing, "w") as written:
                written.write("\n".join(lines) + "\n")
            path = os.path.join(folder, "plan.pdf")
            result = subprocess.run([PROGRAM, "--floor", drawing, "--format", "pdf", "--sheet", "A1", "-o", path,
                                     "8e9"], capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertTrue(result.stderr.endswith(
                "sensor-plan: the PDF of the floor was not written: the floor, 10000000000000 m across, fits the "
                "A1 sheet at no scale up to 1:5000000000000\n"), result.stderr)
            self.assertEqual(os.listdir(folder), ["far.dxf"])

    def test_what_a_pdf_cannot_be_given(self):
        for arguments, told in ((["--format", "pdf", "3", "10", "10"], "--format pdf prints a floor's plan"),
                                ([*ARCHITECT, "--sheet", "A4", "7.5m"], "--sheet lays out a --format pdf plan"),
                                ([*ARCHITECT, "--date", "2027-02-29", "7.5m"], '--date "2027-02-29" is not a date'),
                                ([*ARCHITECT, "--format", "pdf", "--date", "2027-02-29", "7.5m"],
                                 '--date "2027-02-29" is not a date')):
            with self.subTest(arguments=arguments):
                result = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, timeout=120)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertIn(told, result.stderr)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    if not (shutil.which("pdfinfo") and shutil.which("pdftotext") and shutil.which("pdffonts")):
        print("poppler's tools are not installed: skipped")
        sys.exit(77)
    probe = subprocess.run([PROGRAM, "--format", "pdf", "--floor", "-", "1"], input="", capture_output=True,
                           text=True)
    if "built without PDF" in probe.stderr:
        print("this sensor-plan has no PDF: skipped")
        sys.exit(77)
    unittest.main()
