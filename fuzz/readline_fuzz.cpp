// Line input fed with arbitrary key words: whatever the keys, the line stays within 126
// characters and holds no control character (nor DEL), the program only ever ends through
// Ctrl-Break, and nothing is read or written out of bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "machine/machine.h"

namespace {

// Feeds the fuzzer's bytes as key words, two bytes each; then the end of input.
class Feeder : public qdv::KeySource {
 public:
  Feeder(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void OnEmpty(qdv::Keyboard& keyboard, bool) override {
    if (pos_ + 2 > size_) {
      keyboard.PushBreak();
      return;
    }
    const uint16_t word = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    if (word == 0xFFFF) keyboard.PushBreak();  // one word stands for Ctrl-Break
    else keyboard.Push(word);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qdv::Machine machine;
  Feeder feeder(data, size);
  machine.keyboard().SetSource(&feeder);
  machine.console().direct_screen_writes = (size & 1) != 0;
  std::string line;
  try {
    for (int i = 0; i < 4; ++i) {
      machine.console().ReadLine(line);
      if (line.size() > qdv::Console::kMaxLine) std::abort();
      for (unsigned char c : line)
        if (c < 32 || c == 127) std::abort();  // no control key is ever taken
    }
  } catch (const qdv::ProgramExit& exit) {
    if (exit.code != 255) std::abort();
  }
  machine.keyboard().SetSource(nullptr);
  return 0;
}
