// The entry of every program, qdvdemo's and the kit's: reads the command line (options.h),
// then runs the program on the host it asks for, or by default on the one that fits (a
// display -> a window; else terminals on standard input and output -> the terminal; else the
// plain stream), or with --gallery writes its pages as PNG files (tools/gallery).
#pragma once

#include <filesystem>

#include "hosts/common/options.h"

namespace qdv {

// `program` nullptr runs qdvdemo's own; `kit_data_directory` is where the data files are
// looked for last (empty: nowhere more). Returns the process exit code.
// NOTE: call it first in main: it prepares the process (hosts/start_up.h) before anything
// opens a file or a connection.
int RunEntry(int argc, char** argv, void (*program)(), const ProgramText& text,
             const std::filesystem::path& kit_data_directory = {});

}  // namespace qdv
