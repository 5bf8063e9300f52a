// What the terminal host sends besides cells: the colours for each terminal's depth, the
// pictures of the kitty graphics protocol and sixel (decoded back to pixels), and the
// terminal's answers to the start-up queries.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sixel_image.h"
#include "hosts/terminal/term_color.h"
#include "hosts/terminal/term_pictures.h"
#include "hosts/terminal/term_probe.h"

namespace qdv {
namespace {

TEST(TermColor, DepthFromTheEnvironmentAndItsSequences) {
  struct Case {
    const char* term;
    const char* colorterm;
    ColorDepth depth;
    const char* red_fg;   // SGR parameters for 0xAA0000 as foreground
    const char* grey_bg;  // and 0x808080 as background
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", ColorDepth::True, "38;2;170;0;0", "48;2;128;128;128"},
      {"xterm", "24bit", ColorDepth::True, "38;2;170;0;0", "48;2;128;128;128"},
      {"screen-256color", nullptr, ColorDepth::Colors256, "38;5;124", "48;5;244"},
      {"tmux-256color", "", ColorDepth::Colors256, "38;5;124", "48;5;244"},
      {"xterm", nullptr, ColorDepth::Colors16, "31", "47"},
      {"linux", nullptr, ColorDepth::Colors16, "31", "47"},
      {"vt100", "yes", ColorDepth::Colors16, "31", "47"},
      {nullptr, nullptr, ColorDepth::Colors16, "31", "47"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.term ? c.term : "(unset)") << " / "
                                    << (c.colorterm ? c.colorterm : "(unset)"));
    const ColorDepth depth = ColorDepthFor(c.term, c.colorterm);
    EXPECT_EQ(depth, c.depth);
    ColorMapper colors(depth);
    std::string fg, bg;
    colors.AppendSgr(fg, true, 0xAA0000);
    colors.AppendSgr(bg, false, 0x808080);
    EXPECT_EQ(fg, c.red_fg);
    EXPECT_EQ(bg, c.grey_bg);
  }
}

// Perceptual nearest colours: a dark blue is not taken for black, yellow not for grey.
TEST(TermColor, NearestColourIsPerceptual) {
  ColorMapper sixteen(ColorDepth::Colors16);
  EXPECT_EQ(sixteen.Nearest(0x000080), 4) << "navy is blue";
  EXPECT_EQ(sixteen.Nearest(0xE0E040), 11) << "a yellow is bright yellow";
  EXPECT_EQ(sixteen.Nearest(0xFFFFFF), 15);
  EXPECT_EQ(sixteen.Nearest(0x808080), 7) << "a grey stays grey, not a dull cyan";
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sixteen.Nearest(PaletteColor(i)), i) << "each ANSI colour maps to itself";
  ColorMapper xterm(ColorDepth::Colors256);
  for (int i = 16; i < 256; ++i) EXPECT_EQ(PaletteColor(xterm.Nearest(PaletteColor(i))), PaletteColor(i)) << i;
  EXPECT_GE(xterm.Nearest(0x000000), 16) << "the themed first sixteen are not used";
}

std::unique_ptr<VideoSnapshot> TestPicture(int w, int h) {
  auto f = std::make_unique<VideoSnapshot>();
  f->mode = h == 400 ? VideoMode::Graphics320x400 : VideoMode::Graphics320x200;
  f->width = w;
  f->height = h;
  f->dac = DefaultDac();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f->pixels[y * w + x] = static_cast<uint8_t>((x / 8 + y / 4 * 3) % 256);
  }
  f->dac[5 * 3] = 63;  // one register changed: the picture uses the live DAC
  f->dac[5 * 3 + 1] = 1;
  f->dac[5 * 3 + 2] = 2;
  return f;
}

std::vector<uint8_t> Base64Decode(const std::string& s) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : s) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else continue;
    acc = acc << 6 | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  return out;
}

int Key(const std::string& control, const std::string& key) {
  const size_t at = ("," + control).find("," + key + "=");
  return at == std::string::npos ? -1 : std::atoi(control.c_str() + at + key.size() + 1);
}

