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


def door_block(drawing):
    """A door as architects draw one: its leaf open at right angles and the
    swing of its edge, hinged at the origin, closed along +x."""
    door = drawing.blocks.new(name="DOOR-900")
    door.add_line((0, 0), (0, 900))
    door.add_arc((0, 0), 900, 0, 90)
    return door


def walls_of_an_office():
    """A floor of twelve rooms and a corridor in millimetres, drawn only as
    walls, as most architects' drawings are saved: the outside walls as two
    lines each (300 mm), the corridor's walls as two lines (100 mm) with
    jambs at some doors and none at others, partitions as single lines,
    doors as blocks placed mirrored, turned and scaled (and one opening left
    without a door), room names as TEXT and MTEXT on A-ANNO-TEXT with their
    areas beside them, a kitchen worktop hatched on Hatches, desks as blocks
    on A-FURN, and a title block in paper space."""
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 4
    for layer in ("A-WALL", "A-DOOR", "A-ANNO-TEXT", "Hatches", "A-FURN"):
        drawing.layers.add(layer)
    space = drawing.modelspace()
    wall = {"layer": "A-WALL"}

    def line(a, b):
        space.add_line(a, b, dxfattribs=wall)

    door_block(drawing)
    desk = drawing.blocks.new(name="DESK")
    desk.add_lwpolyline(rectangle(0, 0, 1600, 800), close=True)
    desk.add_circle((800, 1100), 250)
    # The outside walls, the entrance at the corridor's west end (y 6500 to
    # 7500), jambs across the wall there.
    line((0, 0), (24000, 0))
    line((24000, 0), (24000, 14000))
    line((24000, 14000), (0, 14000))
    line((0, 14000), (0, 7500))
    line((0, 6500), (0, 0))
    line((300, 300), (23700, 300))
    line((23700, 300), (23700, 13700))
    line((23700, 13700), (300, 13700))
    line((300, 13700), (300, 7500))
    line((300, 6500), (300, 300))
    line((0, 7500), (300, 7500))
    line((0, 6500), (300, 6500))
    space.add_blockref("DOOR-900", (300, 6500), dxfattribs={"layer": "A-DOOR", "xscale": 1000 / 900,
                                                              "yscale": 1000 / 900, "rotation": 90})
    # The corridor's walls: y 5900 to 6000 below it, 8000 to 8100 above.
    xs = [300, 4200, 8100, 12000, 15900, 19800, 23700]
    for low, high, side in [(5900, 6000, -1), (8000, 8100, 1)]:
        gaps = []
        for k in range(6):
            hinge = xs[k] + 600
            gaps.append((hinge, hinge + 900))
        # Each line runs between the doors' gaps.
        for y in (low, high):
            start = 300
            for g0, g1 in gaps:
                line((start, y), (g0, y))
                start = g1
            line((start, y), (23700, y))
        for k, (g0, g1) in enumerate(gaps):
            if k % 2 == 0:  # jambs across the wall at every second door
                line((g0, low), (g0, high))
                line((g1, low), (g1, high))
            if side < 0 and k == 5:
                continue  # an opening with no door drawn in it
            # The door swings into its room: below, mirrored; above, turned.
            if side < 0:
                space.add_blockref("DOOR-900", (g0, low), dxfattribs={"layer": "A-DOOR", "yscale": -1})
            else:
                space.add_blockref("DOOR-900", (g1, high), dxfattribs={"layer": "A-DOOR", "rotation": 180,
                                                                       "yscale": -1})
    # Partitions between the rooms, single lines from the outside wall to
    # the corridor's.
    for x in xs[1:-1]:
        line((x, 300), (x, 5900))
        line((x, 8100), (x, 13700))
    names = ["Office 1", "Office 2", "Meeting", "Kitchen", "WC", "Store",
             "Office 3", "Office 4", "Lab", "Server", "Reception", "Office 5"]
    text = {"layer": "A-ANNO-TEXT", "height": 250}
    for k, name in enumerate(names):
        column = k % 6
        below = k < 6
        x0, x1 = xs[column], xs[column + 1]
        y0, y1 = (300, 5900) if below else (8100, 13700)
        centre = ((x0 + x1) / 2 - 600, (y0 + y1) / 2)
        if k % 3 == 1:
            space.add_mtext(name, dxfattribs={"layer": "A-ANNO-TEXT", "insert": centre, "char_height": 250})
        else:
            space.add_text(name, dxfattribs={**text, "insert": centre})
        area = (x1 - x0) * (y1 - y0) / 1e6
        space.add_text(f"{area:.1f} m2", dxfattribs={**text, "insert": (centre[0], centre[1] - 500)})
    space.add_text("Corridor", dxfattribs={**text, "insert": (10000, 6800)})
    # The kitchen's worktop, hatched, and desks in the offices.
    worktop = rectangle(12300, 300, 3000, 600)
    space.add_lwpolyline(worktop, close=True, dxfattribs={"layer": "Hatches"})
    hatch = space.add_hatch(color=8, dxfattribs={"layer": "Hatches"})
    hatch.paths.add_polyline_path(worktop, is_closed=True)
    for x, y in [(1000, 1000), (5000, 1000), (1000, 10000), (5000, 10000)]:
        space.add_blockref("DESK", (x, y), dxfattribs={"layer": "A-FURN"})
    sheet = drawing.layout("Layout1")
    sheet.add_lwpolyline(rectangle(250, 0, 170, 40), close=True, dxfattribs={"layer": "TITLE"})
    sheet.add_text("Second floor", dxfattribs={"layer": "TITLE", "insert": (260, 20)})
    return drawing


