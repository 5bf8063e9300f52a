// Forwarding of the program-facing operations to the bound library and machine. Each
// operation reports itself to the observer (when one is set) and charges the pacer for
// the call and the pixels it wrote.
#include "platform/platform.h"

#include <initializer_list>
#include <optional>

#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv {
namespace {

struct Binding {
  Machine* machine = nullptr;
  Graphics* graphics = nullptr;
  CallObserver* observer = nullptr;
};
Binding bound;

Machine& M() { return *bound.machine; }
Graphics& G() { return *bound.graphics; }

// One traced, paced call: reports Before on construction, After (with the result, if
// any) and the pacer's charge on destruction.
class Op {
 public:
  Op(std::string_view name, std::initializer_list<int32_t> args, std::string_view text = {})
      : pixels_before_(G().PixelsWritten()) {
    if (bound.observer) {
      call_.emplace(TraceCall{name, std::vector<int32_t>(args), std::string(text), std::nullopt});
      bound.observer->Before(*call_);
    }
  }
  Op(const Op&) = delete;
  Op& operator=(const Op&) = delete;
  ~Op() {
    if (call_ && bound.observer) bound.observer->After(*call_);
    if (bound.machine) M().pacer().Charge(G().PixelsWritten() - pixels_before_);
  }
  template <class T>
  T Return(T value) {
    if (call_) call_->result = static_cast<int32_t>(value);
    return value;
  }
  void AddArg(int32_t v) {
    if (call_) call_->args.push_back(v);
  }
  void SetText(std::string_view text) {
    if (call_) call_->text = std::string(text);
  }

 private:
  uint64_t pixels_before_;
  std::optional<TraceCall> call_;
};

}  // namespace

void BindPlatform(Machine* machine, Graphics* graphics, CallObserver* observer) {
  bound = Binding{machine, graphics, observer};
}
void SetCallObserver(CallObserver* observer) { bound.observer = observer; }
Machine& BoundMachine() { return M(); }
Graphics& BoundGraphics() { return G(); }

// ---- Graphics: start and modes -----------------------------------------------------------
void DetectGraph(int16_t& driver, int16_t& mode) {
  Op op("DetectGraph", {});
  G().DetectGraph(driver, mode);
  op.AddArg(driver);
  op.AddArg(mode);
}
int16_t RegisterUserDriver(std::string_view name, DetectProc detect) {
  Op op("RegisterUserDriver", {}, name);
  return op.Return(G().RegisterUserDriver(name, detect));
}
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path) {
  Op op("InitGraph", {driver, mode}, path);
  G().InitGraph(driver, mode, path);
  op.AddArg(driver);
  op.AddArg(mode);
}
int16_t GraphResult() {
  Op op("GraphResult", {});
  return op.Return(G().GraphResult());
}
std::string GraphErrorText(int16_t code) {
  Op op("GraphErrorText", {code});
  std::string text = G().GraphErrorText(code);
  op.SetText(text);
  return text;
}
void CloseGraph() {
  Op op("CloseGraph", {});
  G().CloseGraph();
}
void RestoreCrtMode() {
  Op op("RestoreCrtMode", {});
  G().RestoreCrtMode();
}
void SetGraphMode(int16_t mode) {
  Op op("SetGraphMode", {mode});
  G().SetGraphMode(mode);
}
int16_t GetGraphMode() {
  Op op("GetGraphMode", {});
  return op.Return(G().GetGraphMode());
}
std::string GetDriverName() {
  Op op("GetDriverName", {});
  std::string name = G().GetDriverName();
  op.SetText(name);
  return name;
}
std::string GetModeName(int16_t mode) {
  Op op("GetModeName", {mode});
  std::string name = G().GetModeName(mode);
  op.SetText(name);
  return name;
}
int16_t GetMaxX() {
  Op op("GetMaxX", {});
  return op.Return(G().GetMaxX());
}
int16_t GetMaxY() {
  Op op("GetMaxY", {});
  return op.Return(G().GetMaxY());
}
uint16_t GetMaxColor() {
  Op op("GetMaxColor", {});
  return op.Return(G().GetMaxColor());
}

