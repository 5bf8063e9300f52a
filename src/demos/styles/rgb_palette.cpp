/*
 * Defines a routine with an empty body, so a call leaves the palette untouched.
 */
#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void RgbPaletteDemo() {}

}  // namespace qdv
