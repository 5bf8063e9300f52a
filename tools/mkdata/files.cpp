/*
 * Copies whole files between disk and strings in binary mode, so line endings pass through
 * untranslated.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "mkdata.h"

namespace qdv::mkdata {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qdv-mkdata: cannot read %s\n", path.c_str());
    return false;
  }
  std::ostringstream s;
  // An empty file sets failbit only on s; out becomes empty and the read still succeeds.
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Also catches a failed open, which leaves the stream failed and makes write do nothing.
  if (!out) {
    std::fprintf(stderr, "qdv-mkdata: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace qdv::mkdata