TEST(TermPictures, KittyFramesDecodeToTheScreen) {
  struct Case {
    int src_h;
    int cols, rows, cell_w, cell_h;
    int want_kx, want_ky;
  };
  const Case cases[] = {
      {200, 80, 24, 10, 20, 1, 2},   // 800 x 460 px: a 613 x 460 picture
      {400, 200, 60, 10, 20, 2, 1},  // 1573 x 1180 capped to 1280 x 960, sent within 640 x 480
      {200, 200, 60, 10, 20, 2, 2},  // the same place: 320 x 200 doubled, the terminal scales on
      {200, 20, 8, 8, 16, 1, 1},     // smaller than the screen: one to one, the terminal scales
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " mode height " << c.src_h);
    auto f = TestPicture(320, c.src_h);
    const PicturePlace place = PlacePicture(c.cols, c.rows, c.cell_w, c.cell_h, kMaxPictureWidth, kMaxPictureHeight);
    ASSERT_GT(place.cols, 0);
    EXPECT_LE(place.width, kMaxPictureWidth);
    EXPECT_LE(place.row + place.rows, c.rows - 1) << "the last row stays free";
    const std::string out = EncodeKitty(*f, place);
    char move[32];
    std::snprintf(move, sizeof move, "\x1b[%d;%dH", place.row + 1, place.col + 1);
    ASSERT_EQ(out.rfind(move, 0), 0u) << "the cursor goes to the picture's corner first";
    // Chunks: ESC _ G control ; data ESC \, m=1 on all but the last.
    std::string control, data;
    int chunks = 0;
    bool last_more = true;
    for (size_t at = out.find("\x1b_G"); at != std::string::npos; at = out.find("\x1b_G", at + 1)) {
      const size_t semi = out.find(';', at);
      const size_t end = out.find("\x1b\\", at);
      ASSERT_NE(end, std::string::npos);
      const std::string ctl = out.substr(at + 3, semi - at - 3);
      if (chunks++ == 0) control = ctl;
      EXPECT_TRUE(last_more) << "no chunk after the last";
      last_more = Key(ctl, "m") == 1;
      EXPECT_LE(end - semi - 1, 4096u);
      data += out.substr(semi + 1, end - semi - 1);
    }
    EXPECT_FALSE(last_more);
    EXPECT_NE(control.find("a=T"), std::string::npos);
    EXPECT_NE(control.find("f=24"), std::string::npos);
    EXPECT_NE(control.find("o=z"), std::string::npos);
    EXPECT_EQ(Key(control, "c"), place.cols);
    EXPECT_EQ(Key(control, "r"), place.rows);
    // The image: the frame enlarged, centred in black margins.
    const int iw = Key(control, "s"), ih = Key(control, "v");
    const int w = 320 * c.want_kx, h = c.src_h * c.want_ky;
    ASSERT_GE(iw, w);
    ASSERT_GE(ih, h);
    const int left = (iw - w) / 2, top = (ih - h) / 2;
    const std::vector<uint8_t> packed = Base64Decode(data);
    std::vector<uint8_t> rgb(static_cast<size_t>(iw) * ih * 3);
    uLongf size = static_cast<uLongf>(rgb.size());
    ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    ASSERT_EQ(size, rgb.size());
    int wrong = 0;
    for (int y = 0; y < ih; ++y) {
      for (int x = 0; x < iw; ++x) {
        const bool inside = x >= left && x < left + w && y >= top && y < top + h;
        const int reg = inside ? f->pixels[((y - top) / c.want_ky) * 320 + (x - left) / c.want_kx] : -1;
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * iw + x) * 3;
        for (int k = 0; k < 3; ++k) wrong += p[k] != (inside ? Expand6To8(f->dac[reg * 3 + k]) : 0);
      }
    }
    EXPECT_EQ(wrong, 0);
    // Scaled to the cells, the frame shows 4:3, to a pixel.
    const double shown_w = double{1} * w * place.cols * c.cell_w / iw,
                 shown_h = double{1} * h * place.rows * c.cell_h / ih;
    EXPECT_NEAR(shown_w, shown_h * 4 / 3, 1.5);
  }
}

