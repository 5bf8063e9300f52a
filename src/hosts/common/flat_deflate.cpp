#include "hosts/common/flat_deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace qdv {
namespace {

constexpr size_t kWindow = 32768, kMinMatch = 3, kMaxMatch = 258;
// A match found by the hash must be this long to pay for a far distance's extra bits.
constexpr size_t kMinHashMatch = 4;
// Each place's match is measured this far, all four at once; only the longest is followed
// on past it: a longer match elsewhere would rarely save more than a few bits.
constexpr size_t kLongEnough = 16;
constexpr int kLitLenCodes = 286, kDistCodes = 30, kLengthCodes = 19, kEndOfBlock = 256;
constexpr int kHashBits = 12;  // larger tables find no more on these pictures

// clang-format off
constexpr uint16_t kLengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83,
                                      99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5,
                                      5, 0};
constexpr uint16_t kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11,
                                    12, 12, 13, 13};
// The order in which the code lengths' own code lengths are sent.
constexpr uint8_t kLengthOrder[kLengthCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
// clang-format on

// A match length's code (index into kLengthBase) and a distance's.
struct CodeTables {
  std::array<uint8_t, kMaxMatch + 1> length{};
  std::array<uint8_t, 512> distance{};  // distance - 1 below 256; else 256 + ((distance - 1) >> 7)
  constexpr CodeTables() {
    for (int c = 0; c < 29; ++c)
      for (int n = kLengthBase[c]; n < kLengthBase[c] + (1 << kLengthExtra[c]) && n <= 258; ++n) length[n] = c;
    for (int c = 0; c < kDistCodes; ++c)
      for (int d = kDistBase[c] - 1; d < kDistBase[c] - 1 + (1 << kDistExtra[c]); ++d)
        distance[d < 256 ? d : 256 + (d >> 7)] = c;
  }
  int Distance(size_t d) const { return distance[d <= 256 ? d - 1 : 256 + ((d - 1) >> 7)]; }
};
constexpr CodeTables kCodes;

// A token: its literal/length symbol (bits 0-8), the length's extra bits (9-13), the
// distance's code (14-18; kNoDistance for a literal) and its extra bits (19-31).
using Token = uint32_t;
constexpr uint32_t kNoDistance = kDistCodes;

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// How many bytes from `a` equal those from `b`, at most `max`.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t max) {
  static_assert(std::endian::native == std::endian::little);
  size_t n = 0;
  // Sixteen bytes a step while they are equal, then the eight that differ.
  for (; n + 16 <= max; n += 16) {
    if ((Load64(a + n) ^ Load64(b + n)) | (Load64(a + n + 8) ^ Load64(b + n + 8))) break;
  }
  for (; n + 8 <= max; n += 8) {
    if (const uint64_t x = Load64(a + n) ^ Load64(b + n)) return n + static_cast<size_t>(std::countr_zero(x) >> 3);
  }
  while (n < max && a[n] == b[n]) ++n;
  return n;
}

struct Counts {
  std::array<uint32_t, kLitLenCodes> litlen{};
  std::array<uint32_t, kDistCodes + 1> dist{};  // the last: literals, not sent
};

