// Code page 437, the PC's character set, and Unicode: every code 00h-FFh has its glyph
// (00h shows as a blank, the control codes as the PC draws them: smileys, suits, arrows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qdv {

// The Unicode code point that shows code `ch`.
char32_t Cp437ToUnicode(uint8_t ch);
// Code point `cp` as UTF-8, appended to `s`.
void AppendUtf8(std::string& s, char32_t cp);
// The same as UTF-8, NUL-terminated (at most 3 bytes).
const char* Cp437ToUtf8(uint8_t ch);
// Console output as UTF-8 text: printable ASCII, line feed, carriage return, tab and
// backspace as they are, every other code as its glyph.
std::string ConsoleTextToUtf8(std::string_view bytes);
// The code 20h-FFh that shows code point `cp` (for typed characters), if there is one.
std::optional<uint8_t> UnicodeToCp437(char32_t cp);

}  // namespace qdv
