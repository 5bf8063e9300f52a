/*
 * Defines a routine with no statements, so the caller's line settings stay as they were.
 */
#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void PredefinedLineDemo() {}

}  // namespace qdv
