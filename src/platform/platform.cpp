// Forwarding of the program-facing operations to the bound library and machine. Each
// operation is one traced call (Forward for a library method, an Op for the others): it
// reports itself to the observer (when one is set) and charges the pacer for the call, of
// its kind, with the work the library and the video hardware did for it. Every call's name
// is a row of the operations table (operations.h), checked as this file compiles.
#include "platform/platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "platform/operations.h"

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

// What a call's trace shows of one argument: a number or flag in order, the bytes of a
// fill pattern in order, each point as x then y, and a text as the call's text. Buffers
// and procedures are not shown.
template <class A>
void Show(TraceCall& call, const A& arg) {
  if constexpr (std::is_integral_v<A>) {
    call.args.push_back(static_cast<int32_t>(arg));
  } else if constexpr (std::is_same_v<A, FillPatternType>) {
    for (uint8_t byte : arg) call.args.push_back(byte);
  } else if constexpr (std::is_same_v<A, std::span<const PointType>>) {
    for (const PointType& p : arg) {
      call.args.push_back(p.x);
      call.args.push_back(p.y);
    }
  } else if constexpr (std::is_convertible_v<const A&, std::string_view>) {
    call.text = std::string(std::string_view(arg));
  }
}

// Everything the library and the video hardware have done so far.
CallWork WorkSoFar() { return G().Work() + M().video().Work(); }

// The traced calls running on this thread, innermost last (a call can run others, as an
// exit handler does), kept from call to call: a call allocates nothing once a call with as
// many arguments has run.
thread_local std::vector<std::unique_ptr<TraceCall>> running_calls;
thread_local size_t running_depth = 0;

// This thread's next traced call, emptied and named; given back when it ends, also when
// its report throws.
class RunningCall {
 public:
  explicit RunningCall(bool traced) {
    if (!traced) return;
    if (running_depth == running_calls.size()) running_calls.push_back(std::make_unique<TraceCall>());
    call_ = running_calls[running_depth++].get();
    call_->args.clear();
    call_->text.clear();
    call_->result.reset();
  }
  RunningCall(const RunningCall&) = delete;
  RunningCall& operator=(const RunningCall&) = delete;
  ~RunningCall() {
    if (call_) --running_depth;
  }
  TraceCall* get() const { return call_; }

 private:
  TraceCall* call_ = nullptr;
};

// One traced, paced call: Op(name, args...).Run(body), or a named Op for calls that show
// values given back through their arguments. It reports Before (with the arguments shown)
// on construction, After (with the result, if any) and the pacer's charge on destruction,
// so a call that ends the program is still reported and charged. A key poll or a wait
// says so with Op(ChargeKind, name, args...).
class Op {
 public:
  template <class... A>
  explicit Op(OperationName name, const A&... args) : Op(ChargeKind::kWork, name, args...) {}
  template <class... A>
  Op(ChargeKind kind, OperationName name, const A&... args)
      : kind_(kind),
        paced_(bound.machine && M().pacer().Enabled()),
        work_before_(paced_ ? WorkSoFar() : CallWork{}),
        running_(bound.observer != nullptr),
        call_(running_.get()) {
    if (call_) {
      call_->name = name.name;
      (Show(*call_, args), ...);
      bound.observer->Before(*call_);
    }
  }
  Op(const Op&) = delete;
  Op& operator=(const Op&) = delete;
  ~Op() {
    if (call_ && bound.observer) bound.observer->After(*call_);
    if (paced_) M().pacer().Charge(kind_, WorkSoFar() - work_before_);
  }

  // Runs the call's body; a number it returns is the call's result, a text its text.
  template <class Body>
  auto Run(Body&& body) {
    using R = std::invoke_result_t<Body>;
    if constexpr (std::is_void_v<R>) {
      body();
    } else {
      R value = body();
      if constexpr (std::is_integral_v<R>) {
        if (call_) call_->result = static_cast<int32_t>(value);
      } else if constexpr (std::is_same_v<R, std::string>) {
        if (call_) call_->text = value;
      }
      return value;
    }
  }
  // Values the call gives back through its arguments, shown after those it was given.
  template <class... A>
  void ShowAfter(const A&... args) {
    if (call_) (Show(*call_, args), ...);
  }

