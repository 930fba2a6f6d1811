"""Writes the floor plan drawings the tests read, with ezdxf (Debian's
python3-ezdxf), in the DXF versions CAD programs write: R12, R2000 and
R2018. Run it again only to change them; the drawings are kept as written.

Usage: /usr/bin/python3 make_drawings.py [FOLDER]"""
import math
import os
import sys

import ezdxf

VERSIONS = {"R12": "R12", "R2000": "R2000", "R2018": "R2018"}
FAR = (512345.678, 7034567.25)


def add_ring(space, version, points, layer, extrusion=None):
    """A closed polyline of (x, y, bulge) corners: LWPOLYLINE where the version has it."""
    attributes = {"layer": layer}
    if extrusion is not None:
        attributes["extrusion"] = extrusion
    if version == "R12":
        line = space.add_polyline2d([(x, y) for x, y, _ in points], dxfattribs=attributes, close=True)
        for vertex, (_, _, bulge) in zip(line.vertices, points):
            vertex.dxf.bulge = bulge
        return line
    return space.add_lwpolyline(points, format="xyb", close=True, dxfattribs=attributes)


def add_name(space, version, text, at, layer="Rooms", multiline=None):
    if multiline is not None and version != "R12":
        space.add_mtext(multiline, dxfattribs={"layer": layer, "insert": at})
    else:
        space.add_text(text, dxfattribs={"layer": layer, "insert": at})


def floor_plan(version):
    """Four rooms on layer Rooms (one with two columns, one with an arc wall,
    one far from the origin), a desk on Furniture and open walls on Walls."""
    drawing = ezdxf.new(VERSIONS[version])
    drawing.header["$INSUNITS"] = 6  # metres
    for layer in ("Rooms", "Furniture", "Walls"):
        drawing.layers.add(layer)
    space = drawing.modelspace()
    # Office 1: an L.
    add_ring(space, version, [(0, 0, 0), (12, 0, 0), (12, 3, 0), (5, 3, 0), (5, 7, 0), (0, 7, 0)], "Rooms")
    add_name(space, version, "Office 1", (1, 1))
    space.add_lwpolyline([(1, 4), (3, 4), (3, 5), (1, 5)], close=True, dxfattribs={"layer": "Furniture"}) \
        if version != "R12" else space.add_polyline2d([(1, 4), (3, 4), (3, 5), (1, 5)], close=True,
                                                       dxfattribs={"layer": "Furniture"})
    # The hall: a square column and a round one (two half circles).
    add_ring(space, version, [(0, 10, 0), (14, 10, 0), (14, 16, 0), (0, 16, 0)], "Rooms")
    add_ring(space, version, [(3, 12, 0), (4, 12, 0), (4, 13, 0), (3, 13, 0)], "Rooms")
    add_ring(space, version, [(9, 13, 1), (10, 13, 1)], "Rooms")
    add_name(space, version, "Hall East", (1, 15), multiline="{\\fArial|b1;Hall}\\PEast")
    # An unnamed room whose far wall bows outwards, drawn clockwise.
    add_ring(space, version, [(20, 0, 0), (20, 4, -0.3), (26, 4, 0), (26, 0, 0)], "Rooms")
    # A lab in survey coordinates, named in a language with accents.
    x, y = FAR
    add_ring(space, version, [(x, y, 0), (x + 8, y, 0), (x + 8, y + 5, 0), (x, y + 5, 0)], "Rooms")
    add_name(space, version, "Büro 2", (x + 1, y + 1))
    # Walls as open lines, which are no rooms.
    if version == "R12":
        space.add_polyline2d([(0, 0), (12, 0)], dxfattribs={"layer": "Walls"})
    else:
        space.add_lwpolyline([(0, 0), (12, 0)], dxfattribs={"layer": "Walls"})
    return drawing


