// Finding and reading the library's files: names match case-insensitively, as on the
// systems the files come from.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qdv {

bool SameNameIgnoringCase(const std::string& a, const std::string& b);
// `file_name` in `dir` (the current directory when empty), in any case; empty if absent.
std::filesystem::path FindInDirectory(const std::filesystem::path& dir, const std::string& file_name);
// The file's bytes, at most `limit` + 1 of them (so a file over the limit shows as such);
// false if it cannot be read.
bool ReadFileAtMost(const std::filesystem::path& path, size_t limit, std::string& out);

}  // namespace qdv
