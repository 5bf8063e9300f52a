// The C interface (<qdv/qdv_c.h>): each procedure calls the C++ procedure of the same name,
// so both languages make the same traced calls. Records are copied field by field; a NULL
// record pointer gets nothing back and a NULL text is the empty text.
#include <qdv/graph.h>
#include <qdv/system.h>
// After the C++ headers: its macros (AllocateBlock, ...) would rewrite their declarations.
#include <qdv/qdv_c.h>

#include <cstring>
#include <string>

namespace {

// Lets C programs use the library by turning C arguments into what the C++ procedures take and
// turning the results back. Inputs are converted first, the C++ procedure is called even when an
// output pointer is NULL, and results are stored only where the caller gave room. Most procedures
// simply forward; the others deal with texts, records and in-out numbers. Returned texts sit in a
// static string of each procedure, while the runtime variables stay in the C++ library and are
// reached through getters and setters.
std::string_view TextOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// A text given back, kept until the same procedure gives the next one.
const char* Keep(std::string& kept, std::string text) {
  // Replacing the string can free or overwrite the old characters, so a pointer from an earlier
  // call of the same procedure must not be used afterwards. A caller that needs two mode names at
  // once has to copy the first.
  kept = std::move(text);
  return kept.c_str();
}

// CallInterrupt copies these records by field, so a register added to one side only should stop
// the compile here.
static_assert(sizeof(::InterruptRegisters) == sizeof(qdv::InterruptRegisters));
// FillPoly reads the C points in place as C++ points, so size and alignment must agree. The fields
// must also stay in the same order, which these checks do not cover.
static_assert(sizeof(::PointType) == sizeof(qdv::PointType) && alignof(::PointType) == alignof(qdv::PointType));

}  // namespace

extern "C" {

// ---- Graphics: start and modes -------------------------------------------------------------
void DetectGraph(int16_t* driver, int16_t* mode) {
  // The C++ procedure works on references, so locals take its results and either pointer may be
  // NULL.
  int16_t d = 0, m = 0;
  qdv::DetectGraph(d, m);
  if (driver) *driver = d;
  if (mode) *mode = m;
}
int16_t RegisterUserDriver(const char* name, DetectProc detect) {
  return qdv::RegisterUserDriver(TextOf(name), detect);
}
void InitGraph(int16_t* driver, int16_t* mode, const char* path) {
  // Both numbers go in as well as out. A NULL driver asks for detection and a NULL mode starts as
  // 0; what the library leaves in them is written back after the call.
  int16_t d = driver ? *driver : int16_t{qdv::kDetect}, m = mode ? *mode : int16_t{0};
  qdv::InitGraph(d, m, TextOf(path));
  if (driver) *driver = d;
  if (mode) *mode = m;
}
// Reading the result also sets it back to grOk, so a caller that needs the code twice has to keep
// it.
int16_t GraphResult(void) { return qdv::GraphResult(); }
const char* GraphErrorText(int16_t code) {
  static std::string kept;
  return Keep(kept, qdv::GraphErrorText(code));
}
void CloseGraph(void) { qdv::CloseGraph(); }
void RestoreCrtMode(void) { qdv::RestoreCrtMode(); }
void SetGraphMode(int16_t mode) { qdv::SetGraphMode(mode); }
int16_t GetGraphMode(void) { return qdv::GetGraphMode(); }
const char* GetDriverName(void) {
  // Its own string, apart from the one in GetModeName, so a driver name and a mode name can be
  // held at the same time.
  static std::string kept;
  return Keep(kept, qdv::GetDriverName());
}
const char* GetModeName(int16_t mode) {
  static std::string kept;
  return Keep(kept, qdv::GetModeName(mode));
}
int16_t GetMaxX(void) { return qdv::GetMaxX(); }
int16_t GetMaxY(void) { return qdv::GetMaxY(); }
uint16_t GetMaxColor(void) { return qdv::GetMaxColor(); }

// ---- Graphics: viewport, position, state ---------------------------------------------------
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) { qdv::SetViewPort(x1, y1, x2, y2, clip); }
void GetViewPort(ViewPortInfo* info) {
  qdv::ViewPortInfo v;
  qdv::GetViewPort(v);
  // The unqualified name is the C record. It is filled by position, so the values must follow the
  // order in which the C header declares its fields; the same holds for the other record getters.
  if (info) *info = ViewPortInfo{v.x1, v.y1, v.x2, v.y2, v.clip};
}
void ClearScreen(void) { qdv::ClearScreen(); }
void MoveTo(int16_t x, int16_t y) { qdv::MoveTo(x, y); }
void MoveRel(int16_t dx, int16_t dy) { qdv::MoveRel(dx, dy); }
int16_t GetX(void) { return qdv::GetX(); }
int16_t GetY(void) { return qdv::GetY(); }
void SetColor(uint16_t color) { qdv::SetColor(color); }
uint16_t GetColor(void) { return qdv::GetColor(); }
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {
  qdv::SetLineStyle(style, pattern, thickness);
}
void GetLineStyle(LineStyleInfo* info) {
  qdv::LineStyleInfo v;
  qdv::GetLineStyle(v);
  if (info) *info = LineStyleInfo{v.style, v.pattern, v.thickness};
}
void SetFillStyle(uint16_t pattern, uint16_t color) { qdv::SetFillStyle(pattern, color); }
void SetFillPattern(const uint8_t pattern[8], uint16_t color) {
  // Starts as eight zero rows, which is what a NULL pattern passes on. The [8] in the parameter is
  // only a pointer to the compiler, so the caller must really supply all the rows.
  qdv::FillPatternType rows{};
  if (pattern) std::memcpy(rows.data(), pattern, rows.size());
  qdv::SetFillPattern(rows, color);
}
void GetFillStyle(FillStyleInfo* info) {
  qdv::FillStyleInfo v;
  qdv::GetFillStyle(v);
  if (info) *info = FillStyleInfo{v.pattern, v.color};
}
void SetWriteMode(int16_t mode) { qdv::SetWriteMode(mode); }
void GetPalette(PaletteInfo* palette) {
  qdv::PaletteInfo v;
  qdv::GetPalette(v);
  if (!palette) return;
  palette->size = v.size;
  // The length is that of the C array, so the C++ array must hold at least as many bytes. The
  // whole array is copied, whatever size says.
  std::memcpy(palette->colors, v.colors.data(), sizeof palette->colors);
}
void SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue) {
  qdv::SetRGBPalette(index, red, green, blue);
}
void SetAspectRatio(uint16_t xasp, uint16_t yasp) { qdv::SetAspectRatio(xasp, yasp); }
void GetAspectRatio(uint16_t* xasp, uint16_t* yasp) {
  uint16_t x = 0, y = 0;
  qdv::GetAspectRatio(x, y);
  if (xasp) *xasp = x;
  if (yasp) *yasp = y;
}

