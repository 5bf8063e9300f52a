// The machine's drive: the folder the program sees as its current directory, and the
// library's way of finding and reading files there. Names match case-insensitively, as on
// the systems the files come from, and '\' is read as a separator.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qdv {

class Drive {
 public:
  // An empty folder stands for the process's current directory.
  explicit Drive(std::filesystem::path current_directory = {}) { SetCurrentDirectory(std::move(current_directory)); }
  const std::filesystem::path& CurrentDirectory() const { return current_; }
  void SetCurrentDirectory(std::filesystem::path dir) {
    current_ = dir.empty() ? std::filesystem::path(".") : std::move(dir);
  }
  // A path as the program typed it: '\' read as '/', a relative path taken from the current
  // directory.
  std::filesystem::path Resolve(std::string_view typed) const;

 private:
  std::filesystem::path current_;
};

bool SameNameIgnoringCase(const std::string& a, const std::string& b);
// `file_name` in `dir`, in any case; empty if absent.
std::filesystem::path FindInDirectory(const std::filesystem::path& dir, const std::string& file_name);
// The file's bytes, at most `limit` + 1 of them (so a file over the limit shows as such);
// false if it cannot be read.
bool ReadFileAtMost(const std::filesystem::path& path, size_t limit, std::string& out);

}  // namespace qdv
