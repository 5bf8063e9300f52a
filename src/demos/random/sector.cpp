#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void SectorDemo() {}

}  // namespace qdv
