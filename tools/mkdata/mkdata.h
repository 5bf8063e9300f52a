// The subcommands of qdv-mkdata; each returns the process exit code.
#pragma once

#include <string>

namespace qdv::mkdata {

int MakeDriver(int argc, char** argv);
int MakeFont(int argc, char** argv);
int MakeRom(int argc, char** argv);

// Whole file as bytes; false (with a message on stderr) if it cannot be read.
bool ReadFile(const std::string& path, std::string& out);
bool WriteFile(const std::string& path, const std::string& data);

}  // namespace qdv::mkdata
