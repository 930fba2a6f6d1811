// Text on a sheet in any script: the sheet's own font where it has the
// characters, and where it lacks some, the font fontconfig finds for them
// (a CJK font for Chinese, say), embedded in the PDF as the first is.
#pragma once

#include <cairo.h>

#include <string>

namespace sensor_layout {

// Shows `text` (UTF-8) from the current point in the context's font and
// size, each run of characters the font lacks in a font that has them.
void showSheetText(cairo_t* cr, const std::string& text);

// How far showSheetText moves along its baseline.
double sheetTextAdvance(cairo_t* cr, const std::string& text);

}  // namespace sensor_layout
