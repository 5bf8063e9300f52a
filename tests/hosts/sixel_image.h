// A sixel decoder for the tests: what the host's encoder writes, decoded back to each
// pixel's register and the registers' colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qdv {

// What the encoder writes: colour definitions, "#n" selections,
// "!n" repeats, "$" and "-".
struct SixelImage {
  int width = 0, height = 0;
  std::vector<int> regs;  // -1 where nothing was painted
  int defined[256][3];
};

inline SixelImage DecodeSixel(const std::string& s) {
  SixelImage img{};
  const size_t start = s.find("\x1bP");
  const size_t q = s.find('q', start);
  size_t i = q + 1;
  EXPECT_EQ(s[i], '"');
  int pan, pad;
  std::sscanf(s.c_str() + i, "\"%d;%d;%d;%d", &pan, &pad, &img.width, &img.height);
  img.regs.assign(static_cast<size_t>(img.width) * img.height, -1);
  while (i < s.size() && (s[i] == '"' || s[i] == ';' || (s[i] >= '0' && s[i] <= '9'))) ++i;
  int x = 0, band = 0, reg = 0;
  while (i < s.size() && s[i] != '\x1b') {
    const char c = s[i];
    if (c == '#') {
      int n = 0, consumed = 0;
      std::sscanf(s.c_str() + i, "#%d%n", &n, &consumed);
      i += consumed;
      if (s[i] == ';') {
        int mode, r, g, b;
        std::sscanf(s.c_str() + i, ";%d;%d;%d;%d%n", &mode, &r, &g, &b, &consumed);
        img.defined[n][0] = r;
        img.defined[n][1] = g;
        img.defined[n][2] = b;
        i += consumed;
      }
      reg = n;
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      int consumed = 0;
      std::sscanf(s.c_str() + i, "!%d%n", &repeat, &consumed);
      i += consumed;
    }
    const char d = s[i++];
    if (d == '$') {
      x = 0;
    } else if (d == '-') {
      x = 0;
      ++band;
    } else if (d >= 63 && d <= 126) {
      for (int k = 0; k < repeat; ++k, ++x) {
        for (int bit = 0; bit < 6; ++bit) {
          const int y = band * 6 + bit;
          if (((d - 63) >> bit & 1) && y < img.height && x < img.width)
            img.regs[static_cast<size_t>(y) * img.width + x] = reg;
        }
      }
    }
  }
  return img;
}

}  // namespace qdv
