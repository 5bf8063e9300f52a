// The keyboard buffer: BIOS key words (character in the low byte, scan code in the high
// byte; an extended key has character 0) and the Ctrl-Break flag.
//
// Hosts push keys from their own thread; the program thread polls and takes them. A host
// that feeds keys on demand (a pipe, a script) installs a KeySource, which is asked on the
// program thread whenever the buffer is found empty. A host whose program runs on its own
// thread installs a yield (clock.h): the key waits then hand the thread to the host
// instead of blocking it, and the host's pushes end them. A watcher (study mode's record)
// learns of each key the first time the program finds it in the buffer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "machine/clock.h"

namespace qdv {

class Keyboard;

class KeySource {
 public:
  virtual ~KeySource() = default;
  // The buffer is empty. `blocking` is true when a key read is about to wait, false when
  // KeyPressed polls. The source may push keys (or a Ctrl-Break) before returning.
  virtual void OnEmpty(Keyboard& keyboard, bool blocking) = 0;
};

class Keyboard {
 public:
  static constexpr size_t kCapacity = 15;  // as the BIOS buffer; further keys are dropped
  static constexpr uint16_t kBreakWord = 0x0000;

  // Any thread. Returns false when the buffer is full and the key was dropped.
  bool Push(uint16_t word);
  // Any thread: Ctrl-Break sets the break flag and puts kBreakWord in the buffer.
  void PushBreak();
  // Program thread: a key of a recorded session given again; the watcher is told it was.
  bool PushReplayed(uint16_t word);

  // Program thread: is a key waiting? (asks the source when the buffer is empty).
  bool Pressed();
  // Program thread: the next key word, waiting for one if needed.
  uint16_t Take();
  // Program thread: waits up to `timeout` for a key to arrive; true if one waits.
  bool WaitFor(std::chrono::microseconds timeout);

  bool BreakPending() const;
  void ClearBreak();
  void Flush();  // discards every waiting key
  size_t Count() const;

  void SetSource(KeySource* source) { source_ = source; }
  // Called on the program thread before a key read blocks (hosts publish a frame there).
  void SetBeforeBlock(std::function<void()> hook) { before_block_ = std::move(hook); }
  void SetYield(Yield yield) { yield_ = std::move(yield); }
  // Called on the program thread with each key the program finds waiting for the first
  // time (a poll or a read), in the buffer's order, and whether it was pushed as replayed.
  using Watcher = std::function<void(uint16_t word, bool replayed)>;
  void SetWatcher(Watcher watcher) { watcher_ = std::move(watcher); }

 private:
  struct Waiting {
    uint16_t word;
    bool replayed;
    bool seen;
  };
  bool Add(Waiting key);
  // The keys not seen before are seen now: the watcher hears of them (lock released).
  void See(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Waiting> words_;
  bool break_ = false;
  KeySource* source_ = nullptr;
  std::function<void()> before_block_;
  Yield yield_;
  Watcher watcher_;
};

// The BIOS key word a plain character key gives on a US keyboard (scan code and character).
uint16_t KeyWordForChar(uint8_t ch);
// An extended key: character 0 and the scan code.
constexpr uint16_t ExtendedKeyWord(uint8_t scan) { return static_cast<uint16_t>(scan << 8); }

}  // namespace qdv