// ---- Graphics: viewport, position, state ------------------------------------------------
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
  Op op("SetViewPort", {x1, y1, x2, y2, clip});
  G().SetViewPort(x1, y1, x2, y2, clip);
}
void GetViewPort(ViewPortInfo& info) {
  Op op("GetViewPort", {});
  G().GetViewPort(info);
  for (int32_t v : {int32_t{info.x1}, int32_t{info.y1}, int32_t{info.x2}, int32_t{info.y2}, int32_t{info.clip}})
    op.AddArg(v);
}
void ClearScreen() {
  Op op("ClearScreen", {});
  G().ClearScreen();
}
void MoveTo(int16_t x, int16_t y) {
  Op op("MoveTo", {x, y});
  G().MoveTo(x, y);
}
void MoveRel(int16_t dx, int16_t dy) {
  Op op("MoveRel", {dx, dy});
  G().MoveRel(dx, dy);
}
int16_t GetX() {
  Op op("GetX", {});
  return op.Return(G().GetX());
}
int16_t GetY() {
  Op op("GetY", {});
  return op.Return(G().GetY());
}
void SetColor(uint16_t color) {
  Op op("SetColor", {color});
  G().SetColor(color);
}
uint16_t GetColor() {
  Op op("GetColor", {});
  return op.Return(G().GetColor());
}
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {
  Op op("SetLineStyle", {style, pattern, thickness});
  G().SetLineStyle(style, pattern, thickness);
}
void GetLineStyle(LineStyleInfo& info) {
  Op op("GetLineStyle", {});
  G().GetLineStyle(info);
  op.AddArg(info.style);
  op.AddArg(info.pattern);
  op.AddArg(info.thickness);
}
void SetFillStyle(uint16_t pattern, uint16_t color) {
  Op op("SetFillStyle", {pattern, color});
  G().SetFillStyle(pattern, color);
}
void SetFillPattern(const FillPatternType& pattern, uint16_t color) {
  Op op("SetFillPattern", {pattern[0], pattern[1], pattern[2], pattern[3], pattern[4], pattern[5], pattern[6],
                           pattern[7], color});
  G().SetFillPattern(pattern, color);
}
void GetFillStyle(FillStyleInfo& info) {
  Op op("GetFillStyle", {});
  G().GetFillStyle(info);
  op.AddArg(info.pattern);
  op.AddArg(info.color);
}
void SetWriteMode(int16_t mode) {
  Op op("SetWriteMode", {mode});
  G().SetWriteMode(mode);
}
void GetPalette(PaletteInfo& palette) {
  Op op("GetPalette", {});
  G().GetPalette(palette);
  op.AddArg(palette.size);
}
void SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue) {
  Op op("SetRGBPalette", {index, red, green, blue});
  G().SetRGBPalette(index, red, green, blue);
}
void SetAspectRatio(uint16_t xasp, uint16_t yasp) {
  Op op("SetAspectRatio", {xasp, yasp});
  G().SetAspectRatio(xasp, yasp);
}
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  Op op("GetAspectRatio", {});
  G().GetAspectRatio(xasp, yasp);
  op.AddArg(xasp);
  op.AddArg(yasp);
}

