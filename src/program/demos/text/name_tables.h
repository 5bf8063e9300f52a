// Display names of the library's style codes, indexed from 0 by the code they name, and the
// text the screens show for a code: its name, or its number when the code lies outside
// the table (a fill pattern of 12, the user-defined one, has no name).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qdv {

extern const std::array<std::string_view, 5> FontNames;
extern const std::array<std::string_view, 5> LineStyleNames;
extern const std::array<std::string_view, 12> FillStyleNames;
extern const std::array<std::string_view, 2> TextDirectionNames;
extern const std::array<std::string_view, 3> HorizJustifyNames;
extern const std::array<std::string_view, 3> VertJustifyNames;

// names[code], or the code in decimal when it has no entry.
std::string NameOfCode(std::span<const std::string_view> names, uint16_t code);

}  // namespace qdv
