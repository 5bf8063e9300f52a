// The subcommands of qdv-mkdata; each returns the process exit code.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "graphics/formats/parse_status.h"

namespace qdv::mkdata {

int MakeDriver(int argc, char** argv);
int MakeFont(int argc, char** argv);
int MakeRom(int argc, char** argv);

// Whole file as bytes; false (with a message on stderr) if it cannot be read.
bool ReadFile(const std::string& path, std::string& out);
bool WriteFile(const std::string& path, const std::string& data);

// SOURCE OUT: the readable source parsed by `parse`, written as `serialize` makes it. A
// source that does not parse is reported as "SOURCE: line N: what".
template <class Desc>
int MakeFromSource(int argc, char** argv, const char* usage, Parsed<Desc> (*parse)(std::string_view),
                   std::string (*serialize)(const Desc&, uint16_t), uint16_t version) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
  }
  std::string text;
  if (!ReadFile(argv[0], text)) return 1;
  const Parsed<Desc> parsed = parse(text);
  if (!parsed.ok()) {
    std::fprintf(stderr, "%s: %s\n", argv[0], parsed.status.Message().c_str());
    return 1;
  }
  return WriteFile(argv[1], serialize(parsed.value, version)) ? 0 : 1;
}

}  // namespace qdv::mkdata
