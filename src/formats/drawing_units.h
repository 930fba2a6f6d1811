// The units of length a drawing names ($INSUNITS) and a RANGE may carry.
#pragma once

#include <string>
#include <string_view>

namespace sensor_layout {

// The name a drawing's $INSUNITS gives its unit ("m", "mm", "ft"...), or ""
// for none or one without a short name.
std::string unitName(int units);

// The $INSUNITS of a unit a RANGE may carry (in, ft, mm, cm, m), or 0.
int unitOfName(std::string_view name);

// How many metres one of the unit is; 0 for none or one not listed above.
double metresPerUnit(int units);

}  // namespace sensor_layout
