// Loading and keeping the stroked fonts (see fonts.h).
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "graphics/fonts.h"
#include "graphics/parse_result.h"
#include "graphics/types.h"
#include "machine/drive.h"

namespace qdv {
namespace {

struct FontFile {
  const char* file;
  const char* name;
};
// Indexed by font number; entry 0 is a placeholder, as font 0 is not loaded from a file.
constexpr FontFile kFontFiles[kLastFont + 1] = {
    {"", ""},
    {"TRIPLEX.QFN", "TRIPLEX"},
    {"SMALL.QFN", "SMALL"},
    {"SANSSERF.QFN", "SANSSERF"},
    {"GOTHIC.QFN", "GOTHIC"},
};

// The box drawn for codes without a glyph.
FontGlyph MissingGlyph(const FontDesc& desc) {
  // For cap 21 the width is 10 and the margin 4, so the box spans x 4 to 14 and y 0 to 21, with
  // advance 18. At cap 100 the advance is 80, so the narrow types still hold the results.
  const int8_t width = static_cast<int8_t>(desc.cap / 2);
  const int8_t margin = static_cast<int8_t>(desc.cap / 7 + 1);
  const int8_t x1 = margin, x2 = static_cast<int8_t>(margin + width), y2 = static_cast<int8_t>(desc.cap);
  FontGlyph box;
  box.advance = static_cast<uint8_t>(x2 + margin);
  // The first point is repeated at the end to close the outline.
  box.strokes.push_back({{x1, 0}, {x2, 0}, {x2, y2}, {x1, y2}, {x1, 0}});
  return box;
}

}  // namespace

// desc_ is declared before missing_, so it is already filled when MissingGlyph reads it. The table
// built here points into this object's own desc_ and missing_; a member-wise copy would point into
// the source object, which is why copying is deleted.
StrokedFont::StrokedFont(FontDesc desc) : desc_(std::move(desc)), missing_(MissingGlyph(desc_)) {
  glyphs_.fill(&missing_);
  for (size_t i = 0; i < desc_.glyphs.size() && desc_.first + i < glyphs_.size(); ++i)
    glyphs_[desc_.first + i] = &desc_.glyphs[i];
  for (size_t code = 0; code < glyphs_.size(); ++code) {
    Box& box = boxes_[code];
    bool first = true;
    for (const auto& stroke : glyphs_[code]->strokes)
      for (const FontPoint& p : stroke) {
        // The first point replaces the defaults instead of being compared with them: for x from 5
        // to 9, a minimum taken with the default 1 would give x1 = 1. A glyph without points keeps
        // the defaults, with x1 > x2.
        box.x1 = first ? p.x : std::min(box.x1, p.x), box.x2 = first ? p.x : std::max(box.x2, p.x);
        box.y1 = first ? p.y : std::min(box.y1, p.y), box.y2 = first ? p.y : std::max(box.y2, p.y);
        first = false;
      }
  }
}

std::string FontSet::FileName(uint16_t font) { return (font >= 1 && font <= kLastFont) ? kFontFiles[font].file : ""; }

std::string FontSet::FontName(uint16_t font) { return (font >= 1 && font <= kLastFont) ? kFontFiles[font].name : ""; }

const StrokedFont* FontSet::Get(uint16_t font) const {
  return (font >= 1 && font <= kLastFont) ? fonts_[font].get() : nullptr;
}

Parsed<std::unique_ptr<StrokedFont>> FontSet::FromBytes(std::string_view bytes, const std::string& expected_name) {
  Parsed<FontDesc> desc = ParseFontFile(bytes);
  if (!desc.ok()) return desc.status;
  if (desc.value.name != expected_name) return ParseStatus::Invalid("a font named " + desc.value.name);
  return std::make_unique<StrokedFont>(std::move(desc.value));
}

int16_t FontSet::Load(uint16_t font, const std::string& driver_dir, const std::filesystem::path& current_dir) {
  if (font < 1 || font > kLastFont) return grInvalidFontNum;
  if (fonts_[font]) return grOk;
  const std::string file_name = FileName(font);
  std::filesystem::path path;
  if (!driver_dir.empty()) path = FindInDirectory(std::filesystem::path(driver_dir), file_name);
  // Tried only if the first search gave no path. A damaged file in the driver's directory
  // therefore ends the load with an error, even if the current directory has a good one.
  if (path.empty()) path = FindInDirectory(current_dir, file_name);
  std::string bytes;
  if (path.empty() || !ReadFileAtMost(path, kMaxFontFileBytes, bytes)) return grFontNotFound;
  Parsed<std::unique_ptr<StrokedFont>> loaded = FromBytes(bytes, FontName(font));
  // On failure the slot stays null, so Get returns nullptr and the next Load starts again.
  if (loaded.ok()) fonts_[font] = std::move(loaded.value);
  return GraphResultOf(loaded.status, grInvalidFont);
}

}  // namespace qdv
