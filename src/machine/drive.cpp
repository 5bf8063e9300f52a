/*
 * Maps a typed path to a host path, finds a file by name in any letter case, and reads files up to
 * a size cap.
 */
#include "machine/drive.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace qdv {

std::filesystem::path Drive::Resolve(std::string_view typed) const {
  std::string s(typed);
  std::replace(s.begin(), s.end(), '\\', '/');
  const std::filesystem::path path(s);
  return path.is_absolute() ? path : current_ / path;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::filesystem::path FindInDirectory(const std::filesystem::path& dir, const std::string& file_name) {
  std::error_code ec;
  // The exact spelling wins over names differing only in case; among those, the directory's
  // unspecified order decides.
  const std::filesystem::path exact = dir / file_name;
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  // An empty path cannot be opened as a directory, hence "."; a folder that fails to open counts
  // as no match.
  std::filesystem::directory_iterator it(dir.empty() ? std::filesystem::path(".") : dir, ec);
  if (ec) return {};
  for (const auto& entry : it) {
    std::error_code entry_ec;
    if (entry.is_regular_file(entry_ec) && SameNameIgnoringCase(entry.path().filename().string(), file_name))
      return entry.path();
  }
  return {};
}

bool ReadFileAtMost(const std::filesystem::path& path, size_t limit, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // In pieces, as large as the file is: a buffer of the whole limit, zero-filled, cost a
  // page fault per 4 kB of it for every font a program selects.
  out.clear();
  char piece[16384];
  while (in && out.size() <= limit) {
    // With limit 20000 and a larger file, the reads ask for 16384, then 3617 bytes; size 20001
    // ends the loop.
    in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, limit + 1 - out.size())));
    out.append(piece, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets eof and fail, so only bad counts as an error.
  return !in.bad();
}

}  // namespace qdv