TEST(TermPictures, SixelFramesDecodeToTheScreen) {
  auto f = TestPicture(320, 400);
  const PicturePlace place = PlacePicture(120, 40, 9, 18, kMaxSixelWidth, kMaxSixelHeight);
  ASSERT_EQ(place.width, 936);  // (40 - 1) x 18 = 702 high, 4:3
  ASSERT_EQ(place.height, 702);
  const SixelImage img = DecodeSixel(EncodeSixel(*f, place));
  ASSERT_EQ(img.width, place.width);
  ASSERT_EQ(img.height, place.height);
  int wrong = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const int reg = f->pixels[(y * 400 / img.height) * 320 + x * 320 / img.width];
      wrong += img.regs[static_cast<size_t>(y) * img.width + x] != reg;
    }
  }
  EXPECT_EQ(wrong, 0) << "every pixel painted once, with the register of its nearest source pixel";
  EXPECT_EQ(img.defined[5][0], 100);
  EXPECT_EQ(img.defined[5][1], 2);
  EXPECT_EQ(img.defined[15][2], 100);
  // A huge terminal gets the capped size.
  const PicturePlace big = PlacePicture(3000, 3000, 10, 20, kMaxSixelWidth, kMaxSixelHeight);
  EXPECT_EQ(big.width, kMaxSixelWidth);
  EXPECT_EQ(big.height, kMaxSixelHeight);
}

