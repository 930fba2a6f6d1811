// Where a run of floats that share one text ends: the list writer formats
// each distinct text once and repeats it for every position that has it.
#pragma once

namespace sensor_layout {

// The smallest float above the positive `magnitude` whose text at
// `precision` differs from its text; every float from `magnitude` up to just
// below it is written alike. 0 where that is not worked out cheaply.
float firstMagnitudeWithOtherText(float magnitude, int precision);

}  // namespace sensor_layout
