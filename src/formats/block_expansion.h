// A drawing's block references expanded, as a CAD program's EXPLODE would
// leave them: every entity of each inserted block (nested blocks too, and
// each copy of an array) placed in the world's coordinates, so that rooms,
// walls, columns and names drawn inside blocks are read as drawn.
#pragma once

#include <cstddef>

#include "dxf_reader.h"

namespace sensor_layout {

// The most entities the blocks of one drawing may expand to: an array of
// arrays multiplies, and a drawing beyond this is refused rather than
// filling the memory.
inline constexpr std::size_t kMostExpandedEntities = 2000000;

// How deep blocks may be nested in each other.
inline constexpr int kDeepestBlocks = 32;

// The drawing with each INSERT's block entities added to the model space's,
// after its own. Entities on the layer "0" take the INSERT's layer, as CAD
// programs draw them; each takes the INSERT's handle and line, which is what
// a user can pick. `inserts` lists every INSERT placed, nested ones too,
// each in the world's coordinates, with its block's entities' extent in
// `DxfInsert`-placed form given by insertExtent. A block that inserts
// itself, or expansion beyond the limits, gives the drawing's `problem`.
DxfDrawing withBlocksExpanded(const DxfDrawing& drawing);

// The corners of the box round an insert's block entities (lines, arcs,
// polylines), placed as the insert places them: its four corners in the
// world, counter-clockwise in the block's own frame. Empty when the block
// is unknown or draws nothing.
Polygon insertExtent(const DxfDrawing& drawing, const DxfInsert& insert);

// Whether the insert's block (or one nested in it) draws an arc, as a
// door's swing.
bool insertDrawsArc(const DxfDrawing& drawing, const DxfInsert& insert);

}  // namespace sensor_layout