def two_meeting_rooms():
    """Two meeting rooms of 5 x 4 m, in metres: every wall two lines 0.2 apart
    with jambs at the door between the rooms, the door a block, and chairs
    and tables as blocks of closed polylines on A-FURN."""
    drawing = ezdxf.new("R2000")
    drawing.header["$INSUNITS"] = 6
    space = drawing.modelspace()
    wall = {"layer": "WALLS"}
    for ring in (rectangle(-0.2, -0.2, 10.6, 4.4), rectangle(0, 0, 5, 4), rectangle(5.2, 0, 5, 4)):
        # Drawn as lines, each room's inside its own four, but where the
        # door between them is (y 1.5 to 2.4 through the wall from x 5 to 5.2).
        for a, b in zip(ring, ring[1:] + ring[:1]):
            if a[0] == b[0] and a[0] in (5, 5.2):
                low, high = sorted((a[1], b[1]))
                space.add_line((a[0], low), (a[0], 1.5), dxfattribs=wall)
                space.add_line((a[0], 2.4), (a[0], high), dxfattribs=wall)
            else:
                space.add_line(a, b, dxfattribs=wall)
    space.add_line((5, 1.5), (5.2, 1.5), dxfattribs=wall)
    space.add_line((5, 2.4), (5.2, 2.4), dxfattribs=wall)
    door = drawing.blocks.new(name="door")
    door.add_line((0, 0), (0, 0.9))
    door.add_arc((0, 0), 0.9, 0, 90)
    # Hinged at (5, 1.5), closed along +y, swinging into the west room.
    space.add_blockref("door", (5, 1.5), dxfattribs={"layer": "DOORS", "rotation": 90})
    chair = drawing.blocks.new(name="chair")
    chair.add_lwpolyline(rectangle(0, 0, 0.5, 0.5), close=True, dxfattribs={"layer": "0"})
    table = drawing.blocks.new(name="table")
    table.add_lwpolyline(rectangle(0, 0, 2.4, 1.2), close=True, dxfattribs={"layer": "0"})
    for x0 in (0, 5.2):
        space.add_blockref("table", (x0 + 1.3, 1.4), dxfattribs={"layer": "A-FURN"})
        for k in range(3):
            space.add_blockref("chair", (x0 + 1.4 + 0.8 * k, 0.7), dxfattribs={"layer": "A-FURN"})
            space.add_blockref("chair", (x0 + 1.9 + 0.8 * k, 3.3), dxfattribs={"layer": "A-FURN",
                                                                              "rotation": 180})
    space.add_text("Meeting A", dxfattribs={"layer": "TEXT", "insert": (0.5, 3.5), "height": 0.2})
    space.add_text("Meeting B", dxfattribs={"layer": "TEXT", "insert": (5.7, 3.5), "height": 0.2})
    return drawing


