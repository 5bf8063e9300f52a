// The kitty graphics protocol and sixel encoders.
#include "hosts/terminal/term_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "hosts/common/png_chunks.h"
#include "hosts/terminal/term_scale.h"

namespace qdv {
namespace {

// Places a 4:3 picture on the cell grid and turns frames of palette indexes into escape sequences.
// EncodeKitty enlarges the frame, adds margins, compresses the RGB bytes and sends them as base64
// in chunks. Sixel takes two steps: MakeSixelPicture scales the frame into a picture of at most
// 256 colour registers, and EncodeSixelPart writes a cell-aligned rectangle of it, so a caller can
// send just what changed. Both forms first move the cursor, from zero-based cells to the
// terminal's one-based positions. An empty frame or place gives an empty string.
void MoveTo(std::string& s, int row, int col) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  s += buf;
}

void AppendBase64(std::string& out, const uint8_t* data, size_t n) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t i = 0;
  for (; i + 2 < n; i += 3) {
    const uint32_t v = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 | data[i + 2];
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes left over are padded with zero bits, and '=' fills the group to four
  // characters: the bytes 4D 61 give "TWE=", 4D alone gives "TQ==".
  if (i < n) {
    const uint32_t v = uint32_t{data[i]} << 16 | (i + 1 < n ? uint32_t{data[i + 1]} << 8 : 0);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < n ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

uint8_t Channel(const DacTable& dac, int reg, int c) { return Expand6To8(dac[reg * 3 + c]); }

void AppendSixelRun(std::string& s, char c, int n) {
  // A repeat costs at least three characters, so four is the shortest run that gains: "!4~"
  // against "~~~~".
  if (n >= 4) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "!%d", n);
    s += buf;
    s += c;
  } else {
    s.append(static_cast<size_t>(n), c);
  }
}

}  // namespace

// Tries the full width first, then shrinks to the height and to each cap, keeping 4:3. For 80 x 25
// cells of 8 x 16 pixels, 640 x 384 are available; 640 x 480 is too high, so the picture is 512 x
// 384, covering 64 x 24 cells from column 8, row 0.
PicturePlace PlacePicture(int cols, int rows, int cell_w, int cell_h, int max_w, int max_h) {
  PicturePlace p;
  if (cols <= 0 || rows <= 1 || cell_w <= 0 || cell_h <= 0) return p;
  const int64_t avail_w = int64_t{cols} * cell_w, avail_h = int64_t{rows - 1} * cell_h;
  int64_t w = avail_w, h = avail_w * 3 / 4;
  if (h > avail_h) {
    h = avail_h;
    w = avail_h * 4 / 3;
  }
  if (w > max_w) {
    w = max_w;
    h = w * 3 / 4;
  }
  if (h > max_h) {
    h = max_h;
    w = h * 4 / 3;
  }
  if (w < 1 || h < 1) return p;
  p.width = static_cast<int>(w);
  p.height = static_cast<int>(h);
  p.cell_w = cell_w;
  p.cell_h = cell_h;
  // Rounded up, so a partly covered cell counts. The picture fits the available area, so the
  // rounded counts still leave the last row free.
  p.cols = static_cast<int>((w + cell_w - 1) / cell_w);
  p.rows = static_cast<int>((h + cell_h - 1) / cell_h);
  p.col = (cols - p.cols) / 2;
  p.row = (rows - 1 - p.rows) / 2;
  return p;
}

