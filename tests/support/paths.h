// Where the build puts the program, its driver file and its fonts, and the source tree.
// The folders are compiled into paths.cpp alone (QDV_BIN_DIR and QDV_SOURCE_DIR call these
// functions), so that every other test source compiles the same in a copy of the tree,
// which then reuses what ccache compiled for this one.
#pragma once

#include <string>

namespace qdv::test {

const char* BinDirPath();
const char* SourceDirPath();
inline std::string BinDir() { return BinDirPath(); }
inline std::string SourceDir() { return SourceDirPath(); }

}  // namespace qdv::test
