/*
 * Defines a routine that returns immediately, so the current screen mode stays in force.
 */
#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void ModeSwitchDemo() {}

}  // namespace qdv