std::string EncodeKitty(const VideoSnapshot& frame, const PicturePlace& place, int max_factor) {
  std::string s;
  if (frame.width <= 0 || frame.height <= 0 || place.cols <= 0) return s;
  // The factors are whole and independent: a 640 x 200 frame on a large place gets 1 across and 2
  // down. The lower limit of 1 means a frame larger than the place is sent at its own size for the
  // terminal to shrink.
  const int kx = std::clamp(std::min(place.width, kMaxKittyWidth) / frame.width, 1, std::max(1, max_factor));
  const int ky = std::clamp(std::min(place.height, kMaxKittyHeight) / frame.height, 1, std::max(1, max_factor));
  const int w = frame.width * kx, h = frame.height * ky;
  // The terminal scales the image to whole cells, which span a little more than the
  // picture: margins in that proportion keep the frame itself at the picture's size.
  auto margin = [](int n, int cells, int cell, int shown) {
    // With n = 640, 63 cells of 8 pixels and a picture 500 wide, the cells span 504, so the image
    // becomes 640 * 504 / 500, rounded to 645. Five extra columns then leave 2 on the left and 3
    // on the right.
    return cell > 0 && shown > 0 ? std::max(n, static_cast<int>(std::lround(double{1} * n * cells * cell / shown))) : n;
  };
  const int iw = margin(w, place.cols, place.cell_w, place.width),
            ih = margin(h, place.rows, place.cell_h, place.height);
  const int left = (iw - w) / 2, top = (ih - h) / 2;
  // Zero is black, so the margins need no drawing of their own.
  std::vector<uint8_t> rgb(static_cast<size_t>(iw) * ih * 3, 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = frame.pixels.data() + (y / ky) * frame.width;
    uint8_t* p = rgb.data() + (static_cast<size_t>(top + y) * iw + left) * 3;
    for (int x = 0; x < w; ++x) {
      const int reg = src[x / kx];
      *p++ = Channel(frame.dac, reg, 0);
      *p++ = Channel(frame.dac, reg, 1);
      *p++ = Channel(frame.dac, reg, 2);
    }
  }
  const std::string packed = ZlibCompress(rgb.data(), rgb.size(), 1);
  // Returns before the cursor is moved, so a failed compression adds no output at all.
  if (packed.empty()) return s;
  std::string b64;
  AppendBase64(b64, reinterpret_cast<const uint8_t*>(packed.data()), packed.size());
  MoveTo(s, place.row, place.col);
  // A multiple of 4, so no base64 group is split between two chunks.
  constexpr size_t kChunk = 4096;
  char head[160];
  for (size_t at = 0; at < b64.size() || at == 0; at += kChunk) {
    // Tells the terminal whether another chunk follows. 10000 characters go as chunks at 0, 4096
    // and 8192 with m = 1, 1, 0; exactly 8192 characters end with the second chunk.
    const bool more = at + kChunk < b64.size();
    if (at == 0) {
      std::snprintf(head, sizeof head, "\x1b_Ga=T,f=24,o=z,s=%d,v=%d,i=1,p=1,c=%d,r=%d,C=1,q=2,m=%d;", iw, ih,
                    place.cols, place.rows, more ? 1 : 0);
    } else {
      std::snprintf(head, sizeof head, "\x1b_Gm=%d;", more ? 1 : 0);
    }
    s += head;
    s.append(b64, at, kChunk);
    s += "\x1b\\";
    if (b64.empty()) break;
  }
  return s;
}

namespace {

// A sixel colour: percentages packed as 0xRRGGBB.
uint32_t PackPercent(int r, int g, int b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

// The frame at the picture's size by nearest pixels, in the DAC's registers (the ones it uses).
void NearestRegisters(const VideoSnapshot& frame, SixelPicture& pic) {
  const int w = pic.width, h = pic.height;
  std::vector<int> sx(w);
  // x is below w, so the source column stays inside the frame: for 320 columns shown on 1000, x =
  // 999 gives 319. The 64-bit product cannot overflow.
  for (int x = 0; x < w; ++x) sx[x] = static_cast<int>(int64_t{x} * frame.width / w);
  pic.regs.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = frame.pixels.data() + static_cast<int64_t>(y) * frame.height / h * frame.width;
    for (int x = 0; x < w; ++x) pic.regs[static_cast<size_t>(y) * w + x] = src[sx[x]];
  }
  for (int reg = 0; reg < 256; ++reg) {
    // Adding 31, about half of 63, rounds to the nearest percentage: a level of 32 gives 3231 / 63
    // = 51, and 63 gives 100.
    auto pct = [&](int c) { return (frame.dac[reg * 3 + c] * 100 + 31) / 63; };
    pic.colors[reg] = PackPercent(pct(0), pct(1), pct(2));
  }
}

// The averaged colours in at most 256 registers. Sixel colours are percentages: exact
// ones when the picture has no more, else each channel on a coarser grid until it fits
// (a grid of 20 gives 6 x 6 x 6).
void AveragedRegisters(const std::vector<uint32_t>& rgb, SixelPicture& pic) {
  // Indexed by three 7-bit percentages, hence 2^21 entries. The table outlives the call, so each
  // pass must leave it filled with -1 again.
  static thread_local std::vector<int16_t> slot(1 << 21, -1);
  std::vector<uint32_t> keys;
  pic.regs.resize(rgb.size());
  for (int step = 1;; ++step) {
    // Turns 0..255 into a percentage, then rounds it to a multiple of step: 128 gives 50, which
    // becomes 60 at step 20. The limit matters where rounding goes past the end, as at step 8,
    // where 100 would become 104.
    auto q = [step](uint32_t c) { return std::min<uint32_t>(100, ((c * 100 + 127) / 255 + step / 2) / step * step); };
    bool fits = true;
    keys.clear();
    for (size_t i = 0; i < rgb.size() && fits; ++i) {
      const uint32_t key = q(rgb[i] >> 16) << 14 | q((rgb[i] >> 8) & 0xFF) << 7 | q(rgb[i] & 0xFF);
      if (slot[key] < 0) {
        // The 257th colour ends the pass but is still entered in keys, so that the reset below
        // clears its slot too. The registers written so far are replaced by the next pass.
        fits = keys.size() < 256;
        slot[key] = static_cast<int16_t>(keys.size());
        keys.push_back(key);
      }
      pic.regs[i] = static_cast<uint8_t>(slot[key]);
    }
    // Clearing only the slots used avoids refilling two million entries on each pass.
    for (uint32_t key : keys) slot[key] = -1;
    if (fits) break;
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    pic.colors[i] = PackPercent(static_cast<int>(keys[i] >> 14), static_cast<int>((keys[i] >> 7) & 127),
                                static_cast<int>(keys[i] & 127));
  }
}

}  // namespace