 private:
  ChargeKind kind_;
  bool paced_;  // an unpaced run keeps no account of the work
  CallWork work_before_;
  RunningCall running_;
  TraceCall* call_;
};

// One traced call of the library's `method` with `args`, shown as they are passed.
template <class Method, class... A>
auto Forward(OperationName name, Method method, const A&... args) {
  return Op(name, args...).Run([&] { return std::invoke(method, G(), args...); });
}

}  // namespace

void BindPlatform(Machine* machine, Graphics* graphics, CallObserver* observer) {
  bound = Binding{machine, graphics, observer};
}
void SetCallObserver(CallObserver* observer) { bound.observer = observer; }
Machine& BoundMachine() { return M(); }
Graphics& BoundGraphics() { return G(); }

// ---- Graphics: start and modes -----------------------------------------------------------
void DetectGraph(int16_t& driver, int16_t& mode) {
  Op op("DetectGraph");
  G().DetectGraph(driver, mode);
  op.ShowAfter(driver, mode);
}
int16_t RegisterUserDriver(std::string_view name, DetectProc detect) {
  return Forward("RegisterUserDriver", &Graphics::RegisterUserDriver, name, detect);
}
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path) {
  Op op("InitGraph", driver, mode, path);
  G().InitGraph(driver, mode, path);
  op.ShowAfter(driver, mode);
}
int16_t GraphResult() { return Forward("GraphResult", &Graphics::GraphResult); }
std::string GraphErrorText(int16_t code) { return Forward("GraphErrorText", &Graphics::GraphErrorText, code); }
void CloseGraph() { Forward("CloseGraph", &Graphics::CloseGraph); }
void RestoreCrtMode() { Forward("RestoreCrtMode", &Graphics::RestoreCrtMode); }
void SetGraphMode(int16_t mode) { Forward("SetGraphMode", &Graphics::SetGraphMode, mode); }
int16_t GetGraphMode() { return Forward("GetGraphMode", &Graphics::GetGraphMode); }
std::string GetDriverName() { return Forward("GetDriverName", &Graphics::GetDriverName); }
std::string GetModeName(int16_t mode) { return Forward("GetModeName", &Graphics::GetModeName, mode); }
int16_t GetMaxX() { return Forward("GetMaxX", &Graphics::GetMaxX); }
int16_t GetMaxY() { return Forward("GetMaxY", &Graphics::GetMaxY); }
uint16_t GetMaxColor() { return Forward("GetMaxColor", &Graphics::GetMaxColor); }

