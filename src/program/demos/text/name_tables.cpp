// Display names of fonts, line styles, fill styles, text directions and justifications.
#include "program/demos/text/name_tables.h"

#include "program/frame/frame.h"

namespace qdv {

// ShowCharacterSetPage indexes this table directly, without NameOfCode's range check, so every
// font from DefaultFont to GothicFont needs an entry.
const std::array<std::string_view, 5> FontNames = {
    "DefaultFont", "TriplexFont", "SmallFont", "SansSerifFont", "GothicFont"};

const std::array<std::string_view, 5> LineStyleNames = {
    "SolidLn", "DottedLn", "CenterLn", "DashedLn", "UserBitLn"};

// Position is the code: an entry inserted midway would mislabel all later styles in the status
// report.
const std::array<std::string_view, 12> FillStyleNames = {
    "EmptyFill", "SolidFill",  "LineFill",       "LtSlashFill", "SlashFill",   "BkSlashFill",
    "LtBkSlashFill", "HatchFill", "XHatchFill", "InterleaveFill", "WideDotFill", "CloseDotFill"};

const std::array<std::string_view, 2> TextDirectionNames = {"HorizDir", "VertDir"};

const std::array<std::string_view, 3> HorizJustifyNames = {"LeftText", "CenterText", "RightText"};

// Only code 1 reads the same here as in HorizJustifyNames.
const std::array<std::string_view, 3> VertJustifyNames = {"BottomText", "CenterText", "TopText"};

std::string NameOfCode(std::span<const std::string_view> names, uint16_t code) {
  // With the 12 fill names, 11 gives "CloseDotFill" while 12 fails the test and becomes "12".
  if (code < names.size()) return std::string(names[code]);
  return IntToText(code);
}

}  // namespace qdv
