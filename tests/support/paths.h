// Where the build puts the program, its driver file and its fonts, and the source tree.
#pragma once

#include <string>

namespace qdv::test {

inline std::string BinDir() { return QDV_BIN_DIR; }
inline std::string SourceDir() { return QDV_SOURCE_DIR; }

}  // namespace qdv::test
