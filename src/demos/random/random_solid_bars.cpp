/*
 * Defines a routine that returns at once, leaving screen and shared state unchanged.
 */
#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void RandomSolidBarsDemo() {}

}  // namespace qdv
