#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void WriteModeDemo() {}

}  // namespace qdv
