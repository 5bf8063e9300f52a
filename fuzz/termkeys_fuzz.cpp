// The terminal's key decoder on arbitrary bytes, fed in arbitrary pieces with pauses in
// between: it never holds more than one sequence's worth of bytes, and once input pauses
// nothing stays held.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "hosts/term_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qdv::TermKeyDecoder decoder;
  std::vector<qdv::TermKey> keys;
  size_t pos = 0;
  while (pos < size) {
    // The first byte of each piece says how long it is and whether input pauses after it.
    const uint8_t control = data[pos++];
    const size_t length = std::min<size_t>(control & 0x3F, size - pos);
    decoder.Feed(data + pos, length, keys);
    pos += length;
    if (control & 0x40) {
      decoder.Timeout(keys);
      if (decoder.Pending()) std::abort();
    }
  }
  decoder.Timeout(keys);
  if (decoder.Pending()) std::abort();
  for (const qdv::TermKey& key : keys)
    if (!key.is_break && key.word == 0) std::abort();  // every key is a real key word
  return 0;
}
