// Reading an ASCII DXF drawing (R12 to R2018, as CAD programs write them)
// as far as a floor plan needs: closed and open 2D polylines with their
// arcs, texts that name rooms, block references, the layers and the
// drawing's unit, of the model space only (a title block in paper space is
// no floor). Lines, arcs and hatches are noted by kind and layer;
// everything else in the drawing is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dxf_code_page.h"
#include "geometry.h"

namespace sensor_layout {

// A 2D polyline (LWPOLYLINE, or POLYLINE with its VERTEXes) in world
// coordinates. `bulges[i]` bends the segment from corner i to the next into
// an arc: the tangent of a quarter of its angle, positive counter-clockwise.
struct DxfPolyline {
    std::string layer;
    std::string handle;    // "" when the drawing gives none (R12 may not)
    std::size_t line = 0;  // where the entity starts in the file, from 1
    bool closed = false;
    Polygon corners;
    std::vector<double> bulges;
    // A boundary path of a HATCH (its lines and arcs as corners and bulges)
    // rather than a polyline: many drawings hatch their rooms and draw no
    // outline.
    bool hatch = false;
    // Which of a hatch's boundary paths, from 1, when it has several; else 0.
    std::size_t loop = 0;
};

// A TEXT or MTEXT, its formatting taken out.
struct DxfText {
    std::string layer;
    Point at;
    std::string text;  // its words on one line, an MTEXT's paragraphs joined
    // As the drawing shows it: its lines (an MTEXT's paragraphs), the
    // height of its capitals, its direction in degrees counter-clockwise,
    // and where `anchor` lies on it: horizontally 0 at its start, 1 its
    // middle, 2 its end; vertically 0 on the baseline, 1 at the bottom, 2
    // the middle, 3 the top.
    std::vector<std::string> lines;
    double height = 0.0;
    double rotation = 0.0;
    Point anchor;
    int horizontal = 0;
    int vertical = 0;
};

// An INSERT: a block's entities placed again.
struct DxfInsert {
    std::string layer;
    std::string block;
    std::size_t line = 0;
    std::string handle;  // "" when the drawing gives none
    Point at;            // the block's base point placed, in world coordinates
    // Its attributes' tags and values, in the file's order.
    std::vector<std::pair<std::string, std::string>> attributes;
    // How the block is placed: scaled along its own x and y (41, 42),
    // turned counter-clockwise by degrees (50), and, as an array (MINSERT),
    // repeated in columns and rows at the spacings given, before it is
    // turned. `mirrored`: the insert's plane is seen from below, its x
    // negated after all of this (its `at` is already in the world's).
    double scaleX = 1.0;
    double scaleY = 1.0;
    double rotation = 0.0;
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    bool mirrored = false;
};

// An entity of another kind that a reader of floors may have to speak of:
// a LINE, ARC, CIRCLE, ELLIPSE, SPLINE, POINT, or a HATCH whose boundary
// has elliptic or spline edges, which are not read.
struct DxfOther {
    std::string type;
    std::string layer;
    std::string handle;
    std::size_t line = 0;
    // A CIRCLE's or ARC's centre and radius, a POINT's place, a LINE's
    // start, in world coordinates; a LINE's end.
    Point at;
    double radius = 0.0;
    Point to;
    // An ARC's angles in degrees, counter-clockwise from the world's x, from
    // its start to its end (mirrored already where its plane is).
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// A block's definition: its entities in its own coordinates, placed by
// each INSERT of it with its base point at the insertion point.
struct DxfBlock {
    std::string name;
    Point base;
    std::vector<DxfPolyline> polylines;
    std::vector<DxfText> texts;
    std::vector<DxfInsert> inserts;
    std::vector<DxfOther> others;
};

struct DxfDrawing {
    int units = 0;                       // $INSUNITS: 0 none, 1 in, 2 ft, 4 mm, 5 cm, 6 m, ...
    std::vector<DxfPolyline> polylines;  // of the model space, in file order, hatches' boundaries too
    std::vector<DxfText> texts;
    std::vector<DxfInsert> inserts;
    std::vector<DxfOther> others;
    std::vector<DxfBlock> blocks;
    // What the model space's entities reach (every point each gives, a
    // block's insertion point for its drawing), with the header's
    // $EXTMIN/$EXTMAX where it gives a box: where a plan's notes may go
    // without covering the architect's drawing. Empty when nothing is drawn.
    Box extent;
    // Why the drawing could not be read (not a DXF, a binary DXF, a DWG, a
    // number that is not one), with the line; "" when it was.
    std::string problem;
};

DxfDrawing readDxf(std::string_view text);

// Whether two layer names are the same to a CAD program: ASCII letters in
// either case.
bool sameLayer(std::string_view a, std::string_view b);

}  // namespace sensor_layout