// ---- Graphics: viewport, position, state ------------------------------------------------
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
  Forward("SetViewPort", &Graphics::SetViewPort, x1, y1, x2, y2, clip);
}
void GetViewPort(ViewPortInfo& info) {
  Op op("GetViewPort");
  G().GetViewPort(info);
  op.ShowAfter(info.x1, info.y1, info.x2, info.y2, info.clip);
}
void ClearScreen() { Forward("ClearScreen", &Graphics::ClearScreen); }
void MoveTo(int16_t x, int16_t y) { Forward("MoveTo", &Graphics::MoveTo, x, y); }
void MoveRel(int16_t dx, int16_t dy) { Forward("MoveRel", &Graphics::MoveRel, dx, dy); }
int16_t GetX() { return Forward("GetX", &Graphics::GetX); }
int16_t GetY() { return Forward("GetY", &Graphics::GetY); }
void SetColor(uint16_t color) { Forward("SetColor", &Graphics::SetColor, color); }
uint16_t GetColor() { return Forward("GetColor", &Graphics::GetColor); }
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness) {
  Forward("SetLineStyle", &Graphics::SetLineStyle, style, pattern, thickness);
}
void GetLineStyle(LineStyleInfo& info) {
  Op op("GetLineStyle");
  G().GetLineStyle(info);
  op.ShowAfter(info.style, info.pattern, info.thickness);
}
void SetFillStyle(uint16_t pattern, uint16_t color) {
  Forward("SetFillStyle", &Graphics::SetFillStyle, pattern, color);
}
void SetFillPattern(const FillPatternType& pattern, uint16_t color) {
  Forward("SetFillPattern", &Graphics::SetFillPattern, pattern, color);
}
void GetFillStyle(FillStyleInfo& info) {
  Op op("GetFillStyle");
  G().GetFillStyle(info);
  op.ShowAfter(info.pattern, info.color);
}
void SetWriteMode(int16_t mode) { Forward("SetWriteMode", &Graphics::SetWriteMode, mode); }
void GetPalette(PaletteInfo& palette) {
  Op op("GetPalette");
  G().GetPalette(palette);
  op.ShowAfter(palette.size);
}
void SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue) {
  Forward("SetRGBPalette", &Graphics::SetRGBPalette, index, red, green, blue);
}
void SetAspectRatio(uint16_t xasp, uint16_t yasp) { Forward("SetAspectRatio", &Graphics::SetAspectRatio, xasp, yasp); }
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  Op op("GetAspectRatio");
  G().GetAspectRatio(xasp, yasp);
  op.ShowAfter(xasp, yasp);
}

// ---- Graphics: drawing -------------------------------------------------------------------
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { Forward("Line", &Graphics::Line, x1, y1, x2, y2); }
void LineTo(int16_t x, int16_t y) { Forward("LineTo", &Graphics::LineTo, x, y); }
void LineRel(int16_t dx, int16_t dy) { Forward("LineRel", &Graphics::LineRel, dx, dy); }
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Forward("Rectangle", &Graphics::Rectangle, x1, y1, x2, y2);
}
void Circle(int16_t x, int16_t y, uint16_t radius) { Forward("Circle", &Graphics::Circle, x, y, radius); }
void Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {
  Forward("Arc", &Graphics::Arc, x, y, start, end, radius);
}
void Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  Forward("Ellipse", &Graphics::Ellipse, x, y, start, end, rx, ry);
}
void GetArcCoords(ArcCoordsInfo& info) {
  Op op("GetArcCoords");
  G().GetArcCoords(info);
  op.ShowAfter(info.x, info.y, info.xstart, info.ystart, info.xend, info.yend);
}
void PutPixel(int16_t x, int16_t y, uint16_t color) { Forward("PutPixel", &Graphics::PutPixel, x, y, color); }
uint16_t GetPixel(int16_t x, int16_t y) { return Forward("GetPixel", &Graphics::GetPixel, x, y); }
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { Forward("Bar", &Graphics::Bar, x1, y1, x2, y2); }
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top) {
  Forward("Bar3D", &Graphics::Bar3D, x1, y1, x2, y2, depth, top);
}
void FillPoly(uint16_t count, const PointType* points) {
  Op op("FillPoly", count);
  op.ShowAfter(std::span<const PointType>(points, points ? count : 0));  // NOTE: Before shows only the count
  G().FillPoly(count, points);
}
void FloodFill(int16_t x, int16_t y, uint16_t border) { Forward("FloodFill", &Graphics::FloodFill, x, y, border); }
void FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry) {
  Forward("FillEllipse", &Graphics::FillEllipse, x, y, rx, ry);
}
void Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry) {
  Forward("Sector", &Graphics::Sector, x, y, start, end, rx, ry);
}
void PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius) {
  Forward("PieSlice", &Graphics::PieSlice, x, y, start, end, radius);
}
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  return Forward("ImageSize", &Graphics::ImageSize, x1, y1, x2, y2);
}
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer) {
  Forward("GetImage", &Graphics::GetImage, x1, y1, x2, y2, buffer);
}
void PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode) {
  Forward("PutImage", &Graphics::PutImage, x, y, buffer, mode);
}

