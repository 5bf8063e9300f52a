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
  // One plain sentence on what it does with its values: $1 to $9 stand for the values it is
  // given, in order, as the call shows them, $t for its text.
  std::string_view does;
};

// clang-format off
inline constexpr std::array kOperations = {
    // Graphics: start and modes
    Operation{"DetectGraph",        "",          "nn",     0,   'n', "asks the driver which graphics card and mode "
                                                                     "this PC has"},
    Operation{"RegisterUserDriver", "",          "",       'i', 'n', "makes the driver $t known to the library, "
                                                                     "with its own detection routine"},
    Operation{"InitGraph",          "nn",        "nn",     'i', 'n', "loads the driver from the folder $t and "
                                                                     "switches the screen to its graphics mode"},
    Operation{"GraphResult",        "",          "",       0,   'n', "gives the error code of the last graphics "
                                                                     "operation and sets it back to grOk"},
    Operation{"GraphErrorText",     "n",         "",       'o', 'n', "gives the message for error code $1"},
    Operation{"CloseGraph",         "",          "",       0,   'n', "leaves graphics for the text screen and frees "
                                                                     "the driver's memory"},
    Operation{"RestoreCrtMode",     "",          "",       0,   'n', "goes back to the text mode the PC was in "
                                                                     "before graphics started"},
    Operation{"SetGraphMode",       "n",         "",       0,   'n', "switches to graphics mode $1 and clears the "
                                                                     "screen"},
    Operation{"GetGraphMode",       "",          "",       0,   'n', "gives the number of the graphics mode in use"},
    Operation{"GetDriverName",      "",          "",       'o', 'n', "gives the name of the driver in use"},
    Operation{"GetModeName",        "n",         "",       'o', 'n', "gives the name of graphics mode $1"},
    Operation{"GetMaxX",            "",          "",       0,   'n', "gives the screen's largest x, its width less "
                                                                     "one"},
    Operation{"GetMaxY",            "",          "",       0,   'n', "gives the screen's largest y, its height less "
                                                                     "one"},
    Operation{"GetMaxColor",        "",          "",       0,   'n', "gives the largest colour number of the mode"},
    // Graphics: viewport, position, state
    Operation{"SetViewPort",        "nnnnb",     "",       0,   'n', "makes the box ($1, $2)-($3, $4) the drawing "
                                                                     "area, (0, 0) at its top left, clipping at its "
                                                                     "edges: $5"},
    Operation{"GetViewPort",        "",          "nnnnb",  0,   'n', "gives the drawing area's corners and whether "
                                                                     "drawing is clipped to it"},
    Operation{"ClearScreen",        "",          "",       0,   'n', "clears the whole screen to the background "
                                                                     "colour and moves the position to (0, 0)"},
    Operation{"MoveTo",             "nn",        "",       0,   'n', "moves the current position to ($1, $2) "
                                                                     "without drawing"},
    Operation{"MoveRel",            "nn",        "",       0,   'n', "moves the current position by $1 across and "
                                                                     "$2 down without drawing"},
    Operation{"GetX",               "",          "",       0,   'n', "gives the x of the current position"},
    Operation{"GetY",               "",          "",       0,   'n', "gives the y of the current position"},
    Operation{"SetColor",           "n",         "",       0,   'n', "makes $1 the colour of the next lines, "
                                                                     "outlines and texts"},
    Operation{"GetColor",           "",          "",       0,   'n', "gives the drawing colour"},
    Operation{"SetLineStyle",       "LhW",       "",       0,   'n', "draws the next lines $1 (the pattern $2 for "
                                                                     "UserBitLn), $3"},
    Operation{"GetLineStyle",       "",          "LhW",    0,   'n', "gives the line style, its pattern and its "
                                                                     "thickness"},
    Operation{"SetFillStyle",       "Fn",        "",       0,   'n', "fills the next bars, polygons and ellipses "
                                                                     "with $1 in colour $2"},
    Operation{"SetFillPattern",     "xxxxxxxxn", "",       0,   'n', "fills the next shapes with the 8 x 8 pattern "
                                                                     "of these eight row bytes, in colour $9"},
    Operation{"GetFillStyle",       "",          "Fn",     0,   'n', "gives the fill pattern and its colour"},
    Operation{"SetWriteMode",       "P",         "",       0,   'n', "makes the next lines replace the pixels "
                                                                     "(CopyPut) or flip them by exclusive or "
                                                                     "(XorPut): $1"},
    Operation{"GetPalette",         "",          "n",      0,   'n', "gives the palette's size"},
    Operation{"SetRGBPalette",      "nnnn",      "",       0,   'n', "sets colour $1 to red $2, green $3 and blue "
                                                                     "$4 (of 63): every pixel of that colour "
                                                                     "changes at once"},
    Operation{"SetAspectRatio",     "nn",        "",       0,   'n', "makes a circle's height its width times $1 / "
                                                                     "$2"},
    Operation{"GetAspectRatio",     "",          "nn",     0,   'n', "gives the pair that makes circles round here: "
                                                                     "height = width x first / second"},
    // Graphics: drawing
    Operation{"Line",               "nnnn",      "",       0,   'n', "draws a line from ($1, $2) to ($3, $4) in the "
                                                                     "current colour and line style"},
    Operation{"LineTo",             "nn",        "",       0,   'n', "draws a line from the current position to "
                                                                     "($1, $2), which becomes the current position"},
    Operation{"LineRel",            "nn",        "",       0,   'n', "draws a line from the current position $1 "
                                                                     "across and $2 down, and moves the position "
                                                                     "there"},
    Operation{"Rectangle",          "nnnn",      "",       0,   'n', "outlines the box ($1, $2)-($3, $4) in the "
                                                                     "current colour and line style"},
    Operation{"Circle",             "nnn",       "",       0,   'n', "draws a circle around ($1, $2) with radius "
                                                                     "$3, its height set by the aspect ratio"},
    Operation{"Arc",                "nnnnn",     "",       0,   'n', "draws the part of a circle around ($1, $2) "
                                                                     "with radius $5 from $3 to $4 degrees, "
                                                                     "counter-clockwise"},
    Operation{"Ellipse",            "nnnnnn",    "",       0,   'n', "draws the part of an ellipse around ($1, $2) "
                                                                     "with radii $5 and $6 from $3 to $4 degrees"},
    Operation{"GetArcCoords",       "",          "nnnnnn", 0,   'n', "gives the centre and the end points of the "
                                                                     "last arc drawn"},
    Operation{"PutPixel",           "nnn",       "",       0,   'n', "sets pixel ($1, $2) to colour $3"},
    Operation{"GetPixel",           "nn",        "",       0,   'n', "gives the colour of pixel ($1, $2)"},
    Operation{"Bar",                "nnnn",      "",       0,   'n', "fills the box ($1, $2)-($3, $4) with the fill "
                                                                     "pattern, without an outline"},
    Operation{"Bar3D",              "nnnnnb",    "",       0,   'n', "fills the box ($1, $2)-($3, $4) with the fill "
                                                                     "pattern and outlines it in the current "
                                                                     "colour, $5 pixels deep (a top: $6)"},
    Operation{"FillPoly",           "np",        "",       0,   'n', "fills the polygon of $1 corners with the fill "
                                                                     "pattern and outlines it in the current colour"},
    Operation{"FloodFill",          "nnn",       "",       0,   'n', "fills the region around ($1, $2) up to the "
                                                                     "border colour $3 with the fill pattern"},
    Operation{"FillEllipse",        "nnnn",      "",       0,   'n', "fills an ellipse around ($1, $2) with radii "
                                                                     "$3 and $4 with the fill pattern and outlines "
                                                                     "it in the current colour"},
    Operation{"Sector",             "nnnnnn",    "",       0,   'n', "fills the part of an ellipse around ($1, $2) "
                                                                     "with radii $5 and $6 between $3 and $4 "
                                                                     "degrees with the fill pattern and outlines it "
                                                                     "in the current colour"},
    Operation{"PieSlice",           "nnnnn",     "",       0,   'n', "fills the slice of a circle around ($1, $2) "
                                                                     "with radius $5 between $3 and $4 degrees with "
                                                                     "the fill pattern and outlines it in the "
                                                                     "current colour"},
    Operation{"ImageSize",          "nnnn",      "",       0,   'n', "gives the bytes a copy of the box ($1, "
                                                                     "$2)-($3, $4) takes"},
    Operation{"GetImage",           "nnnn",      "",       0,   'n', "copies the pixels of the box ($1, $2)-($3, "
                                                                     "$4) into memory"},
    Operation{"PutImage",           "nnP",       "",       0,   'n', "puts a copied image with its top left corner "
                                                                     "at ($1, $2) by $3"},
    // Graphics: text
    Operation{"SetTextStyle",       "fdn",       "",       0,   'n', "writes the next texts in $1, $2, at size $3"},
    Operation{"SetUserCharSize",    "nnnn",      "",       0,   'n', "scales the stroked fonts by $1/$2 across and "
                                                                     "$3/$4 up"},
    Operation{"SetTextJustify",     "HV",        "",       0,   'n', "places the next texts $1 and $2 of the point "
                                                                     "they are written at"},
    Operation{"GetTextStyle",       "",          "fdnHV",  0,   'n', "gives the font, direction, size and "
                                                                     "justification of texts"},
    Operation{"DrawTextAt",         "nn",        "",       'i', 'n', "writes $t at ($1, $2) in the current colour, "
                                                                     "font and justification"},
    Operation{"DrawText",           "",          "",       'i', 'n', "writes $t at the current position, which "
                                                                     "moves on when the text is left-justified"},
    Operation{"TextWidth",          "",          "",       'i', 'n', "gives the width in pixels of $t in the "
                                                                     "current font and size"},
    Operation{"TextHeight",         "",          "",       'i', 'n', "gives the height in pixels of $t in the "
                                                                     "current font and size"},
    // Console and keyboard
    Operation{"ClearTextScreen",    "",          "",       0,   'n', "clears the text screen and puts the cursor at "
                                                                     "its top left"},
    Operation{"WriteText",          "",          "",       'i', 'n', "writes $t on the text screen at the cursor"},
    Operation{"WriteLine",          "",          "",       'i', 'n', "writes $t on the text screen and goes to the "
                                                                     "next line"},
    Operation{"ReadLine",           "",          "",       'o', 'n', "reads a line typed on the keyboard, up to "
                                                                     "Enter"},
    Operation{"KeyPressed",         "",          "",       0,   'b', "tells whether a key waits, without taking it"},
    Operation{"ReadKey",            "",          "",       0,   'k', "takes the next key, waiting for one"},
    Operation{"Delay",              "n",         "",       0,   'n', "waits $1 milliseconds"},
    // Program end, heap, random generator, interrupts
    Operation{"TerminateProgram",   "n",         "",       0,   'n', "ends the program with exit code $1"},
    Operation{"AllocateBlock",      "n",         "",       0,   'n', "reserves $1 bytes of memory"},
    Operation{"FreeBlock",          "n",         "",       0,   'n', "gives $1 bytes of memory back"},
    Operation{"Random",             "n",         "",       0,   'n', "gives a random whole number from 0 to $1 less "
                                                                     "one"},
    Operation{"Randomize",          "",          "",       0,   'n', "starts the random numbers from the time of "
                                                                     "day"},
    Operation{"CallInterrupt",      "xhhhhh",    "",       0,   'n', "calls the PC's interrupt $1 with these "
                                                                     "registers"},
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