// A sixel picture smaller than the screen keeps every row and column: thin lines become
// fainter lines, averaged in linear light (white and black half and half: 50 % light,
// 188 of 255, 74 %), never dropped by nearest pixels.
TEST(TermPictures, SmallSixelPicturesAverageRowsAndColumns) {
  struct Case {
    const char* name;
    bool rows;  // lines along rows (else columns)
    int width, height;
  };
  const Case cases[] = {
      {"every other row white, half the height", true, 400, 200},
      {"every other column white, half the width", false, 160, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = TestPicture(320, 400);
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 320; ++x) f->pixels[y * 320 + x] = ((c.rows ? y : x) % 2 == 0) ? 15 : 0;
    }
    PicturePlace place;
    place.cols = place.rows = 1;
    place.width = c.width;
    place.height = c.height;
    const SixelImage img = DecodeSixel(EncodeSixel(*f, place));
    ASSERT_EQ(img.width, c.width);
    ASSERT_EQ(img.height, c.height);
    int wrong = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const int reg = img.regs[static_cast<size_t>(y) * img.width + x];
        const bool grey =
            reg >= 0 && img.defined[reg][0] == 74 && img.defined[reg][1] == 74 && img.defined[reg][2] == 74;
        // Along the other axis the picture is enlarged: whole source pixels, still grey.
        wrong += !grey;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(TermProbe, RepliesAndTheMethodChosen) {
  struct Case {
    const char* what;
    std::string replies;
    const char* forced;
    const char* term;
    GraphicsMethod want;
    std::string rest;
  };
  const Case cases[] = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", nullptr, "xterm-kitty", GraphicsMethod::Kitty, ""},
      {"an error from kitty's query", "\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62;22c", nullptr, "xterm",
       GraphicsMethod::Blocks, ""},
      {"xterm -ti vt340, 256 registers", "\x1b[?1;0;256S\x1b[6;16;8t\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;22c",
       nullptr, "xterm", GraphicsMethod::Sixel, ""},
      {"sixel, only 16 registers", "\x1b[?1;0;16S\x1b[?63;4c", nullptr, "xterm", GraphicsMethod::Blocks, ""},
      {"no graphics, keys typed meanwhile", "ab\x1b[A\x1b[?1;2c", nullptr, "xterm-256color", GraphicsMethod::Blocks,
       "ab\x1b[A"},
      {"xterm without pictures: its font may lack the sextants", "\x1bP>|XTerm(379)\x1b\\\x1b[?62;22c", nullptr,
       "xterm-256color", GraphicsMethod::Blocks, ""},
      {"WezTerm by its name, keys around", "x\x1bP>|WezTerm 20230712\x1b\\y\x1b[?62;22c", nullptr, "xterm-256color",
       GraphicsMethod::Sextants, "xy"},
      {"foot by TERM", "\x1b[?62;22c", nullptr, "foot", GraphicsMethod::Sextants, ""},
      {"kitty's pictures forced off", "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;22c", "blocks", "xterm-kitty",
       GraphicsMethod::Blocks, ""},
      {"tmux answers for the terminal outside it", "\x1bP>|tmux 3.3a\x1b\\\x1b[?62;22c", nullptr, "tmux-256color",
       GraphicsMethod::Blocks, ""},
      {"the Linux console", "", nullptr, "linux", GraphicsMethod::HalfBlocks, ""},
      {"forced", "\x1b_Gi=31;OK\x1b\\\x1b[?62c", "halfblocks", "xterm-kitty", GraphicsMethod::HalfBlocks, ""},
      {"forced sextants", "", "sextants", "xterm", GraphicsMethod::Sextants, ""},
      {"forced quadrants", "", "quadrants", "foot", GraphicsMethod::Quadrants, ""},
      {"forced sixel", "", "sixel", "xterm", GraphicsMethod::Sixel, ""},
      {"no answer at all", "", nullptr, "xterm", GraphicsMethod::Blocks, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProbeReplies r = ParseProbeReplies(c.replies);
    EXPECT_EQ(ChooseGraphics(c.forced, c.term, r), c.want);
    EXPECT_EQ(r.rest, c.rest);
  }
  const ProbeReplies xterm = ParseProbeReplies("\x1b[6;16;8t\x1b[?63;4c");
  EXPECT_TRUE(xterm.answered);
  EXPECT_EQ(xterm.cell_w, 8);
  EXPECT_EQ(xterm.cell_h, 16);
  bool valid = true;
  EXPECT_EQ(ChooseGraphics("pictures", "linux", ProbeReplies{}, &valid), GraphicsMethod::HalfBlocks);
  EXPECT_FALSE(valid) << "an unknown name is reported";
  EXPECT_FALSE(ShouldProbe(nullptr, "linux"));
  EXPECT_FALSE(ShouldProbe("quadrants", "xterm"));
  EXPECT_FALSE(ShouldProbe("sextants", "xterm"));
  EXPECT_TRUE(ShouldProbe(nullptr, "xterm-256color"));
}

// The replies read from a line that brings them in pieces: `first` at once, `later` after
// 100 ms (past the wait of 50 ms).
ProbeReplies ReadInTwoPieces(const std::string& first, const std::string& later, int unfinished_timeout_ms) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  EXPECT_EQ(write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  std::thread slow_line([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!later.empty()) {
      EXPECT_EQ(write(fds[1], later.data(), later.size()), static_cast<ssize_t>(later.size()));
    }
  });
  const ProbeReplies r = ReadProbeReplies(fds[0], 50, unfinished_timeout_ms);
  slow_line.join();
  close(fds[0]);
  close(fds[1]);
  return r;
}

TEST(TermProbe, AReplyCutByTheDeadlineIsReadWholeNotAsKeys) {
  // The device attributes cut after "4": its "2" would be a key that quits at the prompt.
  const ProbeReplies split = ReadInTwoPieces("1\x1b[6;16;8t\x1b[?62;4", ";22c", 10000);
  EXPECT_TRUE(split.answered);
  EXPECT_TRUE(split.sixel);
  EXPECT_EQ(split.cell_w, 8);
  EXPECT_EQ(split.rest, "1") << "the key typed before it is kept";
  // A reply that never ends is dropped once the longer bound passes; keys stay.
  const ProbeReplies never = ReadInTwoPieces("ab\x1b[?6", "", 200);
  EXPECT_FALSE(never.answered);
  EXPECT_EQ(never.rest, "ab");
  // A lone Esc may begin a reply: waited for, then it is the key Esc.
  EXPECT_EQ(ReadInTwoPieces("x\x1b", "", 200).rest, "x\x1b");
  // An Esc followed by what no reply has is a key at once.
  EXPECT_EQ(ParseProbeReplies("\x1b[A\x1bq\x1b[?63c").rest, "\x1b[A\x1bq");
}

}  // namespace
}  // namespace qdv
