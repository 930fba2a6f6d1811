"""Prints the browser page's figures: its size, the time from opening it
(from disk, in headless Chromium) to its first plan, and the time of fewest
searches in the page beside the same searches by the native sensor-plan.

Usage: page_bench.py PATH-TO-sensor-layout.html PATH-TO-sensor-plan"""
import os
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
        finally:
            browser.close()


if __name__ == "__main__":
    main()
