// Trigonometry from IEEE 754's basic operations alone (+, -, *, / and the
// square root, each rounded exactly, in a fixed order), so that every
// platform gets the same bits: C libraries each round sin, atan2 and the
// rest their own way, and a plan's arcs and covered shares would otherwise
// differ in their last digits between Linux, Windows, macOS and the browser.
// Accurate to a few units in the last place, over the angles a plan meets.
#pragma once

namespace sensor_layout::portable {

double sin(double x);
double cos(double x);
double atan(double x);
double atan2(double y, double x);
double asin(double x);
double acos(double x);

}  // namespace sensor_layout::portable
