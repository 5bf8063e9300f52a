// The speed table's rows that have an aim or a reference: each a Pair of the library's
// work and the reference's (and the peers' where they draw the same figure), timed by turns
// (alternate.h) in pairs_bench and checked for the same pixels in pairs_test.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "alternate.h"
#include "bench_screen.h"
#include "references.h"

namespace qdv::bench {

struct Pair {
  Batch library;
  Batch reference;
  // Runs one unit of both from the same start: "" when they wrote the same pixels, else
  // what differs; `pixels` gets the library's pixels of the unit, for the rate. Run once
  // before the timing.
  std::function<std::string(uint64_t& pixels)> check;
  int calls = 1;                                     // the library's calls per unit
  std::vector<std::pair<std::string, Batch>> peers;  // name ("SDL2_gfx", "cairo", "pixman"), work
};

// The pairs by name, in the table's order.
std::vector<std::pair<std::string, std::function<Pair()>>>& PairList();

struct RegisterPair {
  RegisterPair(const char* name, std::function<Pair()> make) { PairList().emplace_back(name, std::move(make)); }
};

// Adds the peers that draw the figure of the named pair (peers.cpp, where they are built).
void AttachPeers(const std::string& name, Pair& pair);

// n repetitions of f, with nothing of the result left to the optimizer.
template <class F>
Batch Repeat(F f) {
  return [f](uint64_t n) mutable {
    for (uint64_t i = 0; i < n; ++i) {
      f();
      benchmark::ClobberMemory();
    }
  };
}

// "" when the n bytes agree, else how many differ.
std::string CompareBytes(const uint8_t* library, const uint8_t* reference, size_t n);

// The usual pair: the library's lib() on a screen, the reference's ref() on a bitmap of the
// screen's size. The check sets both to `start` (zero when empty), runs one unit of each and
// compares every pixel.
template <class Lib, class Ref>
Pair ScreenPair(std::shared_ptr<Screen> s, std::shared_ptr<ref::Bitmap> b, Lib lib, Ref ref, int calls,
                std::vector<uint8_t> start = {}) {
  Pair p;
  p.calls = calls;
  p.library = Repeat(lib);
  p.reference = Repeat(ref);
  const size_t size = b->px.size();
  if (start.empty()) start.assign(size, 0);
  p.check = [s, b, lib, ref, start, size](uint64_t& pixels) mutable {
    std::memcpy(s->Pixels(), start.data(), size);
    b->px = start;
    const uint64_t before = s->g.PixelsWritten();
    lib();
    pixels = s->g.PixelsWritten() - before;
    ref();
    return CompareBytes(s->Pixels(), b->px.data(), size);
  };
  return p;
}

}  // namespace qdv::bench
