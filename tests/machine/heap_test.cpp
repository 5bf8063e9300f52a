// The heap of AllocateBlock: bounded first fit, rounding, bad frees, merging.
#include "machine/heap.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "machine/memory.h"

namespace qdv {
namespace {

class HeapTest : public ::testing::Test {
 protected:
  Memory memory;
  // Must stay declared after memory: members are constructed in declaration order, and the heap is
  // built on that object. The small size of 1024 bytes lets a few blocks exhaust it.
  Heap heap{memory, Memory::kHeapBase, 1024};
};

TEST_F(HeapTest, ExhaustionGivesNullAndFreeingMakesRoomAgain) {
  std::vector<void*> blocks;
  for (int i = 0; i < 4; ++i) {
    blocks.push_back(heap.Allocate(250));  // 256 bytes each after rounding
    ASSERT_NE(blocks.back(), nullptr);
    ASSERT_TRUE(memory.Contains(blocks.back()));
  }
  EXPECT_EQ(heap.FreeBytes(), 0u);
  EXPECT_EQ(heap.Allocate(1), nullptr);
  // A request for 0 bytes also needs a granule, so it fails on a full heap.
  EXPECT_EQ(heap.Allocate(0), nullptr);
  EXPECT_EQ(heap.Allocate(65535), nullptr);
  ASSERT_TRUE(heap.Free(blocks[1], 250));
  ASSERT_TRUE(heap.Free(blocks[2], 256));  // the same rounded size
  EXPECT_EQ(heap.LargestFree(), 512u);     // neighbours merged
  // Each freed block was 256 bytes, so 512 fit at blocks[1] only because the two holes became one.
  EXPECT_EQ(heap.Allocate(512), blocks[1]);
}

TEST_F(HeapTest, BadFreesReturnFalseAndChangeNothing) {
  void* a = heap.Allocate(100);
  void* b = heap.Allocate(16);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The blocks round up to 104 and 16 bytes, leaving 904 free. Each bad free below must keep that
  // figure.
  const uint32_t free_before = heap.FreeBytes();
  int outside = 0;
  struct Case {
    const char* name;
    void* block;
    uint16_t size;
  };
  const Case cases[] = {
      {"null", nullptr, 16},
      {"not in conventional memory", &outside, 16},
      {"inside a block", static_cast<uint8_t*>(a) + 8, 16},
      {"wrong size", a, 200},
      {"smaller size", a, 8},
      {"free space", static_cast<uint8_t*>(b) + 64, 16},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(heap.Free(c.block, c.size)) << c.name;
    EXPECT_EQ(heap.FreeBytes(), free_before) << c.name;
  }
  EXPECT_TRUE(heap.Free(a, 100));
  EXPECT_FALSE(heap.Free(a, 100)) << "freed twice";
  EXPECT_TRUE(heap.Free(b, 16));
  EXPECT_EQ(heap.FreeBytes(), 1024u);
  EXPECT_EQ(heap.LargestFree(), 1024u);
}

// Freeing a leaves a 64-byte hole below b. The three requests take 32, 8 and 8 bytes from it in
// address order, 48 in all, which is what remains in use once b is freed too.
TEST_F(HeapTest, FirstFitReusesTheLowestHole) {
  void* a = heap.Allocate(64);
  void* b = heap.Allocate(64);
  void* c = heap.Allocate(64);
  ASSERT_TRUE(heap.Free(a, 64));
  ASSERT_TRUE(heap.Free(c, 64));
  EXPECT_EQ(heap.Allocate(32), a);
  EXPECT_EQ(heap.Allocate(0), static_cast<uint8_t*>(a) + 32);  // one granule
  EXPECT_EQ(heap.Allocate(1), static_cast<uint8_t*>(a) + 40);
  ASSERT_TRUE(heap.Free(b, 64));
  EXPECT_EQ(heap.FreeBytes(), 1024u - 48);
}

TEST(MachineHeap, SizeIsTheConfiguredOneWithinConventionalMemory) {
  EXPECT_EQ(Machine().heap().Size(), MachineConfig{}.heap_bytes);
  MachineConfig huge;
  // 100 MiB is far more than conventional memory offers, so the heap is cut to the range from
  // kHeapBase to kHeapLimit.
  huge.heap_bytes = 100u << 20;
  Machine machine(huge);
  EXPECT_EQ(machine.heap().Size(), Memory::kHeapLimit - Memory::kHeapBase);
  uint32_t total = 0;
  // 65528 is the largest multiple of 8 that fits in 16 bits. The loop stops when the remainder is
  // smaller than that, so the total falls short of the heap's size by less than 65536.
  while (void* p = machine.heap().Allocate(65528)) {
    EXPECT_LE(machine.memory().LinearOf(p) + 65528, Memory::kHeapLimit);
    total += 65528;
  }
  EXPECT_GT(total, machine.heap().Size() - 65536);
}

}  // namespace
}  // namespace qdv
