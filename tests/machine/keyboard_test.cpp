// The keyboard buffer: capacity, Ctrl-Break, the key source, thread hand-over, and the
// key words of plain characters.
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <thread>

namespace qdv {
namespace {

TEST(Keyboard, OverflowDropsNewKeysAndKeepsTheOldOnes) {
  Keyboard kb;
  for (uint16_t i = 0; i < Keyboard::kCapacity; ++i) EXPECT_TRUE(kb.Push(0x1E61 + i));
  EXPECT_FALSE(kb.Push(0x1F73));
  EXPECT_FALSE(kb.Push(0x2064));
  EXPECT_EQ(kb.Count(), Keyboard::kCapacity);
  for (uint16_t i = 0; i < Keyboard::kCapacity; ++i) EXPECT_EQ(kb.Take(), 0x1E61 + i);
  EXPECT_TRUE(kb.Push(0x2064));  // room again
  EXPECT_EQ(kb.Take(), 0x2064);
}

TEST(Keyboard, BreakGetsIntoAFullBuffer) {
  Keyboard kb;
  for (uint16_t i = 0; i < Keyboard::kCapacity; ++i) kb.Push(0x1E61);
  kb.PushBreak();
  EXPECT_TRUE(kb.BreakPending());
  EXPECT_EQ(kb.Count(), Keyboard::kCapacity);
  uint16_t last = 0xFFFF;
  while (kb.Count() > 0) last = kb.Take();
  EXPECT_EQ(last, Keyboard::kBreakWord);
  kb.ClearBreak();
  EXPECT_FALSE(kb.BreakPending());
}

TEST(Keyboard, SourceIsAskedOnlyWhenEmpty) {
  struct Counting : KeySource {
    int polls = 0, blocking = 0;
    void OnEmpty(Keyboard& k, bool block) override {
      if (block) {
        ++blocking;
        k.Push(0x1C0D);
      } else {
        ++polls;
      }
    }
  } source;
  Keyboard kb;
  kb.SetSource(&source);
  bool hook_called = false;
  kb.SetBeforeBlock([&] { hook_called = true; });
  EXPECT_FALSE(kb.Pressed());
  EXPECT_EQ(source.polls, 1);
  kb.Push(0x3920);
  EXPECT_TRUE(kb.Pressed());
  EXPECT_EQ(kb.Take(), 0x3920);
  EXPECT_EQ(source.polls, 1);
  EXPECT_EQ(source.blocking, 0);
  EXPECT_EQ(kb.Take(), 0x1C0D);  // the source delivered: no wait, no hook
  EXPECT_EQ(source.blocking, 1);
  EXPECT_FALSE(hook_called);
  kb.SetSource(nullptr);
}

TEST(Keyboard, TakeWaitsForAKeyFromAnotherThread) {
  Keyboard kb;
  bool hook_called = false;
  kb.SetBeforeBlock([&] { hook_called = true; });
  std::thread host([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // More keys than the buffer holds: the host retries while it is full.
    for (int i = 0; i < 100; ++i)
      while (!kb.Push(static_cast<uint16_t>(0x1E00 + i))) std::this_thread::yield();
  });
  for (int i = 0; i < 100; ++i) EXPECT_EQ(kb.Take(), 0x1E00 + i);
  host.join();
  EXPECT_TRUE(hook_called);
}

TEST(Keyboard, WaitForTimesOutOrSeesAKey) {
  Keyboard kb;
  EXPECT_FALSE(kb.WaitFor(std::chrono::microseconds(1000)));
  kb.Push(0x011B);
  EXPECT_TRUE(kb.WaitFor(std::chrono::microseconds(0)));
  kb.Flush();
  EXPECT_EQ(kb.Count(), 0u);
}

// With a yield (the program on the host's thread), a key read hands the thread to the host
// until the host has pushed a key; a timed wait ends when the host pushes or the time is up.
TEST(Keyboard, WaitsYieldToTheHostThatPushesTheKeys) {
  Keyboard kb;
  int yields = 0;
  kb.SetYield([&](std::chrono::microseconds max) {
    EXPECT_GT(max.count(), 0);
    if (++yields == 3) kb.Push(0x3920);
  });
  EXPECT_EQ(kb.Take(), 0x3920);
  EXPECT_EQ(yields, 3);

  yields = 0;
  kb.SetYield([&](std::chrono::microseconds max) {
    ++yields;
    std::this_thread::sleep_for(max);
  });
  EXPECT_FALSE(kb.WaitFor(std::chrono::microseconds(2000)));
  EXPECT_GE(yields, 1);
  kb.SetYield([&](std::chrono::microseconds) { kb.Push(0x011B); });
  EXPECT_TRUE(kb.WaitFor(std::chrono::seconds(60)));
  EXPECT_EQ(kb.Take(), 0x011B);
}

TEST(KeyWordForChar, UsLayout) {
  struct Case {
    uint8_t ch;
    uint16_t word;
  };
  // clang-format off
  const Case cases[] = {
      {'a', 0x1E61}, {'A', 0x1E41}, {'z', 0x2C7A}, {'q', 0x1071}, {'m', 0x326D}, {'1', 0x0231},
      {'0', 0x0B30}, {'!', 0x0221}, {')', 0x0B29}, {' ', 0x3920}, {13, 0x1C0D},  {27, 0x011B},
      // clang-format on
      {8, 0x0E08},
      {9, 0x0F09},
      {'-', 0x0C2D},
      {'/', 0x352F},
      {'?', 0x353F},
      {'"', 0x2822},
      {3, 0x2E03},
      {0xE0, 0x00E0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyWordForChar(c.ch), c.word) << int{c.ch};
  EXPECT_EQ(ExtendedKeyWord(0x3B), 0x3B00);
}

}  // namespace
}  // namespace qdv
