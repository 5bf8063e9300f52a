// Where the program's data files (the driver file and the stroked fonts) are found: beside
// the executable in the build tree (build/bin), or ../share/qdvdemo relative to it when
// installed, so that an installed tree keeps working when it is moved or unpacked elsewhere.
#pragma once

#include <filesystem>

namespace qdv {

inline constexpr const char* kDriverFileName = "PLANE256.QDV";

// The folder of the running executable (the process's current directory if unknown).
std::filesystem::path ExecutableDirectory();

// The first of `executable_dir`, `executable_dir`/../share/qdvdemo and `kit_dir` (the
// installed kit's data folder, for a program of the kit) that holds the driver file; empty
// (the process's current directory) when none does, so that qdvdemo's own dialogue asks
// for the driver's folder.
std::filesystem::path DefaultDataDirectory(const std::filesystem::path& executable_dir,
                                           const std::filesystem::path& kit_dir = {});

}  // namespace qdv
