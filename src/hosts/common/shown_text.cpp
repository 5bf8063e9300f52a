#include "hosts/common/shown_text.h"

namespace qdv {
namespace {

void AppendEscape(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The length of the valid UTF-8 sequence of two bytes or more at the start of `s`, or 0.
size_t Utf8Length(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                   : lead >= 0xE0 && lead <= 0xEF ? 3
                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                  : 0;
  if (n == 0 || s.size() < n) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t n = byte >= 0x80 ? Utf8Length(text.substr(i)) : 0;
    const bool c1_in_utf8 = n == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (n > 0 && !c1_in_utf8) {
      out.append(text.substr(i, n));
      i += n;
    } else if (c1_in_utf8) {
      AppendEscape(out, byte);
      AppendEscape(out, static_cast<unsigned char>(text[i + 1]));
      i += 2;
    } else {
      // C0, DEL and a lone C1 byte; other bytes (Latin-1 letters, say) as they are.
      if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte <= 0x9F)) {
        AppendEscape(out, byte);
      } else {
        out += text[i];
      }
      ++i;
    }
  }
  return out;
}

}  // namespace qdv
