/*
 * Defines a routine whose body is empty, so a call changes no fill settings.
 */
#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void PredefinedFillDemo() {}

}  // namespace qdv
