#include "demos/demos.h"
#include "frame/frame.h"

namespace qdv {

void ImageDemo() {}

}  // namespace qdv
