#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void ColorGridDemo() {}

}  // namespace qdv
