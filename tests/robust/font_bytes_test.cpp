// Every built font file cut at every length and changed at every byte is refused, never
// read past: only the version field gives another answer.
#include <gtest/gtest.h>

#include <fstream>

#include "graphics/formats/font_file.h"
#include "support/test_machine.h"

namespace qdv {
namespace {

TEST(FontFileBytes, EveryTruncationAndEveryChangedByteIsRefused) {
  for (const char* name : {"TRIPLEX.QFN", "SMALL.QFN", "SANSSERF.QFN", "GOTHIC.QFN"}) {
    SCOPED_TRACE(name);
    std::ifstream in(test::BinDir() + "/" + name, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    using Code = ParseStatus::Code;
    ASSERT_TRUE(ParseFontFile(good).ok());
    for (size_t n = 0; n < good.size(); ++n)
      ASSERT_EQ(ParseFontFile(std::string_view(good).substr(0, n)).status.code, Code::Invalid) << n;
    std::string bad = good;
    for (size_t i = 0; i < good.size(); ++i) {
      for (uint8_t flip : {0x01, 0x80}) {
        bad[i] = static_cast<char>(good[i] ^ flip);
        const Code expected = (i == 8 || i == 9) ? Code::WrongVersion : Code::Invalid;
        ASSERT_EQ(ParseFontFile(bad).status.code, expected) << i;
        bad[i] = good[i];
      }
    }
  }
}

}  // namespace
}  // namespace qdv