// ---- Graphics: drawing ---------------------------------------------------------------------
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { qdv::Line(x1, y1, x2, y2); }
void LineTo(int16_t x, int16_t y) { qdv::LineTo(x, y); }
void LineRel(int16_t dx, int16_t dy) { qdv::LineRel(dx, dy); }
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { qdv::Rectangle(x1, y1, x2, y2); }
void Circle(int16_t x, int16_t y, uint16_t radius) { qdv::Circle(x, y, radius); }
// The two angles, in degrees, come before the radius. All three have the same type, so swapped
// arguments still compile; Ellipse, Sector and PieSlice use this order too.
void Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) { qdv::Arc(x, y, start, end, radius); }
void Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  qdv::Ellipse(x, y, start, end, rx, ry);
}
void GetArcCoords(ArcCoordsInfo* info) {
  qdv::ArcCoordsInfo v;
  qdv::GetArcCoords(v);
  // Centre, start point, end point, in that order, each as x and y.
  if (info) *info = ArcCoordsInfo{v.x, v.y, v.xstart, v.ystart, v.xend, v.yend};
}
void PutPixel(int16_t x, int16_t y, uint16_t color) { qdv::PutPixel(x, y, color); }
uint16_t GetPixel(int16_t x, int16_t y) { return qdv::GetPixel(x, y); }
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { qdv::Bar(x1, y1, x2, y2); }
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top) {
  qdv::Bar3D(x1, y1, x2, y2, depth, top);
}
void FillPoly(uint16_t count, const PointType* points) {
  // The points are not copied: the array must hold count entries for the length of the call, and a
  // NULL pointer is passed on unchanged.
  qdv::FillPoly(count, reinterpret_cast<const qdv::PointType*>(points));  // the same layout
}
void FloodFill(int16_t x, int16_t y, uint16_t border) { qdv::FloodFill(x, y, border); }
void FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry) { qdv::FillEllipse(x, y, rx, ry); }
void Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  qdv::Sector(x, y, start, end, rx, ry);
}
void PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {
  qdv::PieSlice(x, y, start, end, radius);
}
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { return qdv::ImageSize(x1, y1, x2, y2); }
// The buffer is passed on without a size. The caller provides it, with at least the bytes that
// ImageSize gives for the same corners.
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer) { qdv::GetImage(x1, y1, x2, y2, buffer); }
void PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode) { qdv::PutImage(x, y, buffer, mode); }

