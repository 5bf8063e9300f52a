#include "program/base/variables.h"

namespace qdv {

ProgramVariables Variables;

}  // namespace qdv
