#include "hosts/common/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qdv {
namespace {

std::atomic<unsigned> temp_counter{0};

// Creates a fresh temporary file beside `path`; its descriptor (or -1) and name.
int CreateTemp(const std::string& path, std::string& temp) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + "." + name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(temp_counter++);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool Fail(std::string* error, int err) {
  if (error) *error = err ? std::strerror(err) : "the file could not be written";
  return false;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& fill, std::string* error) {
  std::string temp;
  const int fd = CreateTemp(path, temp);
  if (fd < 0) return Fail(error, errno);
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int err = errno;
    close(fd);
    unlink(temp.c_str());
    return Fail(error, err);
  }
  errno = 0;
  bool ok = fill(file) && std::fflush(file) == 0 && !std::ferror(file);
  int err = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return Fail(error, err);
  }
  return true;
}

}  // namespace qdv
