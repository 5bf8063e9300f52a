// The library's fonts: font 0 (8 x 8 bitmap, compiled in) and the stroked fonts 1 to 4,
// loaded from their files when first selected.
// (placeholder until the text module is written)
#pragma once

#include <memory>

namespace qdv {

class FontSet {
 public:
  FontSet() = default;
  ~FontSet() = default;
};

inline std::unique_ptr<FontSet> MakeFontSet() { return std::make_unique<FontSet>(); }

}  // namespace qdv
