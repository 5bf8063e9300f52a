/*
 * Defines a parameterless routine with an empty body, so calling it draws nothing.
 */
#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void FillEllipseDemo() {}

}  // namespace qdv
