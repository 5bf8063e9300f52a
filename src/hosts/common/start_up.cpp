#include "hosts/common/start_up.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "hosts/common/stop_signals.h"

namespace qdv {
namespace {

bool closed_at_start[3] = {false, false, false};

}  // namespace

void PrepareProcess() {
  BlockStopSignals();
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, since the lower ones are open by now.
    const int null = open("/dev/null", O_RDWR);
    closed_at_start[fd] = true;
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
  IgnoreFailedWriteSignals();
}

bool StandardDescriptorClosed(int fd) { return fd >= 0 && fd <= 2 && closed_at_start[fd]; }

void IgnoreFailedWriteSignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace qdv
