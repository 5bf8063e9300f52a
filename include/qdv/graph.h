// The graphics library's procedures, as a program calls them (C++).
//
// Coordinates are 16-bit pixels relative to the active viewport's top-left corner, y grows
// downwards; angles are whole degrees, counter-clockwise from the positive x axis.
// NOTE: no argument can crash the program or draw outside the screen. A bad argument only
// sets GraphResult (mostly grError, -11); drawing before InitGraph, after CloseGraph or in
// text mode after RestoreCrtMode draws nothing and sets grNoInitGraph (-1). GraphResult
// gives the last error and then 0.
#pragma once

#include <qdv/records.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace qdv {

// ---- Start and modes -----------------------------------------------------------------------
// The hardware found: kVga or kMcga and its best mode, or grNotDetected (-2) and 0.
void DetectGraph(int16_t& driver, int16_t& mode);
// Registers a user driver by name with its detection routine; gives its driver number (a
// known name takes the new routine).
int16_t RegisterUserDriver(std::string_view name, DetectProc detect);
// Starts graphics: driver kDetect asks the registered detection routines in order (the first
// result of 0 or more is the mode). The driver file is sought in path, then in the current
// directory; both arguments are updated to what started.
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path);
int16_t GraphResult();
std::string GraphErrorText(int16_t code);
void CloseGraph();      // back to text mode; nothing when graphics is not running
void RestoreCrtMode();  // text mode until SetGraphMode
void SetGraphMode(int16_t mode);
int16_t GetGraphMode();
std::string GetDriverName();
std::string GetModeName(int16_t mode);
int16_t GetMaxX();
int16_t GetMaxY();
uint16_t GetMaxColor();

// ---- Viewport, position, state -------------------------------------------------------------
// Absolute corners; the position goes to the viewport's (0, 0).
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
void GetViewPort(ViewPortInfo& info);
void ClearScreen();  // the whole screen to colour 0; the position goes to (0, 0)
void MoveTo(int16_t x, int16_t y);
void MoveRel(int16_t dx, int16_t dy);
int16_t GetX();
int16_t GetY();
void SetColor(uint16_t color);
uint16_t GetColor();
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness);
void GetLineStyle(LineStyleInfo& info);
void SetFillStyle(uint16_t pattern, uint16_t color);
void SetFillPattern(const FillPatternType& pattern, uint16_t color);
void GetFillStyle(FillStyleInfo& info);
void SetWriteMode(int16_t mode);  // CopyPut or XorPut, for lines and rectangles
void GetPalette(PaletteInfo& palette);
// One of the 256 colour registers: red, green and blue from 0 to 63.
void SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue);
void SetAspectRatio(uint16_t xasp, uint16_t yasp);
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);

// ---- Drawing -------------------------------------------------------------------------------
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void LineTo(int16_t x, int16_t y);     // from the position, which moves
void LineRel(int16_t dx, int16_t dy);  // from the position, which moves
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Circles, arcs and slices are round on the screen: their height is radius * xasp / yasp.
void Circle(int16_t x, int16_t y, uint16_t radius);
void Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);
void Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
void GetArcCoords(ArcCoordsInfo& info);
void PutPixel(int16_t x, int16_t y, uint16_t color);
uint16_t GetPixel(int16_t x, int16_t y);
// Fills in the fill style; Bar3D, FillPoly, FillEllipse, Sector and PieSlice also outline.
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top);
void FillPoly(uint16_t count, const PointType* points);
void FloodFill(int16_t x, int16_t y, uint16_t border);
void FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry);
void Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
void PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);
// Images: ImageSize bytes hold the rectangle; PutImage puts it with a put mode (CopyPut, XorPut...).
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer);
void PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode);

// ---- Text ----------------------------------------------------------------------------------
// Font 0 is the 8 x 8 bitmap font; 1 to 4 are stroked fonts read from their files (an
// unloadable font gives font 0, size 1). Size 0 is the scale of SetUserCharSize.
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size);
void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y);
void SetTextJustify(uint16_t horiz, uint16_t vert);
void GetTextStyle(TextStyleInfo& info);
void DrawTextAt(int16_t x, int16_t y, std::string_view text);
// At the position, which moves on by the text's width for left-justified horizontal text.
void DrawText(std::string_view text);
uint16_t TextWidth(std::string_view text);
uint16_t TextHeight(std::string_view text);

}  // namespace qdv