// ---- Graphics: drawing -------------------------------------------------------------------
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Op op("Line", {x1, y1, x2, y2});
  G().Line(x1, y1, x2, y2);
}
void LineTo(int16_t x, int16_t y) {
  Op op("LineTo", {x, y});
  G().LineTo(x, y);
}
void LineRel(int16_t dx, int16_t dy) {
  Op op("LineRel", {dx, dy});
  G().LineRel(dx, dy);
}
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Op op("Rectangle", {x1, y1, x2, y2});
  G().Rectangle(x1, y1, x2, y2);
}
void Circle(int16_t x, int16_t y, uint16_t radius) {
  Op op("Circle", {x, y, radius});
  G().Circle(x, y, radius);
}
void Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {
  Op op("Arc", {x, y, start, end, radius});
  G().Arc(x, y, start, end, radius);
}
void Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  Op op("Ellipse", {x, y, start, end, rx, ry});
  G().Ellipse(x, y, start, end, rx, ry);
}
void GetArcCoords(ArcCoordsInfo& info) {
  Op op("GetArcCoords", {});
  G().GetArcCoords(info);
  for (int16_t v : {info.x, info.y, info.xstart, info.ystart, info.xend, info.yend}) op.AddArg(v);
}
void PutPixel(int16_t x, int16_t y, uint16_t color) {
  Op op("PutPixel", {x, y, color});
  G().PutPixel(x, y, color);
}
uint16_t GetPixel(int16_t x, int16_t y) {
  Op op("GetPixel", {x, y});
  return op.Return(G().GetPixel(x, y));
}
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Op op("Bar", {x1, y1, x2, y2});
  G().Bar(x1, y1, x2, y2);
}
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top) {
  Op op("Bar3D", {x1, y1, x2, y2, depth, top});
  G().Bar3D(x1, y1, x2, y2, depth, top);
}
void FillPoly(uint16_t count, const PointType* points) {
  Op op("FillPoly", {count});
  for (uint16_t i = 0; points && i < count; ++i) {
    op.AddArg(points[i].x);
    op.AddArg(points[i].y);
  }
  G().FillPoly(count, points);
}
void FloodFill(int16_t x, int16_t y, uint16_t border) {
  Op op("FloodFill", {x, y, border});
  G().FloodFill(x, y, border);
}
void FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry) {
  Op op("FillEllipse", {x, y, rx, ry});
  G().FillEllipse(x, y, rx, ry);
}
void Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  Op op("Sector", {x, y, start, end, rx, ry});
  G().Sector(x, y, start, end, rx, ry);
}
void PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {
  Op op("PieSlice", {x, y, start, end, radius});
  G().PieSlice(x, y, start, end, radius);
}
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Op op("ImageSize", {x1, y1, x2, y2});
  return op.Return(G().ImageSize(x1, y1, x2, y2));
}
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer) {
  Op op("GetImage", {x1, y1, x2, y2});
  G().GetImage(x1, y1, x2, y2, buffer);
}
void PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode) {
  Op op("PutImage", {x, y, mode});
  G().PutImage(x, y, buffer, mode);
}

// ---- Graphics: text ----------------------------------------------------------------------
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  Op op("SetTextStyle", {font, direction, size});
  G().SetTextStyle(font, direction, size);
}
void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y) {
  Op op("SetUserCharSize", {mult_x, div_x, mult_y, div_y});
  G().SetUserCharSize(mult_x, div_x, mult_y, div_y);
}
void SetTextJustify(uint16_t horiz, uint16_t vert) {
  Op op("SetTextJustify", {horiz, vert});
  G().SetTextJustify(horiz, vert);
}
void GetTextStyle(TextStyleInfo& info) {
  Op op("GetTextStyle", {});
  G().GetTextStyle(info);
  for (uint16_t v : {info.font, info.direction, info.charsize, info.horiz, info.vert}) op.AddArg(v);
}
void DrawTextAt(int16_t x, int16_t y, std::string_view text) {
  Op op("DrawTextAt", {x, y}, text);
  G().DrawTextAt(x, y, text);
}
void DrawText(std::string_view text) {
  Op op("DrawText", {}, text);
  G().DrawText(text);
}
uint16_t TextWidth(std::string_view text) {
  Op op("TextWidth", {}, text);
  return op.Return(G().TextWidth(text));
}
uint16_t TextHeight(std::string_view text) {
  Op op("TextHeight", {}, text);
  return op.Return(G().TextHeight(text));
}

