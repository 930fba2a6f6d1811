"""A plan's DXF as LibreCAD draws it: its command-line printer turns the
drawing into a PDF (offscreen, no display), poppler's pdftoppm into pixels,
and the coverage circles, the room's outline and the legend must show.

Usage: dxf_render_test.py PATH-TO-sensor-plan   (77, skipped, without LibreCAD)"""
import os
import shutil
import subprocess
import sys
import tempfile

# Messages are compared whole, and a long run's progress would be among
# them on a slow machine: sensor-plan writes none here.
os.environ.setdefault("SENSOR_PLAN_PROGRESS", "off")
SKIPPED = 77


def read_ppm(data):
    """Width, height and RGB bytes of a binary PPM (P6) image."""
    fields, position = [], 2
    assert data[:2] == b"P6", "not a PPM"
    while len(fields) < 3:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(int(data[start:position]))
    width, height, _ = fields
    return width, height, data[position + 1:]


def main():
    program = os.path.abspath(sys.argv[1])
    librecad, pdftoppm = shutil.which("librecad"), shutil.which("pdftoppm")
    if librecad is None or pdftoppm is None:
        print("librecad or pdftoppm is not installed: skipped")
        return SKIPPED
    with tempfile.TemporaryDirectory() as folder:
        drawing = os.path.join(folder, "plan.dxf")
        subprocess.run([program, "--format", "dxf", "-o", drawing, "3", "10", "10"], check=True, timeout=60)
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder, HOME=folder)
        pdf = os.path.join(folder, "plan.pdf")
        subprocess.run([librecad, "dxf2pdf", "-a", "-o", pdf, drawing], check=True, timeout=120,
                       capture_output=True, env=environment)
        subprocess.run([pdftoppm, "-r", "40", "-singlefile", pdf, os.path.join(folder, "plan")],
                       check=True, timeout=60)
        with open(os.path.join(folder, "plan.ppm"), "rb") as image:
            width, height, pixels = read_ppm(image.read())
    colours = [tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3)]
    green = sum(1 for r, g, b in colours if g > 150 and r < 100 and b < 100)
    dark = sum(1 for r, g, b in colours if r < 90 and g < 90 and b < 90)
    grey = sum(1 for r, g, b in colours if 90 <= r < 200 and abs(r - g) < 16 and abs(g - b) < 16)
    checks = {
        "coverage circles (green)": green > 200,
        "legend text (dark)": dark > 200,
        "room outline (grey)": grey > 100,
    }
    failures = 0
    for name, fine in checks.items():
        print(f"{'ok' if fine else 'WRONG'}: {name}; {width} x {height} pixels, "
              f"{green} green, {dark} dark, {grey} grey")
        failures += 0 if fine else 1
    print(f"{len(checks) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
