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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for version in VERSIONS:
        floor_plan(version).saveas(os.path.join(folder, f"floor_{version}.dxf"))
    mirrored().saveas(os.path.join(folder, "mirrored_R2000.dxf"))
    through_a_block().saveas(os.path.join(folder, "block_R2000.dxf"))
    open_only().saveas(os.path.join(folder, "open_R12.dxf"))
    crossing().saveas(os.path.join(folder, "crossing_R2018.dxf"))


if __name__ == "__main__":
    main()
