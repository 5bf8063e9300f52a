// The colours a terminal can show: 24-bit, the 256 of xterm's palette, or the 16 ANSI
// colours. The depth comes from the environment: COLORTERM "truecolor" or "24bit" gives
// 24-bit; a TERM ending in "-256color" (or "-256colour") 256; anything else 16. Colours
// beyond the depth go to the nearest one the terminal has by a perceptual distance (in the
// Oklab colour space, its hue and saturation counted double).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qdv {

enum class ColorDepth : uint8_t { True, Colors256, Colors16 };

ColorDepth ColorDepthFor(const char* term, const char* colorterm);
const char* ColorDepthName(ColorDepth depth);

// Nearest colours, remembered per colour asked for.
class ColorMapper {
 public:
  explicit ColorMapper(ColorDepth depth = ColorDepth::True) : depth_(depth) {}
  ColorDepth depth() const { return depth_; }
  // The SGR parameters that set `rgb` (0xRRGGBB) as foreground or background, appended to
  // `out`: "38;2;R;G;B", "38;5;N" or "31"/"91"/"41"/"101".
  void AppendSgr(std::string& out, bool foreground, uint32_t rgb);
  // The palette entry of the depth nearest to `rgb`: 16-255 of xterm's palette (the first
  // 16 vary with the terminal's theme), or 0-15 in the ANSI order (red is bit 0).
  uint8_t Nearest(uint32_t rgb);

 private:
  ColorDepth depth_;
  std::unordered_map<uint32_t, uint8_t> cache_;
};

// The colour that xterm shows for palette entry `index` (0-255), with the VGA's values for
// the 16 ANSI colours.
uint32_t PaletteColor(int index);

}  // namespace qdv
