/*
 * Reads the running program's path from /proc and probes folders in a fixed order for the driver
 * file.
 */
#include "hosts/common/data_location.h"

#include "machine/drive.h"

namespace qdv {

namespace fs = std::filesystem;

fs::path ExecutableDirectory() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  return fs::current_path(ec);
}

fs::path DefaultDataDirectory(const fs::path& executable_dir, const fs::path& kit_dir) {
  for (const fs::path& dir : {executable_dir, executable_dir / ".." / "share" / "qdvdemo", kit_dir}) {
    // An empty kit_dir is skipped; normalising turns /opt/bin/../share/qdvdemo into
    // /opt/share/qdvdemo.
    if (!dir.empty() && !FindInDirectory(dir, kDriverFileName).empty()) return dir.lexically_normal();
  }
  return {};
}

}  // namespace qdv
