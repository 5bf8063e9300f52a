// libFuzzer target: terminal key bytes, fed in pieces as a terminal delivers them, with
// pauses (Timeout) between some pieces. The decoder must never crash, hold more than a
// bounded sequence, or give a key word of 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "hosts/terminal/term_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qdv::TermKeyDecoder decoder;
  std::vector<qdv::TermKey> keys;
  size_t at = 0;
  while (at < size) {
    // The first byte of each piece gives its length (1-16) and whether a pause follows.
    const uint8_t control = data[at++];
    size_t n = 1 + (control & 15);
    if (n > size - at) n = size - at;
    decoder.Feed(data + at, n, keys);
    at += n;
    if (control & 0x80) {
      decoder.Timeout(keys);
      if (decoder.Pending()) std::abort();  // once input pauses nothing stays held
    }
  }
  decoder.Timeout(keys);
  if (decoder.Pending()) std::abort();
  for (const qdv::TermKey& k : keys) {
    if (!k.is_break && k.word == 0) std::abort();
  }
  return 0;
}
