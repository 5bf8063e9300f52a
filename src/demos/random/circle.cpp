#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void CircleDemo() {}

}  // namespace qdv
