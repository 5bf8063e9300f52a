// Text from outside in the hosts' messages: control bytes as \xNN, the rest kept.
#include "hosts/common/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qdv {
namespace {

TEST(ShownText, ControlBytesBecomeEscapesLettersStay) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"pictures", "pictures"},
      {"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},  // a title set
      {"a\x1b[2Jb\r\n\t", "a\\x1B[2Jb\\x0D\\x0A\\x09"},
      {"del\x7f", "del\\x7F"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},  // UTF-8 letters
      {"\xc2\x9b"
       "31m",
       "\\xC2\\x9B31m"},  // CSI as a C1 control in UTF-8
      {"\x9b"
       "31m \xe9t\xe9",
       "\\x9B31m \xe9t\xe9"},     // a C1 byte; Latin-1 letters
      {"\xe2\x82", "\xe2\\x82"},  // a cut sequence: its 0x82 alone is a C1 byte
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace qdv
