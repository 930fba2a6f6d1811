#include "layout.h"

namespace sensor_layout {

RoomLayout computeLayout(const RoomInput& input) {
    RoomLayout layout;
    layout.ln = input.l / input.s;
    layout.bn = input.b / input.s;
    layout.tn = layout.ln * layout.bn;
    // 1 + count is rounded to binary32 on its own before the division.
    const float lengthSlots = 1.0f + layout.ln;
    const float breadthSlots = 1.0f + layout.bn;
    layout.ls = input.l / lengthSlots;
    layout.bs = input.b / breadthSlots;
    return layout;
}

}  // namespace sensor_layout
