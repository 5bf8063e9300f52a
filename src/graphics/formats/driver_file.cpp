/*
 * Converts driver descriptions between the binary file, a readable source text and DriverDesc.
 * Both parsers put modes through the same ValidMode test and names through ValidFileItemName, and
 * both accept 1 to 16 modes, so a description from either one fits the length and count bytes that
 * SerializeDriverFile writes. The binary path leaves magic, version and checksum to the container
 * functions and handles just the payload. Parsing stops at the first error.
 */
#include "graphics/formats/driver_file.h"

#include <cctype>
#include <sstream>

namespace qdv {
namespace {

// The length is given because the magic contains a zero byte; built from the pointer alone, the
// view would end before it.
constexpr std::string_view kMagic{"QDVDRV\x1a\0", 8};
constexpr size_t kMaxModeName = 40;
constexpr size_t kMaxModes = 16;

bool ValidModeName(const std::string& name) {
  if (name.empty() || name.size() > kMaxModeName) return false;
  for (unsigned char c : name)
    if (c < 32 || c > 126) return false;
  return true;
}

bool ValidMode(const DriverModeDesc& m) {
  return m.width > 0 && m.height > 0 && m.colors > 0 && m.xasp > 0 && m.yasp > 0 && ValidModeName(m.name);
}

}  // namespace

Parsed<DriverDesc> ParseDriverFile(std::string_view bytes) {
  const Parsed<std::string_view> container = OpenContainer(bytes, kMagic, kDriverFileVersion);
  if (!container.ok()) return container.status;
  ByteReader p(container.value);
  uint8_t name_length = 0, mode_count = 0;
  DriverDesc desc;
  // The order of the tests is the order of the fields in the file: || stops at the first failed
  // read, so the name is checked only once it has been read in full.
  if (!p.U8(name_length) || !p.Bytes(name_length, desc.name) || !ValidFileItemName(desc.name))
    return ParseStatus::Invalid("bad driver name");
  if (!p.U8(mode_count) || mode_count == 0 || mode_count > kMaxModes) return ParseStatus::Invalid("bad mode count");
  for (int i = 0; i < mode_count; ++i) {
    DriverModeDesc m;
    uint8_t mode_name_length = 0;
    if (!p.U16(m.width) || !p.U16(m.height) || !p.U16(m.colors) || !p.U16(m.xasp) || !p.U16(m.yasp) ||
        !p.U8(mode_name_length) || !p.Bytes(mode_name_length, m.name) || !ValidMode(m))
      return ParseStatus::Invalid("bad mode " + std::to_string(i));
    desc.modes.push_back(std::move(m));
  }
  // A correct checksum does not rule out a payload longer than its modes need, so leftovers are
  // refused here.
  if (p.Remaining() != 0) return ParseStatus::Invalid("bytes after the last mode");
  return desc;
}

// Checks nothing: sizes are cut to one byte, so desc must already keep the parsers' limits. A
// version other than kDriverFileVersion gives a file that ParseDriverFile reports as of the wrong
// version.
std::string SerializeDriverFile(const DriverDesc& desc, uint16_t version) {
  std::string payload;
  PutU8(payload, static_cast<uint8_t>(desc.name.size()));
  payload += desc.name;
  PutU8(payload, static_cast<uint8_t>(desc.modes.size()));
  for (const DriverModeDesc& m : desc.modes) {
    PutU16(payload, m.width);
    PutU16(payload, m.height);
    PutU16(payload, m.colors);
    PutU16(payload, m.xasp);
    PutU16(payload, m.yasp);
    PutU8(payload, static_cast<uint8_t>(m.name.size()));
    payload += m.name;
  }
  return SealContainer(kMagic, version, payload);
}

Parsed<DriverDesc> ParseDriverSource(std::string_view text) {
  DriverDesc out;
  std::istringstream in{std::string(text)};
  std::string line;
  int line_no = 0;
  // Takes line_no by reference, so a failure names the line being read, or the last line for the
  // checks after the loop.
  auto fail = [&](std::string what) { return ParseStatus::Invalid(std::move(what), line_no); };
  while (std::getline(in, line)) {
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    // A # starts a comment only as the first non-blank character, so a mode name may contain one.
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream words(line.substr(start));
    std::string keyword;
    words >> keyword;
    if (keyword == "driver") {
      words >> out.name;
      if (!ValidFileItemName(out.name)) return fail("bad driver name");
    } else if (keyword == "mode") {
      unsigned number = 0, width = 0, height = 0, colors = 0, xasp = 0, yasp = 0;
      if (!(words >> number >> width >> height >> colors >> xasp >> yasp)) return fail("bad mode line");
      // The name runs from the first quote to the last, so it may hold spaces and even quotes. A
      // single quote gives close == open and is refused.
      const size_t open = line.find('"'), close = line.rfind('"');
      if (open == std::string::npos || close <= open) return fail("mode name must be quoted");
      // Keeps a mode's number equal to its index in modes: the third mode line must say 2.
      if (number != out.modes.size()) return fail("modes must be numbered 0, 1, ... in order");
      // Must precede the casts below, which would turn 65856 into 320.
      if (width > 65535 || height > 65535 || colors > 65535 || xasp > 65535 || yasp > 65535)
        return fail("value out of range");
      DriverModeDesc m{static_cast<uint16_t>(width),  static_cast<uint16_t>(height),
                       static_cast<uint16_t>(colors), static_cast<uint16_t>(xasp),
                       static_cast<uint16_t>(yasp),   line.substr(open + 1, close - open - 1)};
      if (!ValidMode(m)) return fail("bad mode values");
      out.modes.push_back(std::move(m));
    } else {
      return fail("unknown keyword '" + keyword + "'");
    }
  }
  if (out.name.empty()) return fail("no driver name");
  // The upper limit is tested once, after the whole text has been read.
  if (out.modes.empty() || out.modes.size() > kMaxModes) return fail("1 to 16 modes needed");
  return out;
}

}  // namespace qdv