def mirrored():
    """A room drawn in a plane seen from below (extrusion 0, 0, -1): its world
    x is the negative of what the file holds."""
    drawing = ezdxf.new("R2000")
    space = drawing.modelspace()
    add_ring(space, "R2000", [(1, 0, 0), (5, 0, 0), (5, 3, 0), (1, 3, 0)], "Rooms", extrusion=(0, 0, -1))
    return drawing


def mirrored_arcs(version):
    """A room with an arc wall drawn in a plane seen from below: mirrored, the
    arc must still bow outwards, away from the room."""
    drawing = ezdxf.new(version)
    space = drawing.modelspace()
    add_ring(space, version, [(1, 0, 0), (5, 0, 0), (5, 3, 0.5), (1, 3, 0)], "Rooms", extrusion=(0, 0, -1))
    return drawing


def through_a_block():
    drawing = ezdxf.new("R2000")
    block = drawing.blocks.new(name="OFFICE")
    block.add_lwpolyline([(0, 0), (4, 0), (4, 3), (0, 3)], close=True, dxfattribs={"layer": "Rooms"})
    space = drawing.modelspace()
    space.add_lwpolyline([(10, 0), (14, 0), (14, 3), (10, 3)], close=True, dxfattribs={"layer": "Rooms"})
    space.add_blockref("OFFICE", (0, 0), dxfattribs={"layer": "Rooms"})
    return drawing


def open_only():
    drawing = ezdxf.new("R12")
    space = drawing.modelspace()
    space.add_polyline2d([(0, 0), (4, 0), (4, 3), (0, 3)], dxfattribs={"layer": "Rooms"})
    return drawing


def crossing():
    drawing = ezdxf.new("R2018")
    space = drawing.modelspace()
    space.add_lwpolyline([(0, 0), (6, 0), (6, 4), (0, 4)], close=True, dxfattribs={"layer": "Rooms"})
    space.add_lwpolyline([(10, 0), (14, 4), (14, 0), (10, 3)], close=True, dxfattribs={"layer": "Rooms"})
    space.add_text("Store", dxfattribs={"layer": "Rooms", "insert": (13.5, 1)})
    return drawing


def rectangle(x, y, width, height):
    return [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]


def architects_floor():
    """A floor drawn as architects draw one, in millimetres: rooms as closed
    LWPOLYLINEs on A-AREA (one whose last corner repeats its first, closed
    flag unset, and a cupboard inside the open office), their names as MTEXT
    on A-AREA-IDEN, columns on S-COLS, walls as LINE pairs on A-WALL, doors
    as blocks of a line and an arc, desks on A-FURN, a hatch, a dimension,
    a stray line and an open polyline on A-AREA, and a title block in paper
    space."""
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 4  # millimetres
    for layer in ("A-AREA", "A-AREA-IDEN", "S-COLS", "A-WALL", "A-DOOR", "A-FURN", "A-AREA-PATT", "A-ANNO-DIMS",
                  "TITLE"):
        drawing.layers.add(layer)
    space = drawing.modelspace()
    rooms = {"Open Office": rectangle(0, 0, 12000, 8000), "Meeting 1": rectangle(12000, 0, 6000, 8000),
             "Corridor": rectangle(0, 8000, 18000, 1800), "Cupboard": rectangle(9000, 5500, 2000, 1500)}
    for name, corners in rooms.items():
        if name == "Meeting 1":
            space.add_lwpolyline(corners + corners[:1], dxfattribs={"layer": "A-AREA"})
        else:
            space.add_lwpolyline(corners, close=True, dxfattribs={"layer": "A-AREA"})
        x, y = corners[0]
        space.add_mtext(name, dxfattribs={"layer": "A-AREA-IDEN", "insert": (x + 500, y + 700), "char_height": 250})
    for x, y in [(4000, 4000), (8000, 4000), (15000, 4000)]:
        space.add_lwpolyline(rectangle(x - 200, y - 200, 400, 400), close=True, dxfattribs={"layer": "S-COLS"})
    for x0, y0, x1, y1 in [(0, 0, 18000, 0), (-200, -200, 18200, -200), (12000, 0, 12000, 8000),
                           (12100, 0, 12100, 8000), (0, 9800, 18000, 9800)]:
        space.add_line((x0, y0), (x1, y1), dxfattribs={"layer": "A-WALL"})
    door = drawing.blocks.new(name="DOOR-900")
    door.add_line((0, 0), (0, 900))
    door.add_arc((0, 0), 900, 0, 90)
    space.add_blockref("DOOR-900", (3000, 8000), dxfattribs={"layer": "A-DOOR"})
    space.add_blockref("DOOR-900", (14000, 8000), dxfattribs={"layer": "A-DOOR"})
    for x, y in [(1000, 1000), (1000, 2500)]:
        space.add_lwpolyline(rectangle(x, y, 1600, 800), close=True, dxfattribs={"layer": "A-FURN"})
    hatch = space.add_hatch(color=8, dxfattribs={"layer": "A-AREA-PATT"})
    hatch.paths.add_polyline_path(rectangle(0, 8000, 18000, 1800), is_closed=True)
    space.add_linear_dim(base=(0, -1500), p1=(0, 0), p2=(12000, 0), dxfattribs={"layer": "A-ANNO-DIMS"}).render()
    space.add_line((500, 500), (2500, 500), dxfattribs={"layer": "A-AREA"})
    space.add_lwpolyline([(13000, 500), (14000, 500), (14000, 1500)], dxfattribs={"layer": "A-AREA"})
    # The sheet: a frame and a title block, closed polylines of paper space.
    sheet = drawing.layout("Layout1")
    sheet.add_lwpolyline(rectangle(0, 0, 420, 297), close=True, dxfattribs={"layer": "TITLE"})
    sheet.add_lwpolyline(rectangle(250, 0, 170, 40), close=True, dxfattribs={"layer": "TITLE"})
    sheet.add_text("Ground floor", dxfattribs={"layer": "TITLE", "insert": (260, 20)})
    return drawing


