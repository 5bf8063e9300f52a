// The whole program fed keys, as the stream host feeds them: the first byte picks the data
// folder (odd: one without the driver file, so that the path prompt and its line input are
// reached; even: the build's data files), the rest are the keys (ByteKeySource: 27 Esc,
// 13 Enter, 0 then a scan code, 3 Ctrl-Break; the end of the input is Ctrl-Break). Time is
// virtual. Whatever the keys, the program ends within a bound on calls and on virtual time,
// with one of the exit codes of its ordinary ways out (0, 1, 255: no runtime error), in
// text mode, with its exit-handler chain used up.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/stream/stream_host.h"
#include "machine/machine.h"
#include "platform/trace.h"
#include "runner/session.h"

namespace {

// The whole sequence with a key at every wait takes about 10,000 calls and an eighth of a
// second of virtual time; each further key buys at most one more pass of an animation. A
// run past a million calls or an hour of virtual time has run away.
constexpr uint64_t kMaxCalls = 1'000'000;
constexpr uint64_t kMaxVirtualMicros = 3600ull * 1000000;

class Bounds : public qdv::CallObserver {
 public:
  explicit Bounds(const qdv::Clock& clock) : clock_(clock) {}
  void Before(const qdv::TraceCall&) override {
    if (++calls_ > kMaxCalls || clock_.NowMicros() - start_ > kMaxVirtualMicros) std::abort();
  }

 private:
  const qdv::Clock& clock_;
  uint64_t start_ = clock_.NowMicros();
  uint64_t calls_ = 0;
};

// An empty folder of its own, removed when the process ends.
char empty_folder[4096];

const char* FolderWithoutDriver() {
  if (empty_folder[0] == '\0') {
    const std::string pattern = (std::filesystem::temp_directory_path() / "qdv-program-fuzz-XXXXXX").string();
    if (pattern.size() >= sizeof empty_folder) std::abort();
    pattern.copy(empty_folder, pattern.size());
    if (!mkdtemp(empty_folder)) std::abort();
    std::atexit([] { rmdir(empty_folder); });
  }
  return empty_folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool no_driver = (data[0] & 1) != 0;
  qdv::Session session(qdv::SessionConfig{
      .virtual_time = true, .paced = false, .data_directory = no_driver ? FolderWithoutDriver() : QDV_BIN_DIR});
  qdv::Machine& machine = session.machine();
  size_t at = 1;
  qdv::ByteKeySource keys([&]() -> int { return at < size ? data[at++] : -1; });
  machine.keyboard().SetSource(&keys);
  Bounds bounds(machine.clock());
  const int code = session.Run(&bounds);
  if (code != 0 && code != 1 && code != 255) std::abort();
  if (machine.video().IsGraphics() || !machine.runtime().Ended() || machine.runtime().exit_handler != nullptr)
    std::abort();
  machine.keyboard().SetSource(nullptr);
  return 0;
}
