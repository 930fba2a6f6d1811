"""The browser page as a person uses it: headless Chromium opens the one
HTML file from disk, and for a table of rooms the report and the plan it
shows must be the native programs' own bytes; bad numbers show the programs'
messages and no plan; typing with the keyboard, a running search that can be
stopped or overtaken, the address that follows the form, and the downloads.

Chromium is driven through its DevTools protocol on a pipe (devtools_pipe).

Usage: page_test.py PAGE NATIVE-BUILD-FOLDER
Exits 77 (skipped) when Chromium or the native programs are not there."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from devtools_pipe import Browser, find_chromium

SKIPPED = 77
LARGEST_PAGE = 2 * 1000 * 1000
LONGEST_SHOWN_REPORT = 4 << 20
PROMPTS_END = "Input breath of room: "

page = ""
native = ""
browser_path = None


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
