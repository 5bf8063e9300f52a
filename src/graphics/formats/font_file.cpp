/*
 * Converts stroked fonts between the binary file, a readable source text and FontDesc. Both
 * parsers end in CheckFont, which holds the rules on metrics, codes and points, so a font from
 * either one meets the same limits and can be written by SerializeFontFile without losing anything
 * to its narrow fields. The parsers themselves test what must hold before a value is stored or a
 * loop is run. The glyphs are consecutive codes from desc.first, so a glyph's code is not stored
 * but follows from its index.
 */
#include "graphics/formats/font_file.h"

#include <cctype>
#include <sstream>

#include "graphics/formats/container.h"

namespace qdv {
namespace {

constexpr std::string_view kMagic{"QDVFNT\x1a\0", 8};
constexpr int kMaxMetric = 100;
constexpr int kMaxScaleTerm = 1000;
// Stroke and point counts take one byte each in the file, hence 255 for both limits.
constexpr size_t kMaxPoints = 255;
constexpr size_t kMaxStrokes = 255;

// What is wrong with one glyph, or null.
const char* CheckGlyph(const FontDesc& desc, const FontGlyph& glyph) {
  // No strokes at all is allowed, which suits a blank such as the space; a stroke that exists must
  // have a point.
  if (glyph.strokes.size() > kMaxStrokes) return "too many strokes";
  for (const auto& stroke : glyph.strokes) {
    if (stroke.empty() || stroke.size() > kMaxPoints) return "a stroke needs 1 to 255 points";
    for (const FontPoint& p : stroke) {
      if (p.x < 0 || p.x > glyph.advance) return "a point lies left or right of the glyph";
      // With cap 21 and descent 7, y may run from -21 to 28.
      if (p.y < -int{desc.cap} || p.y > int{desc.cap} + desc.descent) return "a point lies above or below the glyph";
    }
  }
  return nullptr;
}

}  // namespace

ParseStatus CheckFont(const FontDesc& desc) {
  if (!ValidFileItemName(desc.name)) return ParseStatus::Invalid("bad font name");
  if (desc.cap < 1 || desc.cap > kMaxMetric) return ParseStatus::Invalid("cap must be 1 to 100");
  if (desc.descent > kMaxMetric) return ParseStatus::Invalid("descent must be 0 to 100");
  if (desc.scale_num < 1 || desc.scale_num > kMaxScaleTerm || desc.scale_den < 1 || desc.scale_den > kMaxScaleTerm)
    return ParseStatus::Invalid("scale terms must be 1 to 1000");
  // The sum is one past the last code: first 32 with 224 glyphs gives 256 and ends at code 255,
  // while one glyph more is refused.
  if (desc.glyphs.empty() || desc.first + desc.glyphs.size() > 256)
    return ParseStatus::Invalid("glyph codes must lie in 0 to 255");
  for (size_t i = 0; i < desc.glyphs.size(); ++i) {
    const char* problem = CheckGlyph(desc, desc.glyphs[i]);
    if (problem) return ParseStatus::Invalid("glyph " + std::to_string(desc.first + i) + ": " + problem);
  }
  return {};
}

Parsed<FontDesc> ParseFontFile(std::string_view bytes) {
  // Refused before the container is opened, so no checksum is computed over an oversized input.
  if (bytes.size() > kMaxFontFileBytes) return ParseStatus::Invalid("too long");
  const Parsed<std::string_view> container = OpenContainer(bytes, kMagic, kFontFileVersion);
  if (!container.ok()) return container.status;
  ByteReader p(container.value);
  FontDesc desc;
  uint8_t name_length = 0;
  uint16_t count = 0;
  const ParseStatus cut_short = ParseStatus::Invalid("cut short");
  if (!p.U8(name_length) || !p.Bytes(name_length, desc.name)) return cut_short;
  if (!p.U8(desc.cap) || !p.U8(desc.descent) || !p.U16(desc.scale_num) || !p.U16(desc.scale_den) || !p.U8(desc.first) ||
      !p.U16(count))
    return cut_short;
  // CheckFont repeats this test later, but here it keeps the loop below to at most 256 glyphs,
  // whatever the 16-bit count says.
  if (count == 0 || desc.first + size_t{count} > 256) return ParseStatus::Invalid("glyph codes must lie in 0 to 255");
  for (uint16_t i = 0; i < count; ++i) {
    FontGlyph glyph;
    uint8_t strokes = 0;
    if (!p.U8(glyph.advance) || !p.U8(strokes)) return cut_short;
    for (uint8_t s = 0; s < strokes; ++s) {
      uint8_t points = 0;
      // A point is two bytes, so 10 points need 20. Testing for the whole stroke here is what lets
      // the I8 results below go unchecked, and it comes before the vector is allocated.
      if (!p.U8(points) || p.Remaining() < size_t{points} * 2) return cut_short;
      if (points == 0) return ParseStatus::Invalid("a stroke needs 1 to 255 points");
      std::vector<FontPoint> stroke(points);
      for (FontPoint& pt : stroke) {
        p.I8(pt.x);
        p.I8(pt.y);
      }
      glyph.strokes.push_back(std::move(stroke));
    }
    desc.glyphs.push_back(std::move(glyph));
  }
  if (p.Remaining() != 0) return ParseStatus::Invalid("bytes after the last glyph");
  // Comes last because the points' limits depend on cap, descent and their glyph's advance.
  // ValidFileItemName is also applied to the name here, not where it is read.
  ParseStatus check = CheckFont(desc);
  if (!check.ok()) return check;
  return desc;
}

// Expects a font that passes CheckFont, as it tests nothing itself: 256 strokes would be written
// as a count of 0.
std::string SerializeFontFile(const FontDesc& desc, uint16_t version) {
  std::string payload;
  PutU8(payload, static_cast<uint8_t>(desc.name.size()));
  payload += desc.name;
  PutU8(payload, desc.cap);
  PutU8(payload, desc.descent);
  PutU16(payload, desc.scale_num);
  PutU16(payload, desc.scale_den);
  PutU8(payload, desc.first);
  PutU16(payload, static_cast<uint16_t>(desc.glyphs.size()));
  for (const FontGlyph& glyph : desc.glyphs) {
    PutU8(payload, glyph.advance);
    PutU8(payload, static_cast<uint8_t>(glyph.strokes.size()));
    for (const auto& stroke : glyph.strokes) {
      PutU8(payload, static_cast<uint8_t>(stroke.size()));
      for (const FontPoint& pt : stroke) {
        // Negative coordinates are stored as two's complement: -3 becomes 253, which
        // ByteReader::I8 turns back into -3.
        PutU8(payload, static_cast<uint8_t>(pt.x));
        PutU8(payload, static_cast<uint8_t>(pt.y));
      }
    }
  }
  return SealContainer(kMagic, version, payload);
}

Parsed<FontDesc> ParseFontSource(std::string_view text) {
  FontDesc desc;
  std::istringstream in{std::string(text)};
  std::string line;
  int line_no = 0;
  // Set when the line has been seen, since a font without cap or scale is refused at the end.
  // Descent has no such flag and may be left out.
  bool have_cap = false, have_scale = false;
  auto fail = [&](std::string what) { return ParseStatus::Invalid(std::move(what), line_no); };
  // The next word as a whole number in [lo, hi].
  auto number = [](std::istream& words, long lo, long hi, long& v) {
    // The range is tested while v is still a long, so the callers' casts to uint8_t lose nothing.
    return static_cast<bool>(words >> v) && v >= lo && v <= hi;
  };
  while (std::getline(in, line)) {
    ++line_no;
    const size_t hash = line.find('#');
    // Cuts a comment anywhere in the line. A trailing carriage return needs no such care, as >>
    // skips it as white space.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    long v = 0;
    if (keyword == "name") {
      words >> desc.name;
      if (!ValidFileItemName(desc.name)) return fail("bad font name");
    } else if (keyword == "cap") {
      if (!number(words, 1, kMaxMetric, v)) return fail("cap must be 1 to 100");
      desc.cap = static_cast<uint8_t>(v);
      have_cap = true;
    } else if (keyword == "descent") {
      if (!number(words, 0, kMaxMetric, v)) return fail("descent must be 0 to 100");
      desc.descent = static_cast<uint8_t>(v);
    } else if (keyword == "scale") {
      long num = 0, den = 0;
      char slash = 0;
      // Reading slash as a char skips blanks, so both 3/4 and 3 / 4 are accepted.
      if (!(words >> num >> slash >> den) || slash != '/' || num < 1 || num > kMaxScaleTerm || den < 1 ||
          den > kMaxScaleTerm)
        return fail("scale must be NUM/DEN, each 1 to 1000");
      desc.scale_num = static_cast<uint16_t>(num);
      desc.scale_den = static_cast<uint16_t>(den);
      have_scale = true;
    } else if (keyword == "glyph") {
      long code = 0, advance = 0;
      std::string advance_word;
      if (!number(words, 0, 255, code) || !(words >> advance_word) || advance_word != "advance" ||
          !number(words, 0, 255, advance))
        return fail("expected: glyph CODE advance N");
      // The first glyph line sets the starting code; later ones must follow without gaps or
      // repeats. After a start at 32 with two glyphs read, the next code must be 34.
      if (desc.glyphs.empty()) desc.first = static_cast<uint8_t>(code);
      else if (code != desc.first + static_cast<long>(desc.glyphs.size()))
        return fail("glyph codes must run up by one");
      FontGlyph glyph;
      glyph.advance = static_cast<uint8_t>(advance);
      desc.glyphs.push_back(std::move(glyph));
    } else if (keyword.find(',') != std::string::npos) {
      if (desc.glyphs.empty()) return fail("a stroke before the first glyph");
      std::vector<FontPoint> stroke;
      std::string word = keyword;
      do {
        long x = 0, y = 0;
        char comma = 0;
        std::istringstream point(word);
        // eof holds only if the second number used up the word, so 3,4 passes and 3,4x does not. A
        // blank after the comma also fails, because the word then ends at the comma.
        if (!(point >> x >> comma >> y) || comma != ',' || !point.eof() || x < -128 || x > 127 || y < -128 || y > 127)
          return fail("bad point '" + word + "'");
        stroke.push_back(FontPoint{static_cast<int8_t>(x), static_cast<int8_t>(y)});
      } while (words >> word);
      if (stroke.size() > kMaxPoints) return fail("a stroke has more than 255 points");
      desc.glyphs.back().strokes.push_back(std::move(stroke));
    } else {
      return fail("unknown keyword '" + keyword + "'");
    }
  }
  if (desc.name.empty()) return fail("no font name");
  if (!have_cap || !have_scale) return fail("cap and scale are needed");
  // Left to the end because cap and descent lines may come after the glyphs they limit. Its errors
  // therefore carry the number of the last line, though the text names the glyph at fault.
  const ParseStatus check = CheckFont(desc);
  if (!check.ok()) return fail(check.what);
  return desc;
}

}  // namespace qdv
