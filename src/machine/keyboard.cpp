// The keyboard buffer: a bounded queue of BIOS key words under a mutex, the Ctrl-Break
// flag, and the US keyboard's key words for plain characters.
#include "machine/keyboard.h"

#include <vector>

namespace qdv {
namespace {

// A key read with a yield hands the thread over for at most this long at a time (a push
// ends the yield sooner).
constexpr std::chrono::microseconds kYieldSlice{250'000};

}  // namespace

bool Keyboard::Add(Waiting key) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (words_.size() >= kCapacity) return false;
    words_.push_back(key);
  }
  arrived_.notify_all();
  return true;
}

bool Keyboard::Push(uint16_t word) { return Add(Waiting{word, false, false}); }

bool Keyboard::PushReplayed(uint16_t word) { return Add(Waiting{word, true, false}); }

void Keyboard::PushBreak() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    break_ = true;
    // The break word always gets in: it replaces the newest key of a full buffer.
    if (words_.size() >= kCapacity) words_.pop_back();
    words_.push_back(Waiting{kBreakWord, false, false});
  }
  arrived_.notify_all();
}

void Keyboard::See(std::unique_lock<std::mutex>& lock) {
  if (!watcher_) return;
  std::vector<Waiting> fresh;
  for (Waiting& key : words_) {
    if (key.seen) continue;
    key.seen = true;
    fresh.push_back(key);
  }
  if (fresh.empty()) return;
  lock.unlock();
  for (const Waiting& key : fresh) watcher_(key.word, key.replayed);
  lock.lock();
}

bool Keyboard::Pressed() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    See(lock);
    if (!words_.empty()) return true;
  }
  if (source_) source_->OnEmpty(*this, false);
  std::unique_lock<std::mutex> lock(mutex_);
  See(lock);
  return !words_.empty();
}

uint16_t Keyboard::Take() {
  bool empty;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    empty = words_.empty();
  }
  if (empty && source_) source_->OnEmpty(*this, true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    empty = words_.empty();
  }
  if (empty && before_block_) before_block_();
  if (yield_) {
    while (Count() == 0) yield_(kYieldSlice);
  }
  std::unique_lock<std::mutex> lock(mutex_);
  arrived_.wait(lock, [this] { return !words_.empty(); });
  See(lock);
  const uint16_t word = words_.front().word;
  words_.pop_front();
  return word;
}

bool Keyboard::WaitFor(std::chrono::microseconds timeout) {
  if (yield_) return YieldUntil(yield_, std::chrono::steady_clock::now() + timeout, [this] { return Count() > 0; });
  std::unique_lock<std::mutex> lock(mutex_);
  return arrived_.wait_for(lock, timeout, [this] { return !words_.empty(); });
}

bool Keyboard::BreakPending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return break_;
}

void Keyboard::ClearBreak() {
  std::lock_guard<std::mutex> lock(mutex_);
  break_ = false;
}

void Keyboard::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  words_.clear();
}

size_t Keyboard::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return words_.size();
}

uint16_t KeyWordForChar(uint8_t ch) {
  // Scan codes of the US layout, indexed by the unshifted or shifted character.
  struct Key {
    char plain, shifted;
    uint8_t scan;
  };
  // clang-format off
  static constexpr Key kKeys[] = {
      {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
      {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
      {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
      {'r', 'R', 0x13}, {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
      {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
      {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
      {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
      {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
      {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
      {'.', '>', 0x34}, {'/', '?', 0x35}, {' ', ' ', 0x39},
  };
  // clang-format on
  auto word = [ch](uint8_t scan) { return static_cast<uint16_t>(scan << 8 | ch); };
  switch (ch) {
    case 27: return word(0x01);
    case 8: return word(0x0E);
    case 9: return word(0x0F);
    case 13: return word(0x1C);
    default: break;
  }
  for (const Key& k : kKeys)
    if (static_cast<uint8_t>(k.plain) == ch || static_cast<uint8_t>(k.shifted) == ch) return word(k.scan);
  // Ctrl+letter gives the control code with the letter's scan code.
  if (ch >= 1 && ch <= 26) {
    for (const Key& k : kKeys)
      if (k.plain == 'a' + ch - 1) return word(k.scan);
  }
  // Other codes (typed with Alt and the keypad) carry no scan code.
  return ch;
}

}  // namespace qdv
