"""A plan as a person sees it: headless Chromium renders sensor-plan's SVG to
PNG, and the pixels at a sensor, inside its disc and on uncovered floor must
have the colours the legend promises.

Usage: plan_browser_test.py PATH-TO-sensor-plan
Exits 77 (skipped) when Chromium is not installed."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# Messages are compared whole, and a long run's progress would be among
# them on a slow machine: sensor-plan writes none here.
os.environ.setdefault("SENSOR_PLAN_PROGRESS", "off")
SKIPPED = 77


def decode_png(data):
    """Width, height and rows of (r, g, b) for 8-bit RGB or RGBA PNGs."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, chunks, header = 8, [], None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, f"unexpected PNG {header}"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous, offset = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[offset], bytearray(raw[offset + 1:offset + 1 + stride])
        offset += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                nearest = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + nearest) & 0xFF
        rows.append([tuple(line[j:j + 3]) for j in range(0, stride, channels)])
        previous = line
    return width, height, rows


def render(program, browser, arguments):
    """The plan's SVG as Chromium draws it: a function from room coordinates to a pixel's colour."""
    with tempfile.TemporaryDirectory() as folder:
        svg_path = os.path.join(folder, "plan.svg")
        png_path = os.path.join(folder, "plan.png")
        subprocess.run([program, "-o", svg_path, *arguments], check=True, timeout=60)
        with open(svg_path) as svg:
            head = svg.read(400)
        width = float(re.search(r'width="([^"]+)"', head).group(1))
        height = float(re.search(r'height="([^"]+)"', head).group(1))
        left, top, view_width, view_height = map(float, re.search(r'viewBox="([^"]+)"', head).group(1).split())
        pixels_x, pixels_y = round(width), round(height)
        subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                        "--no-first-run", "--disable-background-networking", "--disable-component-update",
                        "--disable-sync", "--hide-scrollbars", f"--user-data-dir={folder}/profile",
                        f"--window-size={pixels_x},{pixels_y}", f"--screenshot={png_path}",
                        "file://" + svg_path],
                       check=True, timeout=120, capture_output=True)
        with open(png_path, "rb") as png:
            shot_width, shot_height, rows = decode_png(png.read())

    def colour_at(x, y):
        column = int((x - left) * shot_width / view_width)
        row = int((y - top) * shot_height / view_height)
        return rows[row][column]

    return colour_at


def main():
    program = sys.argv[1]
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if browser is None:
        print("chromium is not installed: skipped")
        return SKIPPED
    report = render(program, browser, ["3", "10", "10"])
    fewest_csv = subprocess.run([program, "--format", "csv", "--layout", "fewest", "3", "10", "10"],
                                check=True, timeout=60, capture_output=True, text=True).stdout
    fewest = render(program, browser, ["--layout", "fewest", "3", "10", "10"])
    colour_at = report
    expected = {
        "a sensor": ((2.3076925, 2.3076925), (0x1B, 0x5E, 0x20)),
        "inside its disc": ((2.3076925 + 0.9, 2.3076925), (0x9F, 0xD8, 0xA8)),
        "uncovered floor at a corner": ((0.3, 0.3), (0xF4, 0xB6, 0xB0)),
        "uncovered floor between four discs": ((3.4615388, 3.4615388), (0xF4, 0xB6, 0xB0)),
    }
    failures = 0
    for name, ((x, y), colour) in expected.items():
        seen = colour_at(x, y)
        fine = all(abs(a - b) <= 12 for a, b in zip(seen, colour))
        print(f"{'ok' if fine else 'WRONG'}: {name} at ({x}, {y}) is {seen}, expected about {colour}")
        failures += 0 if fine else 1
    # The fewest layout as drawn: a dot at each sensor, and no pink anywhere on the floor.
    checks = len(expected)
    sensors = [tuple(map(float, row.split(","))) for row in fewest_csv.splitlines()[1:]]
    for x, y in sensors[:3]:
        checks += 1
        seen = fewest(x, y)
        if not all(abs(a - b) <= 12 for a, b in zip(seen, (0x1B, 0x5E, 0x20))):
            print(f"WRONG: fewest layout's sensor at ({x}, {y}) is {seen}")
            failures += 1
    pink = [(i / 4, j / 4) for i in range(1, 40) for j in range(1, 40)
            if all(abs(a - b) <= 12 for a, b in zip(fewest(i / 4, j / 4), (0xF4, 0xB6, 0xB0)))]
    checks += 1
    if pink:
        print(f"WRONG: the fewest layout shows uncovered floor at {pink[:5]}")
        failures += 1
    else:
        print(f"ok: the fewest layout ({len(sensors)} sensors) shows no uncovered floor at 1521 points")
    print(f"{checks - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
