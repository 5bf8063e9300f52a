#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void Bar3DDemo() {}

}  // namespace qdv