SixelPicture MakeSixelPicture(const VideoSnapshot& frame, const PicturePlace& place) {
  SixelPicture pic;
  if (frame.width <= 0 || frame.height <= 0 || place.width <= 0 || place.height <= 0) return pic;
  pic.width = place.width;
  pic.height = place.height;
  // One smaller direction is enough for averaging: a 320 x 400 frame shown at 500 x 375 is wider
  // but lower, and nearest pixels would drop rows.
  if (pic.width >= frame.width && pic.height >= frame.height) {
    NearestRegisters(frame, pic);
  } else {
    std::vector<uint32_t> rgb;
    ScaleFrame(frame, pic.width, pic.height, rgb);
    AveragedRegisters(rgb, pic);
  }
  return pic;
}

std::string EncodeSixelPart(const SixelPicture& pic, const PicturePlace& place, int x0, int y0, int x1, int y1) {
  std::string s;
  x1 = std::min(x1, pic.width);
  y1 = std::min(y1, pic.height);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return s;
  // The division finds the right cell only for corners on a cell's edge: with cells 16 high, y0 =
  // 48 starts 3 rows down.
  MoveTo(s, place.row + (place.cell_h > 0 ? y0 / place.cell_h : 0),
         place.col + (place.cell_w > 0 ? x0 / place.cell_w : 0));
  char buf[64];
  // The second parameter, 1, leaves pixels that no sixel sets as they are, so one register's pass
  // does not wipe another's.
  std::snprintf(buf, sizeof buf, "\x1bP0;1;0q\"1;1;%d;%d", w, h);
  s += buf;
  // The registers the part uses, defined once.
  bool used[256] = {};
  for (int y = y0; y < y1; ++y) {
    const uint8_t* src = pic.regs.data() + static_cast<size_t>(y) * pic.width;
    for (int x = x0; x < x1; ++x) used[src[x]] = true;
  }
  for (int reg = 0; reg < 256; ++reg) {
    if (!used[reg]) continue;
    const uint32_t c = pic.colors[reg];
    std::snprintf(buf, sizeof buf, "#%d;2;%u;%u;%u", reg, c >> 16, (c >> 8) & 0xFF, c & 0xFF);
    s += buf;
  }
  // Each band of six rows: for each register in it, its sixels, run-length coded.
  std::vector<uint8_t> bits(static_cast<size_t>(256) * w, 0);
  std::vector<int> regs;
  for (int b0 = y0; b0 < y1; b0 += 6) {
    regs.clear();
    bool in_band[256] = {};
    for (int k = 0; k < 6 && b0 + k < y1; ++k) {
      const uint8_t* src = pic.regs.data() + static_cast<size_t>(b0 + k) * pic.width + x0;
      for (int x = 0; x < w; ++x) {
        const int reg = src[x];
        if (!in_band[reg]) {
          in_band[reg] = true;
          regs.push_back(reg);
        }
        // The top row is bit 0. A register present in rows 0 and 2 of a column has the mask 1 + 4
        // = 5, sent as the character 63 + 5, 'D'.
        bits[static_cast<size_t>(reg) * w + x] |= static_cast<uint8_t>(1 << k);
      }
    }
    for (size_t i = 0; i < regs.size(); ++i) {
      uint8_t* row = bits.data() + static_cast<size_t>(regs[i]) * w;
      // Empty columns after the register's last pixel need no output, as the next control
      // character moves the position anyway.
      int end = w;
      while (end > 0 && row[end - 1] == 0) --end;
      std::snprintf(buf, sizeof buf, "#%d", regs[i]);
      s += buf;
      for (int x = 0; x < end;) {
        int n = 1;
        while (x + n < end && row[x + n] == row[x]) ++n;
        AppendSixelRun(s, static_cast<char>(63 + row[x]), n);
        x += n;
      }
      // Restores the zero state for the next band, touching only registers that this band used.
      std::fill(row, row + w, 0);
      // '$' goes back to the left edge of the same band for the next register; the last one needs
      // none.
      if (i + 1 < regs.size()) s += '$';
    }
    // '-' moves down six rows and is left out after the last band. A height of 16 has bands at 0,
    // 6 and 12, the last with four rows, and two of these separators.
    if (b0 + 6 < y1) s += '-';
  }
  s += "\x1b\\";
  return s;
}

std::string EncodeSixel(const VideoSnapshot& frame, const PicturePlace& place) {
  const SixelPicture pic = MakeSixelPicture(frame, place);
  return EncodeSixelPart(pic, place, 0, 0, pic.width, pic.height);
}

}  // namespace qdv
