// The colour screens: the 256-colour grid at the worked positions with only colour 0
// outlined in 15, and the palette screen: its 150 bars, cycling indexes 0 to 15 through the
// colours saved at its start, and all 768 DAC bytes back to their saved values whichever
// key (or Ctrl-Break) ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/platform.h"
#include "program/demos/demos.h"
#include "styles_watch.h"

namespace qdv {
namespace {

using test::TestMachine;

// ---- Colour grid ---------------------------------------------------------------------------

struct GridCase {
  int mode;
  int h;            // cell height (the width is 12 in both modes)
  int first_y;      // top of the first row
  int pitch_y;      // row pitch (the column pitch is 18)
  int last_bottom;  // bottom row of the last sample (its right column is 286)
};

const GridCase kGridCases[] = {{0, 6, 2, 9, 143}, {1, 14, 4, 21, 333}};

void PrintTo(const GridCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class ColorGrid : public testing::TestWithParam<GridCase> {};

TEST_P(ColorGrid, ColourKInRowKDiv16AndColumnKMod16) {
  const GridCase& c = GetParam();
  TestMachine tm;
  tm.Type(" ");
  std::vector<std::array<int, 3>> samples;  // per colour: top-left, centre, pixel right of it
  auto hook = [&](const TraceCall& call) {
    if (call.name != "KeyPressed" || !samples.empty()) return;
    for (int k = 0; k < 256; ++k) {
      const int x = 4 + 18 * (k % 16), y = c.first_y + c.pitch_y * (k / 16);
      samples.push_back({test::WorkPixel(tm, c.mode, x, y), test::WorkPixel(tm, c.mode, x + 6, y + c.h / 2),
                         test::WorkPixel(tm, c.mode, x + 13, y)});
    }
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(c.mode, ColorGridDemo), 0);

  std::vector<std::string> expected;
  std::string last_box;
  for (int k = 0; k < 256; ++k) {
    const int x = 4 + 18 * (k % 16), y = c.first_y + c.pitch_y * (k / 16);
    const std::string box = "(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 12) + "," +
                            std::to_string(y + c.h) + ")";
    const std::string n = std::to_string(k);
    expected.insert(expected.end(), {"SetFillStyle(1," + n + ")", "SetColor(" + n + ")", "Bar" + box, "Rectangle" + box,
                                     "GetColor()=" + n});
    if (k == 0) expected.insert(expected.end(), {"SetColor(15)", "Rectangle" + box});
    last_box = box;
  }
  EXPECT_EQ(last_box, "(274," + std::to_string(c.last_bottom - c.h) + ",286," + std::to_string(c.last_bottom) + ")");
  const auto calls = test::CallsNamed(tm, {"SetFillStyle", "SetColor", "Bar", "Rectangle", "GetColor"});
  const auto at = std::find(calls.begin(), calls.end(), expected.front());
  ASSERT_NE(at, calls.end());
  EXPECT_EQ(std::vector<std::string>(at, at + std::min<long>(calls.end() - at, static_cast<long>(expected.size()))),
            expected);

  ASSERT_EQ(samples.size(), 256u);
  for (int k = 0; k < 256; ++k) {
    EXPECT_EQ(samples[k][0], k == 0 ? 15 : k) << "outline of colour " << k;
    EXPECT_EQ(samples[k][1], k) << "inside of colour " << k;
    EXPECT_EQ(samples[k][2], 0) << "right of colour " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ColorGrid, testing::ValuesIn(kGridCases),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// ---- Palette cycling -------------------------------------------------------------------------

// A colour table unlike the default one, loaded right before the screen starts.
DacTable MarkedDac() {
  DacTable dac{};
  for (size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>((i * 37 + 11) % 64);
  return dac;
}
void LoadMarkedDac() { BoundMachine().video().Dac() = MarkedDac(); }

struct PixelCase {
  int x, y, color;  // work-area pixel and the bar colour it shows
};

struct PaletteCase {
  int mode;
  int w, h;  // bar size less one
  std::vector<PixelCase> pixels;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << "mode " << c.mode; }

// clang-format off
const PaletteCase kPaletteCases[] = {
    {0, 21, 17, {{0, 0, 0}, {21, 17, 0}, {22, 0, 1}, {308, 0, 14}, {317, 0, 14}, {0, 18, 15}, {0, 162, 7},
                 {317, 173, 5}}},
    {1, 21, 37, {{0, 0, 0}, {21, 37, 0}, {22, 0, 1}, {308, 0, 14}, {317, 0, 14}, {0, 38, 15}, {0, 342, 7},
                 {317, 373, 5}}},
};
// clang-format on

class Palette : public testing::TestWithParam<PaletteCase> {};

// 40 passes of cycling: the DAC is read before the first drawing call and written back
// from the same buffer after the last pass, before the key wait; every pass sets one index
// below 16 to the saved colour of the register drawn first.
TEST_P(Palette, BarsThenCyclingThroughTheSavedColours) {
  const PaletteCase& c = GetParam();
  const DacTable marked = MarkedDac();
  TestMachine tm;
  tm.PressAfterPolls(40);
  DacTable at_last_pass{}, at_key{};
  std::vector<PixelCase> seen;
  int polls = 0;
  auto hook = [&](const TraceCall& call) {
    if (call.name == "KeyPressed" && ++polls == 40) at_last_pass = BoundMachine().video().Dac();
    if (call.name == "ReadKey") {
      at_key = BoundMachine().video().Dac();
      for (const PixelCase& p : c.pixels) seen.push_back({p.x, p.y, test::WorkPixel(tm, c.mode, p.x, p.y)});
    }
  };
  tm.before_call = hook;
  ASSERT_EQ(tm.RunScreen(c.mode,
                         [] {
                           LoadMarkedDac();
                           RgbPaletteDemo();
                         }),
            0);

  const auto records = test::ScreenRecords(tm);
  ASSERT_FALSE(records.empty());
  const auto& read = records.front();
  ASSERT_EQ(read.name, "CallInterrupt");
  ASSERT_EQ(read.args.size(), 6u);  // number, AX, BX, CX, DX, ES
  EXPECT_EQ(read.args[0], 0x10);
  EXPECT_EQ(read.args[1], 0x1017);
  EXPECT_EQ(read.args[2], 0);
  EXPECT_EQ(read.args[3], 256);

  std::vector<std::string> expected;
  for (int k = 0; k < 150; ++k) {
    const int x = (k % 15) * (c.w + 1), y = (k / 15) * (c.h + 1);
    expected.push_back("SetFillStyle(1," + std::to_string(k % 16) + ")");
    expected.push_back("Bar(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + c.w) + "," +
                       std::to_string(y + c.h) + ")");
  }
  DacTable model = marked;  // what the cycling leaves in the DAC
  size_t i = 0;
  while (i < records.size() && records[i].name != "Random") ++i;
  for (int pass = 1; pass <= 40 && i + 2 < records.size(); ++pass, i += 4) {
    ASSERT_EQ(records[i].name, "Random");
    ASSERT_EQ(records[i + 1].name, "Random");
    const int e = *records[i].result, k = *records[i + 1].result;
    expected.push_back("Random(256)=" + std::to_string(e));
    expected.push_back("Random(16)=" + std::to_string(k));
    expected.push_back("SetRGBPalette(" + std::to_string(k) + "," + std::to_string(marked[3 * e]) + "," +
                       std::to_string(marked[3 * e + 1]) + "," + std::to_string(marked[3 * e + 2]) + ")");
    expected.push_back(std::string("KeyPressed()=") + (pass == 40 ? "1" : "0"));
    std::copy_n(marked.begin() + 3 * e, 3, model.begin() + 3 * k);
  }
  const std::string write =
      "CallInterrupt(16,4114,0,256," + std::to_string(read.args[4]) + "," + std::to_string(read.args[5]) + ")";
  expected.push_back(write);
  const auto calls = test::CallsNamed(
      tm, {"SetFillStyle", "Bar", "Random", "SetRGBPalette", "KeyPressed", "CallInterrupt", "DrawTextAt"});
  const auto to = std::find(calls.begin(), calls.end(), write);
  ASSERT_NE(to, calls.end());
  const auto bars = std::find(calls.begin(), calls.end(), expected.front());
  ASSERT_NE(bars, calls.end());
  ASSERT_LT(bars, to);
  EXPECT_EQ(std::vector<std::string>(bars, to + 1), expected);
  // After the restore only the key wait: its status line, and no more colour changes.
  const auto text = std::find_if(to, calls.end(), [](const std::string& s) { return s.rfind("DrawTextAt", 0) == 0; });
  ASSERT_NE(text, calls.end());
  EXPECT_NE(text->find("Esc aborts or press a key..."), std::string::npos);
  EXPECT_EQ(std::count_if(to, calls.end(), [](const std::string& s) { return s.rfind("SetRGBPalette", 0) == 0; }), 0);

  EXPECT_EQ(at_last_pass, model);
  EXPECT_EQ(at_key, marked);
  for (size_t p = 0; p < c.pixels.size(); ++p)
    EXPECT_EQ(seen.at(p).color, c.pixels[p].color) << "pixel " << c.pixels[p].x << "," << c.pixels[p].y;
}

INSTANTIATE_TEST_SUITE_P(Modes, Palette, testing::ValuesIn(kPaletteCases),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

// Whatever ends the cycling, all 256 registers hold their saved values when the key is
// read, and indexes 16 to 255 never change meanwhile.
struct EndCase {
  const char* name;
  int key;  // -1: no key scripted, so the first empty poll is Ctrl-Break
  int exit_code;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kEndCases[] = {{"Space", ' ', 0}, {"Esc", 27, 0}, {"CtrlBreak", -1, 255}};

class PaletteEnd : public testing::TestWithParam<std::tuple<EndCase, int>> {};

TEST_P(PaletteEnd, AllRegistersRestoredBeforeTheKeyIsRead) {
  const auto [end, mode] = GetParam();
  const DacTable marked = MarkedDac();
  TestMachine tm;
  if (end.key >= 0) tm.PressAfterPolls(25, static_cast<uint8_t>(end.key));
  int reads = 0, upper_changed = 0;
  DacTable at_key{};
  auto hook = [&](const TraceCall& call) {
    const DacTable& dac = BoundMachine().video().Dac();
    if (call.name == "KeyPressed" && !std::equal(dac.begin() + 48, dac.end(), marked.begin() + 48)) ++upper_changed;
    if (call.name == "ReadKey" && reads++ == 0) at_key = dac;
  };
  tm.before_call = hook;
  EXPECT_EQ(tm.RunScreen(mode,
                         [] {
                           LoadMarkedDac();
                           RgbPaletteDemo();
                         }),
            end.exit_code);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(upper_changed, 0);
  EXPECT_EQ(at_key, marked);
  EXPECT_EQ(tm.calls.Count("CallInterrupt"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Keys, PaletteEnd, testing::Combine(testing::ValuesIn(kEndCases), testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_Mode" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace qdv