// The tokens of `in` (greedy: at each byte the longest match at one row, distance 1, two
// rows or the last place its next four bytes were seen, else a literal), counted as they
// are made; returns the end of the tokens. The four places are compared a word at a time
// all at once, so a byte that matches none of them costs one test.
Token* Parse(const uint8_t* in, size_t size, size_t row_bytes, Token* tokens, Counts& counts) {
  thread_local std::vector<uint32_t> heads(size_t{1} << kHashBits);
  std::fill(heads.begin(), heads.end(), 0);
  // A place out of the window (or before the start) is replaced by the byte before.
  const size_t up = row_bytes <= kWindow ? row_bytes : 1, up2 = 2 * row_bytes <= kWindow ? 2 * row_bytes : 1;
  Token* t = tokens;
  auto literal = [&](uint8_t byte) {
    *t++ = byte | kNoDistance << 14;
    ++counts.litlen[byte];
  };
  size_t p = 0;
  if (size > 0) literal(in[p++]);
  // Every place is compared kLongEnough bytes at once, so the last few bytes are literals
  // (a match before them runs on to the end).
  while (p + kLongEnough <= size) {
    const uint64_t w = Load64(in + p);
    uint32_t& head = heads[(static_cast<uint32_t>(w) * 0x9E3779B1u) >> (32 - kHashBits)];
    const size_t dh = p - head <= kWindow ? p - head : 1, du = p >= up ? up : 1, du2 = p >= up2 ? up2 : 1;
    head = static_cast<uint32_t>(p);
    const uint64_t xu = w ^ Load64(in + p - du), x1 = w ^ Load64(in + p - 1), xu2 = w ^ Load64(in + p - du2),
                   xh = w ^ Load64(in + p - dh);
    constexpr uint64_t kThree = 0xFFFFFF, kFour = 0xFFFFFFFF;  // the bytes of a shortest match
    if ((xu & kThree) && (x1 & kThree) && (xu2 & kThree) && (xh & kFour)) {
      literal(static_cast<uint8_t>(w));
      ++p;
      continue;
    }
    // Each place's match up to kLongEnough bytes (two words), without a branch; the likeliest
    // first on a tie.
    static_assert(kLongEnough == 16);
    auto measured = [&](uint64_t x, size_t d, size_t at_least) {
      const int low = std::countr_zero(x), high = std::countr_zero(Load64(in + p + 8) ^ Load64(in + p - d + 8));
      const size_t n = static_cast<size_t>(low < 64 ? low : 64 + high) >> 3;
      return n >= at_least ? n : 0;
    };
    size_t best = measured(xu, du, kMinMatch), distance = du;
    const size_t n1 = measured(x1, 1, kMinMatch), nu2 = measured(xu2, du2, kMinMatch),
                 nh = measured(xh, dh, kMinHashMatch);
    if (n1 > best) best = n1, distance = 1;
    if (nu2 > best) best = nu2, distance = du2;
    if (nh > best) best = nh, distance = dh;
    if (best == kLongEnough)
      best += MatchLength(in + p + kLongEnough, in + p - distance + kLongEnough,
                          std::min(size - p, kMaxMatch) - kLongEnough);
    if (best == kMaxMatch) best += MatchLength(in + p + best, in + p + best - distance, size - p - best);
    p += best;
    const uint32_t dc = kCodes.Distance(distance), dist_bits = dc << 14 | (distance - kDistBase[dc]) << 19;
    while (best > 0) {
      // Pieces of at most kMaxMatch, the last at least kMinMatch.
      const size_t length = best <= kMaxMatch ? best : std::min(kMaxMatch, best - kMinMatch);
      const uint32_t lc = kCodes.length[length];
      *t++ = (257 + lc) | static_cast<uint32_t>(length - kLengthBase[lc]) << 9 | dist_bits;
      ++counts.litlen[257 + lc];
      ++counts.dist[dc];
      best -= length;
    }
  }
  while (p < size) literal(in[p++]);
  *t++ = kEndOfBlock | kNoDistance << 14;
  ++counts.litlen[kEndOfBlock];
  return t;
}

}  // namespace

void HuffmanCodeLengths(const uint32_t* counts, int n, int limit, uint8_t* lengths) {
  std::fill(lengths, lengths + n, 0);
  std::array<int, kLitLenCodes> symbols;
  int used = 0;
  for (int s = 0; s < n; ++s)
    if (counts[s]) symbols[used++] = s;
  if (used < 2) {
    const int only = used ? symbols[0] : 0;
    lengths[only] = 1;
    lengths[only == 0 ? 1 : 0] = 1;
    return;
  }
  std::sort(symbols.begin(), symbols.begin() + used,
            [&](int a, int b) { return counts[a] != counts[b] ? counts[a] < counts[b] : a < b; });
  // Two queues: the leaves in order, the joined nodes as they are made (also in order).
  std::array<uint64_t, 2 * kLitLenCodes> weight;
  std::array<int, 2 * kLitLenCodes> parent;
  for (int shift = 0;; ++shift) {
    for (int i = 0; i < used; ++i) weight[i] = (counts[symbols[i]] >> shift) | 1;
    int leaf = 0, node = used, made = used;
    auto take = [&] { return leaf < used && (node == made || weight[leaf] <= weight[node]) ? leaf++ : node++; };
    while (made < 2 * used - 1) {
      const int a = take(), b = take();
      weight[made] = weight[a] + weight[b];
      parent[a] = parent[b] = made++;
    }
    std::array<int, 2 * kLitLenCodes> depth;
    depth[made - 1] = 0;
    bool fits = true;
    for (int i = made - 2; i >= 0; --i) {
      depth[i] = depth[parent[i]] + 1;
      if (i < used) fits = fits && depth[i] <= limit;
    }
    if (!fits) continue;  // flatter counts give a shallower tree
    for (int i = 0; i < used; ++i) lengths[symbols[i]] = static_cast<uint8_t>(depth[i]);
    return;
  }
}

