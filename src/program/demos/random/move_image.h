// One step of the image screen's random walk, shared with its tests.
#pragma once

#include <cstdint>

#include "program/frame/frame.h"

namespace qdv {

// Moves the image's top-left corner (x, y) by one random step, horizontal draw first:
// an even draw goes right or down by its value, an odd one left or up. Then keeps the
// whole width x height image inside the work area `view` (absolute corners): past the
// right or bottom edge it lands flush with that edge, past the left or top edge at 0.
void MoveImagePosition(int16_t& x, int16_t& y, int16_t width, int16_t height, const ViewPortInfo& view);

}  // namespace qdv