// ---- Graphics: text ------------------------------------------------------------------------
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size) { qdv::SetTextStyle(font, direction, size); }
void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y) {
  qdv::SetUserCharSize(mult_x, div_x, mult_y, div_y);
}
void SetTextJustify(uint16_t horiz, uint16_t vert) { qdv::SetTextJustify(horiz, vert); }
void GetTextStyle(TextStyleInfo* info) {
  qdv::TextStyleInfo v;
  qdv::GetTextStyle(v);
  if (info) *info = TextStyleInfo{v.font, v.direction, v.charsize, v.horiz, v.vert};
}
void DrawTextAt(int16_t x, int16_t y, const char* text) { qdv::DrawTextAt(x, y, TextOf(text)); }
void DrawText(const char* text) { qdv::DrawText(TextOf(text)); }
// A NULL text is measured as the empty text, as in TextHeight.
uint16_t TextWidth(const char* text) { return qdv::TextWidth(TextOf(text)); }
uint16_t TextHeight(const char* text) { return qdv::TextHeight(TextOf(text)); }

// ---- Console and keyboard ------------------------------------------------------------------
void ClearTextScreen(void) { qdv::ClearTextScreen(); }
void WriteText(const char* text) { qdv::WriteText(TextOf(text)); }
void WriteLine(const char* text) { qdv::WriteLine(TextOf(text)); }
// The line is read before the buffer is looked at, so a NULL buffer or a size of 0 still uses up
// what was typed.
void ReadLine(char* text, size_t size) {
  std::string line;
  qdv::ReadLine(line);
  if (!text || size == 0) return;
  // One byte is kept for the terminator: with size 5, "hello" comes back as "hell" and the rest is
  // lost. The check for size 0 must come first, or size - 1 would wrap round to a huge number.
  const size_t n = std::min(line.size(), size - 1);
  std::memcpy(text, line.data(), n);
  text[n] = '\0';
}
bool KeyPressed(void) { return qdv::KeyPressed(); }
uint8_t ReadKey(void) { return qdv::ReadKey(); }
void Delay(uint16_t ms) { qdv::Delay(ms); }

// ---- Program end, heap, random generator, interrupts ---------------------------------------
void TerminateProgram(uint16_t code) { qdv::TerminateProgram(code); }
// The names in parentheses: the C header's macros of the same names must not expand here.
void* qdv_AllocateBlockAt(uint16_t size, const char* file, int line) { return (qdv::AllocateBlock)(size, file, line); }
void qdv_FreeBlockAt(void* block, uint16_t size, const char* file, int line) {
  (qdv::FreeBlock)(block, size, file, line);
}
uint16_t qdv_SegAt(const void* p, const char* file, int line) { return (qdv::Seg)(p, file, line); }
uint16_t qdv_OfsAt(const void* p, const char* file, int line) { return (qdv::Ofs)(p, file, line); }
uint16_t Random(uint16_t n) { return qdv::Random(n); }
void Randomize(void) { qdv::Randomize(); }
void CallInterrupt(uint8_t number, InterruptRegisters* regs) {
  qdv::InterruptRegisters r;
  // The registers go in and come back by position, ten values each way, so the order here must
  // match both declarations. With NULL the interrupt is still called, but its results are dropped.
  if (regs)
    r = qdv::InterruptRegisters{regs->AX, regs->BX, regs->CX, regs->DX, regs->BP,
                                regs->SI, regs->DI, regs->DS, regs->ES, regs->Flags};
  qdv::CallInterrupt(number, r);
  if (regs) *regs = InterruptRegisters{r.AX, r.BX, r.CX, r.DX, r.BP, r.SI, r.DI, r.DS, r.ES, r.Flags};
}

// ---- Program-wide runtime variables --------------------------------------------------------
uint32_t GetRandomSeed(void) { return qdv::RandomSeed; }
void SetRandomSeed(uint32_t seed) { qdv::RandomSeed = seed; }
ExitProc GetExitHandler(void) { return qdv::ExitHandler; }
// Overwrites the handler set before; a program that wants to call or restore it has to fetch it
// with GetExitHandler first.
void SetExitHandler(ExitProc handler) { qdv::ExitHandler = handler; }
bool GetDirectScreenWrites(void) { return qdv::DirectScreenWrites; }
void SetDirectScreenWrites(bool on) { qdv::DirectScreenWrites = on; }

}  // extern "C"