namespace {

// The canonical codes of `lengths`, bit-reversed for writing from the low bit up.
void Codes(const uint8_t* lengths, int n, uint16_t* codes) {
  std::array<int, 16> count{}, next{};
  for (int s = 0; s < n; ++s) ++count[lengths[s]];
  count[0] = 0;
  for (int bits = 1, code = 0; bits < 16; ++bits) next[bits] = code = (code + count[bits - 1]) << 1;
  for (int s = 0; s < n; ++s) {
    if (!lengths[s]) continue;
    const unsigned code = static_cast<unsigned>(next[lengths[s]]++);
    unsigned reversed = 0;
    for (int i = 0; i < lengths[s]; ++i) reversed |= ((code >> i) & 1) << (lengths[s] - 1 - i);
    codes[s] = static_cast<uint16_t>(reversed);
  }
}

// A code: each symbol's length in bits and its bits.
template <int N>
struct Code {
  std::array<uint8_t, N> lengths;
  std::array<uint16_t, N> bits;
  Code(const uint32_t* counts, int limit) {
    HuffmanCodeLengths(counts, N, limit, lengths.data());
    Codes(lengths.data(), N, bits.data());
  }
};

// The block header's code lengths, run-length coded: a symbol of the code-length alphabet
// (a length, 16 repeating the last, 17 and 18 runs of zeros) and its extra bits' value.
struct LengthRun {
  uint8_t symbol, extra;
};
constexpr uint8_t kRunExtraBits[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};

std::vector<LengthRun> RunLengths(const uint8_t* lengths, int n) {
  std::vector<LengthRun> runs;
  for (int i = 0; i < n;) {
    const uint8_t v = lengths[i];
    int run = 1;
    while (i + run < n && lengths[i + run] == v) ++run;
    i += run;
    if (v == 0) {
      for (; run >= 11; run -= std::min(run, 138)) runs.push_back({18, static_cast<uint8_t>(std::min(run, 138) - 11)});
      if (run >= 3) runs.push_back({17, static_cast<uint8_t>(run - 3)}), run = 0;
    } else {
      runs.push_back({v, 0}), --run;
      for (; run >= 3; run -= std::min(run, 6)) runs.push_back({16, static_cast<uint8_t>(std::min(run, 6) - 3)});
    }
    for (; run > 0; --run) runs.push_back({v, 0});
  }
  return runs;
}

// Bits gathered from the low end up; each Put stores eight bytes and moves on by the whole
// bytes among them, so there is no test for a full buffer.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  void Put(uint64_t bits, int count) {  // count <= 56
    buffer_ |= bits << count_;
    count_ += count;
    for (int i = 0; i < 8; ++i) out_[i] = static_cast<uint8_t>(buffer_ >> (8 * i));
    out_ += count_ >> 3;
    buffer_ >>= count_ & ~7;
    count_ &= 7;
  }
  uint8_t* Finish() { return out_ + (count_ > 0); }

 private:
  uint8_t* out_;
  uint64_t buffer_ = 0;
  int count_ = 0;
};

// A code's symbols as the tokens send them: the code's bits and their count together with
// the symbol's extra bits.
template <int N>
struct SentCode {
  std::array<uint16_t, N + 1> bits{};
  std::array<uint8_t, N + 1> length{}, sent{};  // the code's length; with the extra bits
};

