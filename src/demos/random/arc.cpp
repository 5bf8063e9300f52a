#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void ArcDemo() {}

}  // namespace qdv
