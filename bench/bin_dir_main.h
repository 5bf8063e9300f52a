// The main of a benchmark that starts the built programs: it runs beside the build's files
// (the programs and their driver and fonts), so that relative paths find them.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

inline int RunBenchmarksInBinDir(int argc, char** argv) {
  if (chdir(QDV_BIN_DIR) != 0) {
    std::perror("qdvdemo build directory");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
