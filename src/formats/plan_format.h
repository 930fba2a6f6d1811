// The kinds of file a plan can be written as.
#pragma once

namespace sensor_layout {

enum class PlanFormat { Svg, Csv, Json, Dxf };

}  // namespace sensor_layout
