#include "program/variables.h"

namespace qdv {

ProgramVariables Variables;

}  // namespace qdv