// ---- Graphics: text ----------------------------------------------------------------------
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size) {
  Forward("SetTextStyle", &Graphics::SetTextStyle, font, direction, size);
}
void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y) {
  Forward("SetUserCharSize", &Graphics::SetUserCharSize, mult_x, div_x, mult_y, div_y);
}
void SetTextJustify(uint16_t horiz, uint16_t vert) {
  Forward("SetTextJustify", &Graphics::SetTextJustify, horiz, vert);
}
void GetTextStyle(TextStyleInfo& info) {
  Op op("GetTextStyle");
  G().GetTextStyle(info);
  op.ShowAfter(info.font, info.direction, info.charsize, info.horiz, info.vert);
}
void DrawTextAt(int16_t x, int16_t y, std::string_view text) {
  Forward("DrawTextAt", &Graphics::DrawTextAt, x, y, text);
}
void DrawText(std::string_view text) { Forward("DrawText", &Graphics::DrawText, text); }
uint16_t TextWidth(std::string_view text) { return Forward("TextWidth", &Graphics::TextWidth, text); }
uint16_t TextHeight(std::string_view text) { return Forward("TextHeight", &Graphics::TextHeight, text); }

// ---- Console and keyboard ----------------------------------------------------------------
void ClearTextScreen() {
  Op("ClearTextScreen").Run([] { M().console().ClearTextScreen(); });
}
void WriteText(std::string_view text) {
  Op("WriteText", text).Run([&] { M().console().WriteText(text); });
}
void WriteLine(std::string_view text) {
  Op("WriteLine", text).Run([&] { M().console().WriteLine(text); });
}
void ReadLine(std::string& text) {
  Op op(ChargeKind::kWait, "ReadLine");
  M().pacer().BeforeWait();
  M().console().ReadLine(text);
  op.ShowAfter(text);
}
bool KeyPressed() {
  return Op(ChargeKind::kPoll, "KeyPressed").Run([] {
    M().pacer().IdlePoll(M().keyboard());  // an idle poll waits briefly for a key
    return M().console().KeyPressed();
  });
}
uint8_t ReadKey() {
  return Op(ChargeKind::kWait, "ReadKey").Run([] {
    M().pacer().BeforeWait();
    return M().console().ReadKey();
  });
}
void Delay(uint16_t ms) {
  Op(ChargeKind::kWait, "Delay", ms).Run([&] {
    if (ms) M().pacer().BeforeWait();
    M().clock().Delay(ms);
  });
}

// ---- Program end, heap, random generator, interrupts ---------------------------------------
void TerminateProgram(uint16_t code) {
  if (bound.observer) {
    TraceCall call{OperationName("TerminateProgram").name, {code}, {}, std::nullopt};
    bound.observer->Before(call);
    bound.observer->After(call);
  }
  M().runtime().Terminate(code);
}
void* AllocateBlock(uint16_t size, const char* file, int line) {
  return Op("AllocateBlock", size).Run([&] {
    void* block = M().heap().Allocate(size);
    if (!block) M().runtime().Error(203, {file, line});
    return block;
  });
}
void FreeBlock(void* block, uint16_t size, const char* file, int line) {
  Op("FreeBlock", size).Run([&] {
    if (!M().heap().Free(block, size)) M().runtime().Error(204, {file, line});
  });
}
uint16_t Random(uint16_t n) {
  return Op("Random", n).Run([&] { return M().runtime().Random(n); });
}
void Randomize() {
  Op("Randomize").Run([] { M().runtime().Randomize(); });
}
void CallInterrupt(uint8_t number, InterruptRegisters& regs) {
  Op("CallInterrupt", number, regs.AX, regs.BX, regs.CX, regs.DX, regs.ES).Run([&] {
    M().CallInterrupt(number, regs);
  });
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
