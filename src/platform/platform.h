// The program-facing operations: the graphics library, console, keyboard, timer, random
// generator, heap, program end and software interrupts, with 16-bit argument types. Each
// forwards to the bound Graphics object and Machine. The program includes nothing else.
//
// Every call can be observed (name and arguments, then the result) by a CallObserver;
// tests record the calls to check draw orders without looking at pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/types.h"
#include "machine/registers.h"
#include "machine/runtime.h"
#include "platform/trace.h"

namespace qdv {

class Machine;
class Graphics;

// ---- Binding ---------------------------------------------------------------------------
// The machine and library the operations use, and an optional observer of every call.
void BindPlatform(Machine* machine, Graphics* graphics, CallObserver* observer = nullptr);
void SetCallObserver(CallObserver* observer);
Machine& BoundMachine();
Graphics& BoundGraphics();

// ---- Graphics: start and modes -----------------------------------------------------------
void DetectGraph(int16_t& driver, int16_t& mode);
int16_t RegisterUserDriver(std::string_view name, DetectProc detect);
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path);
int16_t GraphResult();
std::string GraphErrorText(int16_t code);
void CloseGraph();
void RestoreCrtMode();
void SetGraphMode(int16_t mode);
int16_t GetGraphMode();
std::string GetDriverName();
std::string GetModeName(int16_t mode);
int16_t GetMaxX();
int16_t GetMaxY();
uint16_t GetMaxColor();

// ---- Graphics: viewport, position, state ------------------------------------------------
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
void GetViewPort(ViewPortInfo& info);
void ClearScreen();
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
void SetWriteMode(int16_t mode);
void GetPalette(PaletteInfo& palette);
void SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue);
void SetAspectRatio(uint16_t xasp, uint16_t yasp);
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);

// ---- Graphics: drawing -------------------------------------------------------------------
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void LineTo(int16_t x, int16_t y);
void LineRel(int16_t dx, int16_t dy);
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Circle(int16_t x, int16_t y, uint16_t radius);
void Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);
void Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
void GetArcCoords(ArcCoordsInfo& info);
void PutPixel(int16_t x, int16_t y, uint16_t color);
uint16_t GetPixel(int16_t x, int16_t y);
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top);
void FillPoly(uint16_t count, const PointType* points);
void FloodFill(int16_t x, int16_t y, uint16_t border);
void FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry);
void Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
void PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer);
void PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode);

// ---- Graphics: text ----------------------------------------------------------------------
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size);
void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y);
void SetTextJustify(uint16_t horiz, uint16_t vert);
void GetTextStyle(TextStyleInfo& info);
void DrawTextAt(int16_t x, int16_t y, std::string_view text);
void DrawText(std::string_view text);
uint16_t TextWidth(std::string_view text);
uint16_t TextHeight(std::string_view text);

// ---- Console and keyboard ----------------------------------------------------------------
void ClearTextScreen();
void WriteText(std::string_view text);
void WriteLine(std::string_view text = {});
void ReadLine(std::string& text);
bool KeyPressed();
uint8_t ReadKey();
void Delay(uint16_t ms);

// ---- Program end, heap, random generator, interrupts ---------------------------------------
[[noreturn]] void TerminateProgram(uint16_t code);
// A failure ends the program with a runtime error at the caller's file and line.
void* AllocateBlock(uint16_t size, const char* file = __builtin_FILE(), int line = __builtin_LINE());
void FreeBlock(void* block, uint16_t size, const char* file = __builtin_FILE(), int line = __builtin_LINE());
uint16_t Random(uint16_t n);
void Randomize();
void CallInterrupt(uint8_t number, InterruptRegisters& regs);

// Segment and offset of a buffer in conventional memory (a StackBuffer or a heap block).
// A pointer outside conventional memory is runtime error 204.
uint16_t Seg(const void* p, const char* file = __builtin_FILE(), int line = __builtin_LINE());
uint16_t Ofs(const void* p, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// A local buffer of the program that lives on the emulated program stack in conventional
// memory, so that the BIOS can reach it by segment and offset. Last in, first out.
template <uint16_t N>
class StackBuffer {
 public:
  StackBuffer();
  ~StackBuffer();
  StackBuffer(const StackBuffer&) = delete;
  StackBuffer& operator=(const StackBuffer&) = delete;
  uint8_t& operator[](size_t i) { return data_[i]; }
  const uint8_t& operator[](size_t i) const { return data_[i]; }
  uint8_t* data() { return data_; }
  static constexpr uint16_t size() { return N; }

 private:
  uint8_t* data_;
};

uint8_t* PushProgramStack(uint16_t size);
void PopProgramStack(uint16_t size);
template <uint16_t N>
StackBuffer<N>::StackBuffer() : data_(PushProgramStack(N)) {}
template <uint16_t N>
StackBuffer<N>::~StackBuffer() { PopProgramStack(N); }

// ---- Program-wide runtime variables --------------------------------------------------------
// RandomSeed: the generator's whole 32-bit state.
struct RandomSeedVariable {
  RandomSeedVariable& operator=(uint32_t seed);
  operator uint32_t() const;
};
extern RandomSeedVariable RandomSeed;

// ExitHandler: the head of the exit-handler chain (may be empty).
struct ExitHandlerVariable {
  ExitHandlerVariable& operator=(ExitProc handler);
  operator ExitProc() const;
};
extern ExitHandlerVariable ExitHandler;

// DirectScreenWrites: console output straight into text video memory (on at start) or
// through the video BIOS (off).
struct DirectScreenWritesVariable {
  DirectScreenWritesVariable& operator=(bool on);
  operator bool() const;
};
extern DirectScreenWritesVariable DirectScreenWrites;

}  // namespace qdv