// ---- Console and keyboard ----------------------------------------------------------------
void ClearTextScreen() {
  Op op("ClearTextScreen", {});
  M().console().ClearTextScreen();
}
void WriteText(std::string_view text) {
  Op op("WriteText", {}, text);
  M().console().WriteText(text);
}
void WriteLine(std::string_view text) {
  Op op("WriteLine", {}, text);
  M().console().WriteLine(text);
}
void ReadLine(std::string& text) {
  Op op("ReadLine", {});
  M().pacer().BeforeWait();
  M().console().ReadLine(text);
  op.SetText(text);
}
bool KeyPressed() {
  Op op("KeyPressed", {});
  M().pacer().IdlePoll(M().keyboard());  // an idle poll waits briefly for a key
  return op.Return(M().console().KeyPressed());
}
uint8_t ReadKey() {
  Op op("ReadKey", {});
  M().pacer().BeforeWait();
  return op.Return(M().console().ReadKey());
}
void Delay(uint16_t ms) {
  Op op("Delay", {ms});
  if (ms) M().pacer().BeforeWait();
  M().clock().Delay(ms);
}

// ---- Program end, heap, random generator, interrupts ---------------------------------------
void TerminateProgram(uint16_t code) {
  if (bound.observer) {
    TraceCall call{"TerminateProgram", {code}, {}, std::nullopt};
    bound.observer->Before(call);
    bound.observer->After(call);
  }
  M().runtime().Terminate(code);
}
void* AllocateBlock(uint16_t size, const char* file, int line) {
  Op op("AllocateBlock", {size});
  void* block = M().heap().Allocate(size);
  if (!block) M().runtime().Error(203, {file, line});
  return block;
}
void FreeBlock(void* block, uint16_t size, const char* file, int line) {
  Op op("FreeBlock", {size});
  if (!M().heap().Free(block, size)) M().runtime().Error(204, {file, line});
}
uint16_t Random(uint16_t n) {
  Op op("Random", {n});
  return op.Return(M().runtime().Random(n));
}
void Randomize() {
  Op op("Randomize", {});
  M().runtime().Randomize();
}
void CallInterrupt(uint8_t number, InterruptRegisters& regs) {
  Op op("CallInterrupt", {number, regs.AX, regs.BX, regs.CX, regs.DX, regs.ES});
  M().CallInterrupt(number, regs);
}

uint16_t Seg(const void* p, const char* file, int line) {
  if (!M().memory().Contains(p)) M().runtime().Error(204, {file, line});
  return static_cast<uint16_t>(M().memory().LinearOf(p) >> 4);
}
uint16_t Ofs(const void* p, const char* file, int line) {
  if (!M().memory().Contains(p)) M().runtime().Error(204, {file, line});
  return static_cast<uint16_t>(M().memory().LinearOf(p) & 0xF);
}

uint8_t* PushProgramStack(uint16_t size) {
  uint8_t* p = M().memory().PushStack(size);
  if (!p) M().runtime().Error(202, {__FILE__, __LINE__});
  return p;
}
void PopProgramStack(uint16_t size) { M().memory().PopStack(size); }

// ---- Program-wide runtime variables --------------------------------------------------------
RandomSeedVariable RandomSeed;
ExitHandlerVariable ExitHandler;
DirectScreenWritesVariable DirectScreenWrites;

RandomSeedVariable& RandomSeedVariable::operator=(uint32_t seed) {
  M().runtime().seed = seed;
  return *this;
}
RandomSeedVariable::operator uint32_t() const { return M().runtime().seed; }

ExitHandlerVariable& ExitHandlerVariable::operator=(ExitProc handler) {
  M().runtime().exit_handler = handler;
  return *this;
}
ExitHandlerVariable::operator ExitProc() const { return M().runtime().exit_handler; }

DirectScreenWritesVariable& DirectScreenWritesVariable::operator=(bool on) {
  M().console().direct_screen_writes = on;
  return *this;
}
DirectScreenWritesVariable::operator bool() const { return M().console().direct_screen_writes; }

}  // namespace qdv
