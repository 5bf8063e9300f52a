#include "hosts/common/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "hosts/common/ending_signals.h"
#include "hosts/common/stop_signals.h"

namespace qdv {
namespace {

std::atomic<unsigned> temp_counter{0};

// The temporary file being written, for the signal handler: set while `being_written`.
char written_name[4096];
std::atomic<bool> being_written{false};
std::atomic<bool> name_slot_taken{false};

// The slot for the handler's name, when it is free (one writer at a time uses it).
bool TakeNameSlot() { return !name_slot_taken.exchange(true); }

void ShowNameToHandler(const std::string& temp) {
  being_written.store(false);
  const size_t n = std::min(temp.size(), sizeof written_name - 1);
  std::memcpy(written_name, temp.c_str(), n);
  written_name[n] = '\0';
  being_written.store(true);
}

void FreeNameSlot(bool taken) {
  if (!taken) return;
  being_written.store(false);
  name_slot_taken.store(false);
}

void RemoveTempAndEnd(int sig) {
  if (being_written.load()) unlink(written_name);
  EndByDefault(sig);
}

// Creates a fresh temporary file beside `path`; its descriptor (or -1) and name. The name
// is in the handler's slot (when `slot`) from before the file exists.
int CreateTemp(const std::string& path, std::string& temp, bool slot) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + "." + name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(temp_counter++);
    if (slot) ShowNameToHandler(temp);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int err = errno;
    if (slot) being_written.store(false);
    errno = err;
    if (err != EEXIST) return -1;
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
  const bool slot = TakeNameSlot();
  const int fd = CreateTemp(path, temp, slot);
  if (fd < 0) {
    const int err = errno;
    FreeNameSlot(slot);
    return Fail(error, err);
  }
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int err = errno;
    close(fd);
    unlink(temp.c_str());
    FreeNameSlot(slot);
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
  if (!ok) unlink(temp.c_str());
  FreeNameSlot(slot);
  return ok ? true : Fail(error, err);
}

void RemoveTemporaryFileOnSignals() {
  HandleEndingSignals(RemoveTempAndEnd, true);
  UnblockStopSignals();
}

}  // namespace qdv
