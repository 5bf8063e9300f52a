/*
 * Hands out the build's compiled-in folder paths as C strings.
 */
#include "support/paths.h"

namespace qdv::test {

const char* BinDirPath() { return QDV_BIN_DIR_PATH; }
const char* SourceDirPath() { return QDV_SOURCE_DIR_PATH; }

}  // namespace qdv::test
