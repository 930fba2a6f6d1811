"""Prints the browser page's figures: its size, the time from opening it
(from disk, in headless Chromium) to its first plan, the time of fewest
searches in the page beside the same searches by the native sensor-plan,
and for floor plan drawings (written here with ezdxf) the time from giving
the file to the whole floor's plan, beside the native program's, with how
long the page takes to answer while it works; and a sensor of the hall
dragged, with how long the worker takes to certify and redraw each move.

Usage: page_bench.py PATH-TO-sensor-layout.html PATH-TO-sensor-plan"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools_pipe import Browser, find_chromium  # noqa: E402

ROOMS = [
    ("3", "10", "10", "1"),
    ("2", "10", "6", "5"),
    ("1", "12", "9", "10"),
]


def seconds_in_page(browser, page, query):
    """Opens the page at `query` and returns the seconds from the start of its loading to its plan."""
    browser.open(page, query)
    browser.wait_for("document.querySelector('main').dataset.state === 'done'", timeout=600)
    return browser.run("performance.now()") / 1000


def hall_drawing(path, furniture_lines=0):
    """The floor benchmark's hall of 40 x 20 m with 7 x 3 columns 0.6 m a
    side 5 m apart, in metres, and as many furniture lines as asked (to make
    a large file)."""
    import ezdxf
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 6
    space = drawing.modelspace()
    space.add_lwpolyline([(0, 0), (40, 0), (40, 20), (0, 20)], close=True, dxfattribs={"layer": "Rooms"})
    for i in range(1, 8):
        for j in range(1, 4):
            x, y = i * 5.0, j * 5.0
            space.add_lwpolyline([(x - 0.3, y - 0.3), (x + 0.3, y - 0.3), (x + 0.3, y + 0.3), (x - 0.3, y + 0.3)],
                                 close=True, dxfattribs={"layer": "Columns"})
    space.add_text("Hall", dxfattribs={"layer": "Rooms", "insert": (1, 1)})
    for k in range(furniture_lines):
        x, y = (k % 400) * 0.1, (k // 400) % 200 * 0.1
        space.add_line((x, y), (x + 0.05, y + 0.05), dxfattribs={"layer": "Furniture"})
    drawing.saveas(path)


def floor_in_page(browser, page, drawing, query):
    """Seconds from giving the drawing to the page's whole plan, and the
    longest the page took to answer meanwhile."""
    browser.open(page, query)
    document = browser.command("DOM.getDocument")
    chooser = browser.command("DOM.querySelector", {"nodeId": document["root"]["nodeId"], "selector": "#floor-file"})
    started = time.monotonic()
    browser.command("DOM.setFileInputFiles", {"files": [drawing], "nodeId": chooser["nodeId"]})
    slowest = 0.0
    while True:
        asked = time.monotonic()
        done = browser.run("document.querySelector('main').dataset.state === 'done' && "
                           "document.querySelector('#plan svg') !== null")
        slowest = max(slowest, time.monotonic() - asked)
        if done:
            return time.monotonic() - started, slowest
        if time.monotonic() - started > 600:
            raise SystemExit("the page did not plan the floor in 10 minutes")
        time.sleep(0.02)


def dragged_in_page(browser, page, drawing, range_):
    """A sensor of the hall dragged 20 steps: the room's sensors, and the
    milliseconds the worker took for each step (certified and redrawn),
    sorted."""
    query = f"?floor=given&range={range_}&layout=fewest&effort=1&blocked=walls%2Ccolumns&layer=Rooms&columns=Columns"
    floor_in_page(browser, page, drawing, query)
    browser.run("document.getElementById('plan').scrollIntoView()")
    sensors = int(browser.run("document.querySelector('#rooms tbody tr').cells[1].textContent"))
    x, y = browser.run("""(() => { const r = document.querySelector('#room-1 circle.sensor').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2]; })()""")
    took = []
    press = {"button": "left", "buttons": 1, "clickCount": 1}
    browser.command("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, **press})
    for step in range(1, 21):
        before = int(browser.run("document.getElementById('plan').dataset.edits || '0'"))
        browser.command("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x + 3 * step, "y": y, **press})
        browser.wait_for(f"Number(document.getElementById('plan').dataset.edits || 0) > {before}", timeout=120)
        took.append(float(browser.run("document.getElementById('plan').dataset.editTook")))
    browser.command("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x + 60, "y": y, **press, "buttons": 0})
    return sensors, sorted(took)


def main():
    page, native = sys.argv[1], sys.argv[2]
    chromium = find_chromium()
    if chromium is None:
        raise SystemExit("chromium is not installed")
    print(f"page size: {os.path.getsize(page):,} bytes")
    with tempfile.TemporaryDirectory() as folder:
        browser = Browser(chromium, folder)
        try:
            first = [seconds_in_page(browser, page, "?range=3&length=10&breadth=10") for _ in range(5)]
            print(f"load to first plan (3 x 10 x 10, report layout): best {min(first):.3f} s, "
                  f"worst {max(first):.3f} s of 5")
            print(f"{'fewest search':<28} {'page s':>8} {'native s':>9} {'ratio':>6}   (page: from opening it)")
            for range_, length, breadth, effort in ROOMS:
                query = f"?range={range_}&length={length}&breadth={breadth}&layout=fewest&effort={effort}"
                in_page = seconds_in_page(browser, page, query)
                started = time.monotonic()
                os.spawnv(os.P_WAIT, native, [native, "--format", "csv", "--layout", "fewest", "--effort", effort,
                                              "-o", os.path.join(folder, "plan.csv"), range_, length, breadth])
                natively = time.monotonic() - started
                room = f"{range_} {length} {breadth} effort {effort}"
                print(f"{room:<28} {in_page:>8.2f} {natively:>9.2f} {in_page / natively:>6.2f}")
            print(f"{'floor, given to planned':<34} {'MB':>5} {'page s':>7} {'native s':>9} {'ratio':>6} "
                  f"{'slowest answer s':>17}")
            for furniture, label in ((0, "hall 40 x 20, 21 columns, 2m"), (100000, "the same with 100,000 lines")):
                drawing = os.path.join(folder, f"hall-{furniture}.dxf")
                hall_drawing(drawing, furniture)
                query = "?floor=given&range=2m&layout=fewest&effort=1&blocked=walls%2Ccolumns&layer=Rooms&columns=Columns"
                in_page, slowest = floor_in_page(browser, page, drawing, query)
                started = time.monotonic()
                subprocess.run([native, "--floor", drawing, "--layer", "Rooms", "--columns-layer", "Columns",
                                "--effort", "1", "--format", "svg", "-o", os.path.join(folder, "plan.svg"), "2m"],
                               check=True, stderr=subprocess.DEVNULL)
                natively = time.monotonic() - started
                megabytes = os.path.getsize(drawing) / 1e6
                print(f"{label:<34} {megabytes:>5.1f} {in_page:>7.2f} {natively:>9.2f} {in_page / natively:>6.2f} "
                      f"{slowest:>17.3f}")
            print(f"{'a sensor dragged, each move':<34} {'sensors':>7} {'median ms':>10} {'most ms':>8}")
            for range_ in ("4m", "2.5m", "2m"):
                sensors, took = dragged_in_page(browser, page, os.path.join(folder, "hall-0.dxf"), range_)
                print(f"{'hall 40 x 20, ' + range_:<34} {sensors:>7} {took[len(took) // 2]:>10.1f} {took[-1]:>8.1f}")
        finally:
            browser.close()


if __name__ == "__main__":
    main()
