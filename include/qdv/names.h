// The names of the library's codes (records.h), indexed by the code they name; "" where a
// code has no name (thickness 0 and 2). The screens show them; the trace and the study
// panel write calls with them. UserFill, the pattern SetFillPattern sets, stands apart
// from the predefined fill styles, as the screens' table has it.
#pragma once

#include <qdv/records.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qdv {

// clang-format off
inline constexpr std::array<std::string_view, 5> LineStyleNames = {
    "SolidLn", "DottedLn", "CenterLn", "DashedLn", "UserBitLn"};
inline constexpr std::array<std::string_view, 4> ThicknessNames = {"", "NormWidth", "", "ThickWidth"};
inline constexpr std::array<std::string_view, 12> FillStyleNames = {
    "EmptyFill",     "SolidFill", "LineFill",   "LtSlashFill",    "SlashFill",   "BkSlashFill",
    "LtBkSlashFill", "HatchFill", "XHatchFill", "InterleaveFill", "WideDotFill", "CloseDotFill"};
inline constexpr std::string_view UserFillName = "UserFill";
inline constexpr std::array<std::string_view, 5> FontNames = {
    "DefaultFont", "TriplexFont", "SmallFont", "SansSerifFont", "GothicFont"};
inline constexpr std::array<std::string_view, 2> TextDirectionNames = {"HorizDir", "VertDir"};
inline constexpr std::array<std::string_view, 3> HorizJustifyNames = {"LeftText", "CenterText", "RightText"};
inline constexpr std::array<std::string_view, 3> VertJustifyNames = {"BottomText", "CenterText", "TopText"};
inline constexpr std::array<std::string_view, 5> PutModeNames = {"CopyPut", "XorPut", "OrPut", "AndPut", "NotPut"};
// clang-format on

// names[code] of a table of `count` names, or the code in decimal when it has no name.
inline std::string NameOfCode(const std::string_view* names, std::size_t count, uint16_t code) {
  if (code < count && !names[code].empty()) return std::string(names[code]);
  return std::to_string(code);
}
template <std::size_t N>
std::string NameOfCode(const std::array<std::string_view, N>& names, uint16_t code) {
  return NameOfCode(names.data(), N, code);
}

}  // namespace qdv
