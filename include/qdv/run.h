// Running a program of one's own (C++): its main calls qdv::Run with the routine that is
// the program, and the routine runs on the host the command line chooses, exactly as
// qdvdemo runs its own:
//
//   #include <qdv/qdv.h>
//   void Hello() { ... }
//   int main(int argc, char** argv) { return qdv::Run(argc, argv, Hello); }
//
// The options are qdvdemo's (--host, --speed, --data, --screenshots, --mode, --gallery DIR
// with --seed N, --trace and --animate; --help lists them) and so are the exit codes: the
// routine's TerminateProgram code, 0 when it returns, 255 after Ctrl-Break, n after runtime
// error n, 2 for a bad command line. The driver and font files are looked for in --data,
// else beside the executable or in ../share/qdvdemo from it, else in the installed kit's
// data folder: PREFIX/share/qdvdemo for the headers in PREFIX/include/qdv, so an installed
// kit keeps working wherever it is moved.
#pragma once

// `kit_header`: the path of the kit's header that makes the call (its __FILE__).
extern "C" int qdv_run_in(int argc, char** argv, void (*program)(void), const char* kit_header);

namespace qdv {

inline int Run(int argc, char** argv, void (*program)()) { return qdv_run_in(argc, argv, program, __FILE__); }

}  // namespace qdv
