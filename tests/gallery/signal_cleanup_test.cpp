// The gallery ended by a signal while it writes a page: the temporary file goes with it.
// The test stops the gallery as soon as a temporary file appears (inotify), checks that it
// is there, sends the signal and lets it go on.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/process_util.h"

namespace qdv::test {
namespace {

namespace fs = std::filesystem;

// The name of a temporary file just made in the watched folder, or "".
std::string NextTemporaryFile(int watch_fd, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  alignas(inotify_event) char buf[4096];
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{watch_fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(watch_fd, buf, sizeof buf);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
      const std::string name = event->len ? event->name : "";
      if (name.find(".tmp-") != std::string::npos) return name;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return "";
}

TEST(GallerySignals, TheTemporaryFileGoesWithTheProcess) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGRTMIN + 2}) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
    Child gallery({std::string(QDV_BIN_DIR) + "/qdvdemo-gallery", "--out", dir.path()});
    ASSERT_TRUE(gallery.Started());
    bool caught_one = false;
    // A page may be renamed before the stop takes hold: then the next one.
    for (int tries = 0; tries < 20 && !caught_one; ++tries) {
      const std::string temp = NextTemporaryFile(watch, std::chrono::seconds(30));
      ASSERT_FALSE(temp.empty()) << "no page written";
      kill(gallery.pid(), SIGSTOP);
      caught_one = fs::exists(dir.File(temp));
      if (!caught_one) kill(gallery.pid(), SIGCONT);
    }
    close(watch);
    ASSERT_TRUE(caught_one);
    kill(gallery.pid(), sig);
    kill(gallery.pid(), SIGCONT);
    EXPECT_EQ(gallery.Wait(std::chrono::seconds(20)), 128 + sig);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
  }
}

}  // namespace
}  // namespace qdv::test