# Smoke detectors a designer drew over the architect's floor, by hand at
# round figures: room by room, as the drawing's order has them.
DETECTORS = [(2000, 2000), (6000, 2000), (10000, 2000), (2000, 6000), (6000, 6000), (10500, 7500),
             (15000, 2000), (15000, 6000), (12500, 4000), (17500, 4000),
             (3000, 8900), (9000, 8900), (15000, 8900), (10000, 6250)]


def detectors_over_architects_floor():
    """The architect's floor with smoke detectors drawn over it on a layer of
    their own, as CAD users draw them: circles, one of them mirrored (its
    extrusion down, its centre's x negated), a POINT, and an INSERT of the
    designer's own detector block."""
    drawing = architects_floor()
    drawing.layers.add("E-FIRE-DETC")
    symbol = drawing.blocks.new(name="SD")
    symbol.add_circle((0, 0), 150)
    symbol.add_line((-100, 0), (100, 0))
    space = drawing.modelspace()
    attributes = {"layer": "E-FIRE-DETC"}
    for i, (x, y) in enumerate(DETECTORS):
        if i == 1:
            space.add_circle((-x, y), 100, dxfattribs={**attributes, "extrusion": (0, 0, -1)})
        elif i == 4:
            space.add_point((x, y), dxfattribs=attributes)
        elif i == 7:
            space.add_blockref("SD", (x, y), dxfattribs=attributes)
        else:
            space.add_circle((x, y), 100, dxfattribs=attributes)
    return drawing


def walls_only():
    """Walls drawn as lines only, with desks and a title block: no room outline."""
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 4
    space = drawing.modelspace()
    for x0, y0, x1, y1 in [(0, 0, 8000, 0), (8000, 0, 8000, 5000), (8000, 5000, 0, 5000), (0, 5000, 0, 0)]:
        space.add_line((x0, y0), (x1, y1), dxfattribs={"layer": "A-WALL"})
    space.add_arc((4000, 5000), 900, 180, 270, dxfattribs={"layer": "A-WALL"})
    sheet = drawing.layout("Layout1")
    sheet.add_lwpolyline(rectangle(250, 0, 170, 40), close=True, dxfattribs={"layer": "TITLE"})
    return drawing