// The block: its header (final, dynamic codes), both codes' lengths, the tokens.
std::string WriteBlock(const Token* tokens, const Token* end, const Counts& counts, uint32_t adler) {
  const Code<kLitLenCodes> litlen(counts.litlen.data(), 15);
  const Code<kDistCodes> dist(counts.dist.data(), 15);
  int nlit = kLitLenCodes, ndist = kDistCodes;
  while (nlit > 257 && !litlen.lengths[nlit - 1]) --nlit;
  while (ndist > 1 && !dist.lengths[ndist - 1]) --ndist;
  std::array<uint8_t, kLitLenCodes + kDistCodes> both;
  std::copy_n(litlen.lengths.begin(), nlit, both.begin());
  std::copy_n(dist.lengths.begin(), ndist, both.begin() + nlit);
  const std::vector<LengthRun> runs = RunLengths(both.data(), nlit + ndist);
  std::array<uint32_t, kLengthCodes> run_counts{};
  for (const LengthRun& r : runs) ++run_counts[r.symbol];
  const Code<kLengthCodes> lengths(run_counts.data(), 7);
  int nlen = kLengthCodes;
  while (nlen > 4 && !lengths.lengths[kLengthOrder[nlen - 1]]) --nlen;

  SentCode<kLitLenCodes> lit;
  SentCode<kDistCodes> dis;  // its last symbol, a literal's, sends nothing
  uint64_t bits = 3 + 5 + 5 + 4 + 3 * nlen;
  for (const LengthRun& r : runs) bits += lengths.lengths[r.symbol] + kRunExtraBits[r.symbol];
  for (int s = 0; s < kLitLenCodes; ++s) {
    lit.bits[s] = litlen.bits[s], lit.length[s] = litlen.lengths[s];
    lit.sent[s] = static_cast<uint8_t>(litlen.lengths[s] + (s > kEndOfBlock ? kLengthExtra[s - 257] : 0));
    bits += uint64_t{counts.litlen[s]} * lit.sent[s];
  }
  for (int c = 0; c < kDistCodes; ++c) {
    dis.bits[c] = dist.bits[c], dis.length[c] = dist.lengths[c];
    dis.sent[c] = static_cast<uint8_t>(dist.lengths[c] + kDistExtra[c]);
    bits += uint64_t{counts.dist[c]} * dis.sent[c];
  }
  // The zlib header, the block, the check, and room for the writer's last eight bytes.
  std::string out(2 + bits / 8 + 1 + 4 + 8, '\0');
  uint8_t* const start = reinterpret_cast<uint8_t*>(out.data());
  start[0] = 0x78, start[1] = 0x01;  // DEFLATE with a 32 kB window, made fast
  BitWriter w(start + 2);
  w.Put(1 | 2 << 1, 3);  // the final block, dynamic codes
  w.Put(
      static_cast<uint32_t>(nlit - 257) | static_cast<uint32_t>(ndist - 1) << 5 | static_cast<uint32_t>(nlen - 4) << 10,
      14);
  for (int i = 0; i < nlen; ++i) w.Put(lengths.lengths[kLengthOrder[i]], 3);
  for (const LengthRun& r : runs)
    w.Put(lengths.bits[r.symbol] | uint32_t{r.extra} << lengths.lengths[r.symbol],
          lengths.lengths[r.symbol] + kRunExtraBits[r.symbol]);
  for (const Token* t = tokens; t < end; ++t) {
    const uint32_t s = *t & 511, c = (*t >> 14) & 31;
    const uint64_t symbol = lit.bits[s] | uint64_t{(*t >> 9) & 31} << lit.length[s];
    const uint64_t distance = dis.bits[c] | uint64_t{*t >> 19} << dis.length[c];
    w.Put(symbol | distance << lit.sent[s], lit.sent[s] + dis.sent[c]);
  }
  uint8_t* p = w.Finish();
  for (int shift = 24; shift >= 0; shift -= 8) *p++ = static_cast<uint8_t>(adler >> shift);
  out.resize(static_cast<size_t>(p - start));
  return out;
}

}  // namespace

std::string ZlibCompressRows(const uint8_t* data, size_t size, size_t row_bytes) {
  try {
    // Kept for the next picture, and not cleared: only the tokens written are touched.
    thread_local std::unique_ptr<Token[]> tokens;
    thread_local size_t room = 0;
    if (!tokens || room < size + 1) {
      tokens.reset(new Token[size + 1]);
      room = size + 1;
    }
    Counts counts;
    const Token* end = Parse(data, size, row_bytes, tokens.get(), counts);
    return WriteBlock(tokens.get(), end, counts, libdeflate_adler32(1, data, size));
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace qdv
