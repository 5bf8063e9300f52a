// The driver file format: its source form, its binary form, and every way a file can be bad.
#include "graphics/formats/driver_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_machine.h"

namespace qdv {
namespace {

std::string BuiltDriver() {
  std::ifstream in(test::BinDir() + "/PLANE256.QDV", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DriverFile, TheBuiltFileDescribesBothModes) {
  const Parsed<DriverDesc> parsed = ParseDriverFile(BuiltDriver());
  ASSERT_TRUE(parsed.ok()) << parsed.status.Message();
  const DriverDesc& desc = parsed.value;
  EXPECT_EQ(desc.name, "PLANE256");
  ASSERT_EQ(desc.modes.size(), 2u);
  EXPECT_EQ(desc.modes[0].name, "320 x 200 x 256");
  EXPECT_EQ(desc.modes[1].name, "320 x 400 x 256");
  for (const DriverModeDesc& m : desc.modes) {
    EXPECT_EQ(m.width, 320);
    EXPECT_EQ(m.colors, 256);
    // Circles round on a 4:3 display: the vertical radius is r * (4/3 * height/width).
    EXPECT_NEAR(double(m.xasp) / m.yasp, 4.0 / 3.0 * m.height / m.width, 1e-4);
  }
  EXPECT_EQ(SerializeDriverFile(desc), BuiltDriver());
}

// Every truncation and every single changed byte is caught, never read past.
TEST(DriverFile, EveryTruncationAndEveryChangedByteIsRejected) {
  using Code = ParseStatus::Code;
  const std::string good = BuiltDriver();
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_EQ(ParseDriverFile(std::string_view(good).substr(0, n)).status.code, Code::Invalid) << n;
  for (size_t i = 0; i < good.size(); ++i) {
    for (uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      const Code code = ParseDriverFile(bad).status.code;
      // Only the version field may yield another answer than "invalid".
      EXPECT_EQ(code, (i == 8 || i == 9) ? Code::WrongVersion : Code::Invalid) << i;
    }
  }
  EXPECT_EQ(ParseDriverFile(good + "x").status.code, Code::Invalid);
}

TEST(DriverFile, SourceErrors) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  } cases[] = {
      {"driver PLANE256\nmode 0 320 200 256 5 6 \"a\"\n", ""},
      {"# only a comment\n", "no driver name"},
      {"driver plane256\n", "bad driver name"},
      {"driver TOOLONGNAME\n", "bad driver name"},
      {"driver X\n", "1 to 16 modes needed"},
      {"driver X\nmode 1 320 200 256 5 6 \"a\"\n", "modes must be numbered"},
      {"driver X\nmode 0 320 200 256 0 6 \"a\"\n", "bad mode values"},
      {"driver X\nmode 0 320 200 256 5 6 a\n", "mode name must be quoted"},
      {"driver X\nmode 0 70000 200 256 5 6 \"a\"\n", "value out of range"},
      {"driver X\nmodes 0\n", "unknown keyword"},
  };
  for (const Case& c : cases) {
    const ParseStatus status = ParseDriverSource(c.text).status;
    EXPECT_EQ(status.ok(), std::string(c.error).empty()) << c.text;
    EXPECT_NE(status.Message().find(c.error), std::string::npos) << c.text << " -> " << status.Message();
  }
}

}  // namespace
}  // namespace qdv
