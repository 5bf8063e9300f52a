#include "graphics/formats/font_file.h"

#include <cctype>
#include <sstream>

#include "graphics/formats/container.h"

namespace qdv {
namespace {

constexpr std::string_view kMagic{"QDVFNT\x1a\0", 8};
constexpr size_t kMaxName = 8;
constexpr int kMaxMetric = 100;
constexpr int kMaxScaleTerm = 1000;
constexpr size_t kMaxPoints = 255;
constexpr size_t kMaxStrokes = 255;

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (unsigned char c : name)
    if (!(std::isupper(c) || std::isdigit(c) || c == '_')) return false;
  return true;
}

std::string CheckGlyph(const FontDesc& desc, const FontGlyph& glyph) {
  if (glyph.strokes.size() > kMaxStrokes) return "too many strokes";
  for (const auto& stroke : glyph.strokes) {
    if (stroke.empty() || stroke.size() > kMaxPoints) return "a stroke needs 1 to 255 points";
    for (const FontPoint& p : stroke) {
      if (p.x < 0 || p.x > glyph.advance) return "a point lies left or right of the glyph";
      if (p.y < -int{desc.cap} || p.y > int{desc.cap} + desc.descent)
        return "a point lies above or below the glyph";
    }
  }
  return {};
}

}  // namespace

std::string CheckFont(const FontDesc& desc) {
  if (!ValidName(desc.name)) return "bad font name";
  if (desc.cap < 1 || desc.cap > kMaxMetric) return "cap must be 1 to 100";
  if (desc.descent > kMaxMetric) return "descent must be 0 to 100";
  if (desc.scale_num < 1 || desc.scale_num > kMaxScaleTerm || desc.scale_den < 1 || desc.scale_den > kMaxScaleTerm)
    return "scale terms must be 1 to 1000";
  if (desc.glyphs.empty() || desc.first + desc.glyphs.size() > 256) return "glyph codes must lie in 0 to 255";
  for (size_t i = 0; i < desc.glyphs.size(); ++i) {
    const std::string problem = CheckGlyph(desc, desc.glyphs[i]);
    if (!problem.empty()) return "glyph " + std::to_string(desc.first + i) + ": " + problem;
  }
  return {};
}

FontFileStatus ParseFontFile(std::string_view bytes, FontDesc& out) {
  out = FontDesc{};
  if (bytes.size() > kMaxFontFileBytes) return FontFileStatus::Invalid;
  std::string_view payload;
  switch (OpenContainer(bytes, kMagic, kFontFileVersion, payload)) {
    case ContainerStatus::Ok: break;
    case ContainerStatus::WrongVersion: return FontFileStatus::WrongVersion;
    case ContainerStatus::Invalid: return FontFileStatus::Invalid;
  }
  ByteReader p(payload);
  FontDesc desc;
  uint8_t name_length = 0;
  uint16_t count = 0;
  if (!p.U8(name_length) || !p.Bytes(name_length, desc.name)) return FontFileStatus::Invalid;
  if (!p.U8(desc.cap) || !p.U8(desc.descent) || !p.U16(desc.scale_num) || !p.U16(desc.scale_den) ||
      !p.U8(desc.first) || !p.U16(count))
    return FontFileStatus::Invalid;
  if (count == 0 || desc.first + size_t{count} > 256) return FontFileStatus::Invalid;
  for (uint16_t i = 0; i < count; ++i) {
    FontGlyph glyph;
    uint8_t strokes = 0;
    if (!p.U8(glyph.advance) || !p.U8(strokes)) return FontFileStatus::Invalid;
    for (uint8_t s = 0; s < strokes; ++s) {
      uint8_t points = 0;
      if (!p.U8(points) || points == 0 || p.Remaining() < size_t{points} * 2) return FontFileStatus::Invalid;
      std::vector<FontPoint> stroke(points);
      for (FontPoint& pt : stroke) {
        p.I8(pt.x);
        p.I8(pt.y);
      }
      glyph.strokes.push_back(std::move(stroke));
    }
    desc.glyphs.push_back(std::move(glyph));
  }
  if (p.Remaining() != 0 || !CheckFont(desc).empty()) return FontFileStatus::Invalid;
  out = std::move(desc);
  return FontFileStatus::Ok;
}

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
        PutU8(payload, static_cast<uint8_t>(pt.x));
        PutU8(payload, static_cast<uint8_t>(pt.y));
      }
    }
  }
  return SealContainer(kMagic, version, payload);
}

bool ParseFontSource(std::string_view text, FontDesc& out, std::string& error) {
  out = FontDesc{};
  FontDesc desc;
  std::istringstream in{std::string(text)};
  std::string line;
  int line_no = 0;
  bool have_cap = false, have_scale = false;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(line_no) + ": " + what;
    return false;
  };
  // The next word as a whole number in [lo, hi].
  auto number = [](std::istream& words, long lo, long hi, long& v) {
    return static_cast<bool>(words >> v) && v >= lo && v <= hi;
  };
  while (std::getline(in, line)) {
    ++line_no;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword)) continue;
    long v = 0;
    if (keyword == "name") {
      words >> desc.name;
      if (!ValidName(desc.name)) return fail("bad font name");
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
      if (desc.glyphs.empty()) desc.first = static_cast<uint8_t>(code);
      else if (code != desc.first + static_cast<long>(desc.glyphs.size())) return fail("glyph codes must run up by one");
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
        if (!(point >> x >> comma >> y) || comma != ',' || !point.eof() || x < -128 || x > 127 || y < -128 ||
            y > 127)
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
  const std::string problem = CheckFont(desc);
  if (!problem.empty()) return fail(problem);
  out = std::move(desc);
  return true;
}

}  // namespace qdv
