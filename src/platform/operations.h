// The program-facing operations, one row each: the name the program calls and the trace
// shows, how its values read, and one plain sentence on what it does.
//
// The trace names every call through this table (platform.cpp: a traced call whose name
// has no row does not compile); the study panel and the gallery's trace files write calls
// with it (runner/call_text.h). Adding an operation is one row here.
//
// A row's `in` holds the kinds of the values the call is given, in order, and `out` those
// it gives back through its arguments, shown after them; one letter per value:
//   n  a number                 b  a flag (true / false)
//   h  0x00FF: a line pattern, a register        x  0xAA: a pattern byte, an interrupt
//   L  a line style, W a thickness, F a fill style, f a font, d a text direction,
//   H  a horizontal and V a vertical justification, P a write or put mode: shown by the
//      library's names of those codes (graphics/types.h)
//   p  the rest as (x, y) pairs
// `text` says whether the call is given a text ('i'), gives one back ('o') or has none;
// `result` how its returned value reads: 'n' a number, 'b' a flag, 'k' a key code.
// Buffers (GetImage, PutImage) and procedures are not shown. NOTE: FillPoly's points are
// shown once the call ran; before, only their count.
#pragma once

#include <array>
#include <string_view>

namespace qdv {

struct Operation {
  std::string_view name;
  std::string_view in;
  std::string_view out;
  char text = 0;
  char result = 'n';
  std::string_view does;  // one plain sentence on what it does ("" while none is written)
};

// clang-format off
inline constexpr std::array kOperations = {
    // Graphics: start and modes
    Operation{"DetectGraph",        "",          "nn",     0,   'n', ""},
    Operation{"RegisterUserDriver", "",          "",       'i', 'n', ""},
    Operation{"InitGraph",          "nn",        "nn",     'i', 'n', ""},
    Operation{"GraphResult",        "",          "",       0,   'n', ""},
    Operation{"GraphErrorText",     "n",         "",       'o', 'n', ""},
    Operation{"CloseGraph",         "",          "",       0,   'n', ""},
    Operation{"RestoreCrtMode",     "",          "",       0,   'n', ""},
    Operation{"SetGraphMode",       "n",         "",       0,   'n', ""},
    Operation{"GetGraphMode",       "",          "",       0,   'n', ""},
    Operation{"GetDriverName",      "",          "",       'o', 'n', ""},
    Operation{"GetModeName",        "n",         "",       'o', 'n', ""},
    Operation{"GetMaxX",            "",          "",       0,   'n', ""},
    Operation{"GetMaxY",            "",          "",       0,   'n', ""},
    Operation{"GetMaxColor",        "",          "",       0,   'n', ""},
    // Graphics: viewport, position, state
    Operation{"SetViewPort",        "nnnnb",     "",       0,   'n', ""},
    Operation{"GetViewPort",        "",          "nnnnb",  0,   'n', ""},
    Operation{"ClearScreen",        "",          "",       0,   'n', ""},
    Operation{"MoveTo",             "nn",        "",       0,   'n', ""},
    Operation{"MoveRel",            "nn",        "",       0,   'n', ""},
    Operation{"GetX",               "",          "",       0,   'n', ""},
    Operation{"GetY",               "",          "",       0,   'n', ""},
    Operation{"SetColor",           "n",         "",       0,   'n', ""},
    Operation{"GetColor",           "",          "",       0,   'n', ""},
    Operation{"SetLineStyle",       "LhW",       "",       0,   'n', ""},
    Operation{"GetLineStyle",       "",          "LhW",    0,   'n', ""},
    Operation{"SetFillStyle",       "Fn",        "",       0,   'n', ""},
    Operation{"SetFillPattern",     "xxxxxxxxn", "",       0,   'n', ""},
    Operation{"GetFillStyle",       "",          "Fn",     0,   'n', ""},
    Operation{"SetWriteMode",       "P",         "",       0,   'n', ""},
    Operation{"GetPalette",         "",          "n",      0,   'n', ""},
    Operation{"SetRGBPalette",      "nnnn",      "",       0,   'n', ""},
    Operation{"SetAspectRatio",     "nn",        "",       0,   'n', ""},
    Operation{"GetAspectRatio",     "",          "nn",     0,   'n', ""},
    // Graphics: drawing
    Operation{"Line",               "nnnn",      "",       0,   'n', ""},
    Operation{"LineTo",             "nn",        "",       0,   'n', ""},
    Operation{"LineRel",            "nn",        "",       0,   'n', ""},
    Operation{"Rectangle",          "nnnn",      "",       0,   'n', ""},
    Operation{"Circle",             "nnn",       "",       0,   'n', ""},
    Operation{"Arc",                "nnnnn",     "",       0,   'n', ""},
    Operation{"Ellipse",            "nnnnnn",    "",       0,   'n', ""},
    Operation{"GetArcCoords",       "",          "nnnnnn", 0,   'n', ""},
    Operation{"PutPixel",           "nnn",       "",       0,   'n', ""},
    Operation{"GetPixel",           "nn",        "",       0,   'n', ""},
    Operation{"Bar",                "nnnn",      "",       0,   'n', ""},
    Operation{"Bar3D",              "nnnnnb",    "",       0,   'n', ""},
    Operation{"FillPoly",           "np",        "",       0,   'n', ""},
    Operation{"FloodFill",          "nnn",       "",       0,   'n', ""},
    Operation{"FillEllipse",        "nnnn",      "",       0,   'n', ""},
    Operation{"Sector",             "nnnnnn",    "",       0,   'n', ""},
    Operation{"PieSlice",           "nnnnn",     "",       0,   'n', ""},
    Operation{"ImageSize",          "nnnn",      "",       0,   'n', ""},
    Operation{"GetImage",           "nnnn",      "",       0,   'n', ""},
    Operation{"PutImage",           "nnP",       "",       0,   'n', ""},
    // Graphics: text
    Operation{"SetTextStyle",       "fdn",       "",       0,   'n', ""},
    Operation{"SetUserCharSize",    "nnnn",      "",       0,   'n', ""},
    Operation{"SetTextJustify",     "HV",        "",       0,   'n', ""},
    Operation{"GetTextStyle",       "",          "fdnHV",  0,   'n', ""},
    Operation{"DrawTextAt",         "nn",        "",       'i', 'n', ""},
    Operation{"DrawText",           "",          "",       'i', 'n', ""},
    Operation{"TextWidth",          "",          "",       'i', 'n', ""},
    Operation{"TextHeight",         "",          "",       'i', 'n', ""},
    // Console and keyboard
    Operation{"ClearTextScreen",    "",          "",       0,   'n', ""},
    Operation{"WriteText",          "",          "",       'i', 'n', ""},
    Operation{"WriteLine",          "",          "",       'i', 'n', ""},
    Operation{"ReadLine",           "",          "",       'o', 'n', ""},
    Operation{"KeyPressed",         "",          "",       0,   'b', ""},
    Operation{"ReadKey",            "",          "",       0,   'k', ""},
    Operation{"Delay",              "n",         "",       0,   'n', ""},
    // Program end, heap, random generator, interrupts
    Operation{"TerminateProgram",   "n",         "",       0,   'n', ""},
    Operation{"AllocateBlock",      "n",         "",       0,   'n', ""},
    Operation{"FreeBlock",          "n",         "",       0,   'n', ""},
    Operation{"Random",             "n",         "",       0,   'n', ""},
    Operation{"Randomize",          "",          "",       0,   'n', ""},
    Operation{"CallInterrupt",      "xhhhhh",    "",       0,   'n', ""},
};
// clang-format on

// The operation's row, or nullptr.
constexpr const Operation* FindOperation(std::string_view name) {
  for (const Operation& op : kOperations)
    if (op.name == name) return &op;
  return nullptr;
}

// Whether the table has a row of this name (no pointers: the sanitizers' checks of them are
// no constant expressions).
constexpr bool HasOperation(std::string_view name) {
  for (const Operation& op : kOperations)
    if (op.name == name) return true;
  return false;
}

// Reached only when a traced call names no operation of the table, which stops the compile.
void NoRowInTheOperationsTableFor(const char* name);

// The name of a traced call, checked against the table when the program is compiled.
struct OperationName {
  consteval OperationName(const char* text) : name(text) {  // NOLINT(google-explicit-constructor)
    if (!HasOperation(name)) NoRowInTheOperationsTableFor(text);
  }
  std::string_view name;
};

}  // namespace qdv
