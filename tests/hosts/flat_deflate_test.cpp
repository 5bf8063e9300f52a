#include "hosts/common/flat_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace qdv {
namespace {

// `rows` rows of `row_bytes` bytes, each a filter byte 0 and pixels from `pixel(x, y)`.
template <class Pixel>
std::vector<uint8_t> Rows(size_t row_bytes, size_t rows, Pixel pixel) {
  std::vector<uint8_t> out;
  for (size_t y = 0; y < rows; ++y) {
    out.push_back(0);
    for (size_t x = 1; x < row_bytes; ++x) out.push_back(static_cast<uint8_t>(pixel(x - 1, y)));
  }
  return out;
}

// What zlib makes of the stream; fails the test when it is not a whole, valid one.
std::vector<uint8_t> Inflated(const std::string& stream, size_t expected_size) {
  std::vector<uint8_t> out(expected_size + 1);
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(stream.data()), stream.size()), Z_OK);
  out.resize(size);
  return out;
}

struct Input {
  const char* what;
  size_t row_bytes;
  std::vector<uint8_t> bytes;
};

TEST(FlatDeflate, EveryKindOfPictureComesBackWhole) {
  std::mt19937 random(7);
  auto noise = [&](size_t, size_t) { return random() & 0xFF; };
  auto flat = [](size_t, size_t) { return 9; };
  auto hatch = [](size_t x, size_t y) { return ((x + y) & 7) == 0 ? 15 : 1; };
  auto circles = [](size_t x, size_t y) { return ((x - 160) * (x - 160) + (y - 100) * (y - 100)) / 300 % 16; };
  std::vector<Input> inputs = {
      {"nothing", 321, {}},
      {"one byte", 1, {0}},
      {"shorter than a word", 7, {0, 1, 1, 1, 1, 1, 1}},
      {"one colour", 321, Rows(321, 200, flat)},
      {"a hatch pattern", 321, Rows(321, 400, hatch)},
      {"rings", 321, Rows(321, 200, circles)},
      {"noise", 321, Rows(321, 50, noise)},
      {"rows of one byte", 1, std::vector<uint8_t>(1000, 0)},
      {"rows wider than the window", 40001, Rows(40001, 3, hatch)},
  };
  // Runs just over one and two longest matches leave pieces that must still be matches.
  for (size_t run : {258, 259, 260, 261, 516, 517, 518, 100000}) {
    std::vector<uint8_t> bytes(run + 2, 5);
    bytes.front() = 1, bytes.back() = 2;
    inputs.push_back({"a run", bytes.size(), bytes});
  }
  // A repeat exactly as far back as the window reaches, and one just beyond it.
  for (size_t distance : {32768, 32769}) {
    std::vector<uint8_t> bytes = Rows(distance, 1, noise);
    bytes.insert(bytes.end(), bytes.begin(), bytes.begin() + 300);
    inputs.push_back({"a far repeat", 100, bytes});
  }
  // Matches of every length from 1 to 40 at each place the matcher tries (one row and two
  // rows up, the byte before, a sequence seen before), each between bytes of noise; and
  // pictures of 1 to 40 bytes, whose ends are never compared a word at a time.
  for (size_t distance : {size_t{1}, size_t{64}, size_t{128}, size_t{700}}) {
    std::vector<uint8_t> bytes = Rows(64, 12, noise);
    for (size_t length = 1; length <= 40; ++length) {
      for (size_t i = 0; i < length; ++i) bytes.push_back(bytes[bytes.size() - distance]);
      for (int i = 0; i < 3; ++i) bytes.push_back(static_cast<uint8_t>(noise(0, 0)));
    }
    inputs.push_back({"matches of each length", 64, bytes});
  }
  for (size_t size = 1; size <= 40; ++size) inputs.push_back({"a short picture", 8, std::vector<uint8_t>(size, 4)});
  for (const Input& in : inputs) {
    SCOPED_TRACE(std::string(in.what) + ", " + std::to_string(in.bytes.size()) + " bytes");
    const std::string stream = ZlibCompressRows(in.bytes.data(), in.bytes.size(), in.row_bytes);
    ASSERT_FALSE(stream.empty());
    EXPECT_EQ(Inflated(stream, in.bytes.size()), in.bytes);
  }
}

TEST(FlatDeflate, FlatPicturesBecomeSmall) {
  // A picture of one colour and one of filled rings: a few bytes per row at most.
  const std::vector<uint8_t> flat = Rows(321, 400, [](size_t, size_t) { return 3; });
  EXPECT_LT(ZlibCompressRows(flat.data(), flat.size(), 321).size(), 600u);
  const std::vector<uint8_t> bars = Rows(321, 400, [](size_t x, size_t y) { return (x / 40 + y / 50) % 16; });
  EXPECT_LT(ZlibCompressRows(bars.data(), bars.size(), 321).size(), 2000u);
}

// The Kraft sum of `lengths` in units of 2^-limit: exactly 2^limit for a complete code.
uint64_t KraftSum(const std::vector<uint8_t>& lengths, int limit) {
  uint64_t sum = 0;
  for (uint8_t l : lengths)
    if (l) sum += uint64_t{1} << (limit - l);
  return sum;
}

TEST(FlatDeflate, HuffmanCodesAreCompleteAndWithinTheirLimit) {
  struct Case {
    const char* what;
    std::vector<uint32_t> counts;
    int limit;
  };
  std::vector<uint32_t> fibonacci(30, 1);  // the counts that make the deepest tree
  for (size_t i = 2; i < fibonacci.size(); ++i) fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
  std::vector<uint32_t> lengths_alphabet(fibonacci.begin(), fibonacci.begin() + 19);
  std::vector<uint32_t> sparse(286, 0);
  sparse[0] = 5, sparse[256] = 1, sparse[285] = 1000;
  const std::vector<Case> cases = {
      {"Fibonacci counts, limit 15", fibonacci, 15},
      {"Fibonacci counts, limit 7", lengths_alphabet, 7},
      {"a few symbols of many", sparse, 15},
      {"one symbol", {0, 0, 4, 0}, 15},
      {"no symbol", {0, 0, 0}, 15},
      {"equal counts", std::vector<uint32_t>(256, 3), 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> lengths(c.counts.size());
    HuffmanCodeLengths(c.counts.data(), static_cast<int>(c.counts.size()), c.limit, lengths.data());
    EXPECT_EQ(KraftSum(lengths, c.limit), uint64_t{1} << c.limit);
    for (size_t s = 0; s < lengths.size(); ++s) {
      EXPECT_LE(lengths[s], c.limit);
      if (c.counts[s]) {
        EXPECT_GT(lengths[s], 0) << "symbol " << s;
      }
    }
  }
  // Unlimited, the counts 1, 1, 2, 4 give the textbook code: 3, 3, 2, 1 bits.
  const uint32_t counts[] = {1, 1, 2, 4};
  uint8_t lengths[4];
  HuffmanCodeLengths(counts, 4, 15, lengths);
  EXPECT_EQ(std::vector<uint8_t>(lengths, lengths + 4), (std::vector<uint8_t>{3, 3, 2, 1}));
}

}  // namespace
}  // namespace qdv
