#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void BarDemo() {}

}  // namespace qdv