def hatched_floor():
    """Rooms drawn only as hatches on A-AREA, in millimetres: a lab (a
    polyline path, with a column as its island), an apse (lines and a half
    circle) and a bay of the same shape drawn clockwise, a round room (one clockwise arc, all the way round), a hatch
    bounded by an ellipse (not read), and a store drawn both as a polyline
    and as the hatch that follows it."""
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 4
    space = drawing.modelspace()
    area = {"layer": "A-AREA"}
    lab = space.add_hatch(dxfattribs=area)
    lab.paths.add_polyline_path(rectangle(0, 0, 8000, 5000), is_closed=True, flags=ezdxf.const.BOUNDARY_PATH_EXTERNAL)
    lab.paths.add_polyline_path(rectangle(3800, 2300, 400, 400), is_closed=True,
                                flags=ezdxf.const.BOUNDARY_PATH_OUTERMOST)
    space.add_text("Lab", dxfattribs={"layer": "A-AREA", "insert": (500, 500)})
    apse = space.add_hatch(dxfattribs=area)
    edges = apse.paths.add_edge_path()
    edges.add_line((10000, 0), (16000, 0))
    edges.add_line((16000, 0), (16000, 4000))
    edges.add_arc((13000, 4000), 3000, 0, 180, ccw=True)
    edges.add_line((10000, 4000), (10000, 0))
    space.add_text("Apse", dxfattribs={"layer": "A-AREA", "insert": (10500, 500)})
    # The same shape drawn clockwise, its arc clockwise too.
    bay = space.add_hatch(dxfattribs=area)
    edges = bay.paths.add_edge_path()
    edges.add_line((10000, 8000), (10000, 12000))
    edges.add_arc((13000, 12000), 3000, 0, 180, ccw=False)
    edges.add_line((16000, 12000), (16000, 8000))
    edges.add_line((16000, 8000), (10000, 8000))
    space.add_text("Bay", dxfattribs={"layer": "A-AREA", "insert": (10500, 8500)})
    round_room = space.add_hatch(dxfattribs=area)
    round_room.paths.add_edge_path().add_arc((22000, 3000), 2500, 0, 360, ccw=False)
    space.add_text("Round", dxfattribs={"layer": "A-AREA", "insert": (22000, 3000)})
    oval = space.add_hatch(dxfattribs=area)
    oval.paths.add_edge_path().add_ellipse((30000, 3000), (3000, 0), 0.5, 0, 360)
    space.add_lwpolyline(rectangle(0, 8000, 4000, 3000), close=True, dxfattribs=area)
    store = space.add_hatch(dxfattribs=area)
    store.paths.add_polyline_path(rectangle(0, 8000, 4000, 3000), is_closed=True)
    space.add_text("Store", dxfattribs={"layer": "A-AREA", "insert": (500, 8500)})
    return drawing


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for version in VERSIONS:
        floor_plan(version).saveas(os.path.join(folder, f"floor_{version}.dxf"))
    mirrored().saveas(os.path.join(folder, "mirrored_R2000.dxf"))
    for version in ("R12", "R2000"):
        mirrored_arcs(version).saveas(os.path.join(folder, f"mirrored_arcs_{version}.dxf"))
    through_a_block().saveas(os.path.join(folder, "block_R2000.dxf"))
    open_only().saveas(os.path.join(folder, "open_R12.dxf"))
    crossing().saveas(os.path.join(folder, "crossing_R2018.dxf"))
    architects_floor().saveas(os.path.join(folder, "architect_R2018.dxf"))
    detectors_over_architects_floor().saveas(os.path.join(folder, "detectors_R2018.dxf"))
    walls_only().saveas(os.path.join(folder, "walls_R2018.dxf"))
    hatched_floor().saveas(os.path.join(folder, "hatched_R2018.dxf"))


if __name__ == "__main__":
    main()
