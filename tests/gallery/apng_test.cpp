// Animated PNG files: frames encoded and decoded back (a small decoder here composes the
// fcTL/fdAT frames as a player does), any PNG reader sees the first frame, and the
// gallery's --animate gives the same bytes for the same seed.
#include "apng.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/paths.h"
#include "support/process_util.h"

namespace qdv {
namespace {

namespace fs = std::filesystem;

uint32_t Get32(const std::string& s, size_t at) {
  return (uint32_t{static_cast<uint8_t>(s[at])} << 24) | (uint32_t{static_cast<uint8_t>(s[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(s[at + 2])} << 8) | static_cast<uint8_t>(s[at + 3]);
}
uint32_t Get16(const std::string& s, size_t at) {
  return (uint32_t{static_cast<uint8_t>(s[at])} << 8) | static_cast<uint8_t>(s[at + 1]);
}

struct Decoded {
  bool ok = false;
  int width = 0, height = 0, color_type = 0;
  uint32_t frames_declared = 0;
  std::vector<AnimationFrame> frames;          // composed, full size
  std::vector<std::array<uint32_t, 4>> rects;  // each stored frame's x, y, w, h
};

std::string Inflate(const std::string& z, size_t expected) {
  std::string out(expected, '\0');
  uLongf size = static_cast<uLongf>(expected);
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(z.data()),
                 static_cast<uLong>(z.size())) != Z_OK ||
      size != expected)
    return {};
  return out;
}

// A player of APNG files with filter type 0 rows, dispose none and blend source.
Decoded Decode(const std::string& file) {
  Decoded d;
  if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return d;
  std::string palette, pending;
  std::vector<uint8_t> canvas;
  uint32_t x = 0, y = 0, w = 0, h = 0, millis = 0, next_sequence = 0;
  auto finish = [&]() -> bool {
    if (pending.empty()) return true;
    const int bpp = d.color_type == 3 ? 1 : 3;
    const std::string raw = Inflate(pending, (static_cast<size_t>(w) * bpp + 1) * h);
    if (raw.empty() || x + w > static_cast<uint32_t>(d.width) || y + h > static_cast<uint32_t>(d.height)) return false;
    for (uint32_t row = 0; row < h; ++row) {
      if (raw[row * (w * bpp + 1)] != 0) return false;
      for (uint32_t col = 0; col < w; ++col) {
        const char* p = &raw[row * (w * bpp + 1) + 1 + col * bpp];
        uint8_t* q = &canvas[((y + row) * d.width + x + col) * 3];
        for (int k = 0; k < 3; ++k)
          q[k] = bpp == 1 ? static_cast<uint8_t>(palette.at(static_cast<uint8_t>(*p) * 3 + k))
                          : static_cast<uint8_t>(p[k]);
      }
    }
    d.frames.push_back({canvas, millis});
    d.rects.push_back({x, y, w, h});
    pending.clear();
    return true;
  };
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = Get32(file, at);
    const std::string type = file.substr(at + 4, 4), data = file.substr(at + 8, length);
    if (crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4) != Get32(file, at + 8 + length))
      return d;
    at += 12 + length;
    if (type == "IHDR") {
      d.width = static_cast<int>(Get32(data, 0));
      d.height = static_cast<int>(Get32(data, 4));
      d.color_type = data[9];
      canvas.assign(static_cast<size_t>(d.width) * d.height * 3, 0);
    } else if (type == "PLTE") {
      palette = data;
    } else if (type == "acTL") {
      d.frames_declared = Get32(data, 0);
    } else if (type == "fcTL") {
      if (!finish() || Get32(data, 0) != next_sequence++) return d;
      w = Get32(data, 4), h = Get32(data, 8), x = Get32(data, 12), y = Get32(data, 16);
      millis = Get16(data, 20) * 1000 / Get16(data, 22);
      if (data[24] != 0 || data[25] != 0) return d;
    } else if (type == "IDAT") {
      pending += data;
    } else if (type == "fdAT") {
      if (Get32(data, 0) != next_sequence++) return d;
      pending += data.substr(4);
    } else if (type == "IEND") {
      d.ok = finish() && d.frames.size() == d.frames_declared;
      return d;
    }
  }
  return d;
}

