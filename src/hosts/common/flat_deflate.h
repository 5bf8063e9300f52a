// A zlib stream (RFC 1950, one DEFLATE block of RFC 1951 with its own Huffman codes) made
// for pictures of flat colour: PNG rows, where most bytes repeat the byte before them or the
// byte a row or two above. The matcher tries those distances first and a small hash of
// four-byte sequences for the rest, and walks a match without looking at every byte in it,
// so a page of flat colour costs a fraction of a general compressor's time at about its
// size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qdv {

// `size` bytes of rows `row_bytes` long (a PNG row: its filter byte and its pixels) as a
// zlib stream; empty when out of memory.
std::string ZlibCompressRows(const uint8_t* data, size_t size, size_t row_bytes);

// Huffman code lengths of at most `limit` bits for the `n` symbols' `counts` (0 for an
// unused symbol, n <= 286); fewer than two used symbols get a partner, so that every code
// is complete, as decoders require.
void HuffmanCodeLengths(const uint32_t* counts, int n, int limit, uint8_t* lengths);

}  // namespace qdv