def studio_with_a_wrong_header():
    """One room of 6 x 4 drawn in metres in a drawing whose header says
    millimetres (a template's): its walls as lines with a door's gap, a lamp
    as two small closed circles on Lighting, the room's name."""
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 4
    space = drawing.modelspace()
    wall = {"layer": "Walls"}
    for a, b in [((0, 0), (6, 0)), ((6, 0), (6, 4)), ((6, 4), (2.4, 4)), ((1.5, 4), (0, 4)), ((0, 4), (0, 0))]:
        space.add_line(a, b, dxfattribs=wall)
    for centre in ((3, 2), (3.5, 2)):
        x, y = centre
        space.add_lwpolyline([(x - 0.09, y, 1), (x + 0.09, y, 1)], format="xyb", close=True,
                             dxfattribs={"layer": "Lighting"})
    space.add_text("Studio", dxfattribs={"layer": "Text", "insert": (0.5, 3.3), "height": 0.25})
    return drawing


def house_with_a_layer_per_room():
    """A house in metres whose every room is a closed polyline on a layer of
    its own, named on it, as some architects layer their drawings."""
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 6
    space = drawing.modelspace()
    rooms = {"Gym": rectangle(0, 0, 5, 4), "Study": rectangle(5, 0, 3, 4), "Hall": rectangle(0, 4, 8, 2)}
    for name, corners in rooms.items():
        layer = "Room - " + name
        drawing.layers.add(layer)
        space.add_lwpolyline(corners, close=True, dxfattribs={"layer": layer})
        x, y = corners[0]
        space.add_text(name, dxfattribs={"layer": layer, "insert": (x + 0.5, y + 0.5), "height": 0.25})
    space.add_lwpolyline(rectangle(1, 1, 2, 1), close=True, dxfattribs={"layer": "Furniture"})
    return drawing


def office_with_pillars():
    """An open office of 20 x 10 m in millimetres, its walls as lines on
    A-WALL, its outline a closed polyline on A-AREA named on A-AREA-IDEN, and
    pillars of 400 x 400 on S-COLS: six standing free, two set into the
    south wall and one into the north-east corner."""
    drawing = ezdxf.new("R2018")
    drawing.header["$INSUNITS"] = 4
    space = drawing.modelspace()
    outline = rectangle(0, 0, 20000, 10000)
    space.add_lwpolyline(outline, close=True, dxfattribs={"layer": "A-AREA"})
    for a, b in zip(outline, outline[1:] + outline[:1]):
        space.add_line(a, b, dxfattribs={"layer": "A-WALL"})
    space.add_mtext("Open Office", dxfattribs={"layer": "A-AREA-IDEN", "insert": (1000, 9000), "char_height": 250})
    pillars = [(5000, 3500), (10000, 3500), (15000, 3500), (5000, 6500), (10000, 6500), (15000, 6500),
               (7500, 0), (12500, 0), (20000, 10000)]
    for x, y in pillars:
        space.add_lwpolyline(rectangle(x - 200, y - 200, 400, 400), close=True, dxfattribs={"layer": "S-COLS"})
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
    walls_of_an_office().saveas(os.path.join(folder, "office_walls_R2018.dxf"))
    two_meeting_rooms().saveas(os.path.join(folder, "meeting_rooms_R2000.dxf"))
    studio_with_a_wrong_header().saveas(os.path.join(folder, "studio_R2018.dxf"))
    house_with_a_layer_per_room().saveas(os.path.join(folder, "house_layers_R2018.dxf"))
    office_with_pillars().saveas(os.path.join(folder, "pillars_R2018.dxf"))


if __name__ == "__main__":
    main()