// A frame of width x height where pixel i has colour `color(i)`.
AnimationFrame Frame(int width, int height, uint32_t millis, uint32_t (*color)(int)) {
  AnimationFrame f;
  f.millis = millis;
  for (int i = 0; i < width * height; ++i) {
    const uint32_t c = color(i);
    f.rgb.insert(f.rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
  }
  return f;
}

TEST(Apng, FramesComeBackAsTheyWentInAndAPlainReaderSeesTheFirst) {
  struct Case {
    const char* what;
    int width, height;
    uint32_t (*color)(int);
    int color_type;
  };
  const Case cases[] = {
      {"few colours: indexed", 5, 4, [](int i) { return i % 3 == 0 ? 0xFF0000u : 0x0000A8u; }, 3},
      {"272 colours: RGB", 17, 16, [](int i) { return static_cast<uint32_t>(i * 0x010203); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimationFrame a = Frame(c.width, c.height, 100, c.color);
    AnimationFrame b = a;
    b.millis = 250;  // the same picture: only lengthens a
    AnimationFrame d = a;
    d.millis = 40;
    d.rgb[(2 * c.width + 3) * 3] ^= 0x55;      // one pixel at (3, 2) changes
    d.rgb[(3 * c.width + 4) * 3 + 2] ^= 0x11;  // and one at (4, 3)
    const std::string file = EncodeApng(c.width, c.height, {a, b, d});
    const Decoded got = Decode(file);
    ASSERT_TRUE(got.ok);
    EXPECT_EQ(got.color_type, c.color_type);
    ASSERT_EQ(got.frames.size(), 2u);
    EXPECT_EQ(got.frames[0].rgb, a.rgb);
    EXPECT_EQ(got.frames[0].millis, 350u);
    EXPECT_EQ(got.frames[1].rgb, d.rgb);
    EXPECT_EQ(got.frames[1].millis, 40u);
    EXPECT_EQ(got.rects[1], (std::array<uint32_t, 4>{3, 2, 2, 2}));  // only what changed is stored

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> first(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, first.data(), 0, nullptr));
    EXPECT_EQ(first, a.rgb);
  }
}

TEST(Apng, NoFramesOrAWrongSizeGiveNothing) {
  EXPECT_TRUE(EncodeApng(4, 4, {}).empty());
  EXPECT_TRUE(EncodeApng(4, 4, {AnimationFrame{std::vector<uint8_t>(47), 10}}).empty());
}

int RunGallery(const std::string& args) {
  const int status = std::system((test::BinDir() + "/qdvdemo-gallery " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename()] = test::ReadFile(entry.path());
  return files;
}

// A PNG file as RGB rows.
std::vector<uint8_t> ReadRgb(const std::string& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return rgb;
}

// Every file plays four seconds at 640 x 480 (4:3) and starts on its own page: its first
// frame (what a viewer without APNG shows) has the page's title line, pixel for pixel as
// the still page of the same number shows it, each emulated row as whole rows of the file.
TEST(GalleryAnimate, EveryAnimatedScreenPlaysFourSecondsAndTheSameSeedGivesTheSameBytes) {
  test::TempDir dir;
  ASSERT_EQ(RunGallery("--animate --seed 7 --out " + dir.File("a")), 0);
  ASSERT_EQ(RunGallery("--animate --seed 7 --out " + dir.File("b")), 0);
  ASSERT_EQ(RunGallery("--seed 7 --out " + dir.File("still")), 0);
  const auto a = Files(dir.File("a")), b = Files(dir.File("b"));
  EXPECT_EQ(a, b);
  std::set<std::string> names;
  for (const auto& [name, bytes] : a) names.insert(name);
  // The animated screens, and not a still one (the colour grid) nor the text pages.
  for (const char* name : {"04-fillellipse-demonstration-animated.png", "08-setrgbpalette-demonstration-animated.png",
                           "09-putpixel-getpixel-demonstration-animated.png", "16-circle-demonstration-animated.png",
                           "33-fillpoly-demonstration-animated.png"})
    EXPECT_TRUE(names.count(name)) << name;
  EXPECT_FALSE(names.count("07-256-color-demonstration-animated.png"));
  EXPECT_EQ(names.size(), 11u);
  for (const auto& [name, bytes] : a) {
    SCOPED_TRACE(name);
    const Decoded d = Decode(bytes);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.height, 480);
    int w = 0, h = 0;
    const std::string still_name = name.substr(0, name.size() - std::string("-animated.png").size()) + ".png";
    const std::vector<uint8_t> still = ReadRgb(test::ReadFile(dir.File("still/" + still_name)), w, h);
    ASSERT_EQ(w, 320) << still_name;
    ASSERT_EQ(h, 200);
    ASSERT_FALSE(d.frames.empty());
    const std::vector<uint8_t>& first = d.frames[0].rgb;
    int title_differs = 0, lit = 0;
    for (int y = 0; y < 12; ++y) {  // the title line, above the work area's border
      for (int row = y * 480 / 200; row < (y + 1) * 480 / 200 + ((y + 1) * 480 % 200 != 0); ++row) {
        if (row * 200 / 480 != y) continue;  // the file's rows that show emulated row y
        for (int x = 0; x < 640; ++x) {
          const uint8_t* got = &first[(row * 640 + x) * 3];
          const uint8_t* want = &still[(y * 320 + x / 2) * 3];
          title_differs += !std::equal(got, got + 3, want);
          lit += got[0] || got[1] || got[2];
        }
      }
    }
    EXPECT_EQ(title_differs, 0);
    EXPECT_GT(lit, 0);
    EXPECT_GE(d.frames.size(), 20u);  // at 20 frames a second, most of them differing
    uint32_t millis = 0;
    for (const AnimationFrame& f : d.frames) millis += f.millis;
    EXPECT_NEAR(millis, 4000, 100);
  }
}

}  // namespace
}  // namespace qdv
