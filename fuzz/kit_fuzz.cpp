// A program of the kit, as the kit's entry runs one: the input's first line is its command
// line (words split at spaces, parsed as the entry parses them: every fault must be one
// message line, every run's values in their ranges), the rest is the program itself, a
// routine that calls the C interface with the input's bytes as arguments: any numbers, NULL
// records and texts, texts of the input, images from GetImage and images of the input's
// bytes. Whatever it calls, the program ends (its bytes run out, TerminateProgram, a runtime
// error) without a crash, within a bound on calls, its exit code one of the runtime's.
#include <qdv/qdv_c.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/options.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "platform/trace.h"
#include "runner/session.h"

namespace {

constexpr uint64_t kMaxCalls = 200'000;

class Bounds : public qdv::CallObserver {
 public:
  void Before(const qdv::TraceCall&) override {
    if (++calls_ > kMaxCalls) std::abort();
  }

 private:
  uint64_t calls_ = 0;
};

// Enter at every key wait, so that ReadKey and ReadLine always end.
class EnterKeys : public qdv::KeySource {
 public:
  void OnEmpty(qdv::Keyboard& keyboard, bool) override { keyboard.Push(qdv::KeyWordForChar('\r')); }
};

void CheckCommandLine(std::string_view line) {
  std::vector<std::string> words;
  for (size_t at = 0; at <= line.size();) {
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.emplace_back(line.substr(at, end - at));
    at = end + 1;
  }
  const std::vector<std::string_view> args(words.begin(), words.end());
  const qdv::CommandLine parsed = qdv::ParseCommandLine(args);
  if (parsed.action == qdv::CommandLine::Action::Error) {
    if (parsed.error.empty() || parsed.error.find('\n') != std::string::npos) std::abort();
  } else if (parsed.action == qdv::CommandLine::Action::Run) {
    if (parsed.mode < -1 || parsed.mode > 1) std::abort();
    if (parsed.speed_percent != qdv::Pacer::kUnlimited && (parsed.speed_percent < 1 || parsed.speed_percent > 100000))
      std::abort();
    if ((parsed.trace || parsed.animate) && parsed.gallery_directory.empty()) std::abort();
  }
}

// The program's bytes, taken as its calls' arguments; zeros once they run out.
const uint8_t* program_bytes = nullptr;
size_t program_size = 0, program_at = 0;
uint8_t Byte() { return program_at < program_size ? program_bytes[program_at++] : 0; }
int16_t Word() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }
uint16_t Unsigned() { return static_cast<uint16_t>(Word()); }
// A text of the input's next bytes (length first), or NULL.
std::string text;
const char* Text() {
  const uint8_t length = Byte();
  if (length == 255) return nullptr;
  text.clear();
  for (uint8_t i = 0; i < length && program_at < program_size; ++i) text.push_back(static_cast<char>(Byte() | 1));
  return text.c_str();
}

void Program() {
  int16_t plane256 = RegisterUserDriver("PLANE256", nullptr);
  std::vector<uint8_t> image(65536 + 8);  // more than any image header can claim
  while (program_at < program_size) {
    // clang-format off
    switch (Byte() % 32) {
      case 0: { int16_t d = Byte() & 1 ? plane256 : Word(), m = Word(); InitGraph(&d, &m, Text()); break; }
      case 1: CloseGraph(); break;
      case 2: SetGraphMode(Word()); break;
      case 3: RestoreCrtMode(); break;
      case 4: SetViewPort(Word(), Word(), Word(), Word(), Byte() & 1); break;
      case 5: Line(Word(), Word(), Word(), Word()); break;
      case 6: Circle(Word(), Word(), Unsigned()); break;
      case 7: Ellipse(Word(), Word(), Unsigned(), Unsigned(), Unsigned(), Unsigned()); break;
      case 8: Sector(Word(), Word(), Unsigned(), Unsigned(), Unsigned(), Unsigned()); break;
      case 9: PieSlice(Word(), Word(), Unsigned(), Unsigned(), Unsigned()); break;
      case 10: Bar3D(Word(), Word(), Word(), Word(), Unsigned(), Byte() & 1); break;
      case 11: {
        PointType points[8];
        const uint16_t count = Byte() % 10;
        for (PointType& p : points) p = PointType{Word(), Word()};
        FillPoly(count, count == 9 ? nullptr : points);
        break;
      }
      case 12: FloodFill(Word(), Word(), Unsigned()); break;
      case 13: PutPixel(Word(), Word(), Unsigned()); GetPixel(Word(), Word()); break;
      case 14: SetColor(Unsigned()); SetWriteMode(Word()); break;
      case 15: SetLineStyle(Unsigned(), Unsigned(), Unsigned()); break;
      case 16: SetFillStyle(Unsigned(), Unsigned()); break;
      case 17: {
        uint8_t rows[8];
        for (uint8_t& row : rows) row = Byte();
        SetFillPattern(Byte() & 1 ? rows : nullptr, Unsigned());
        break;
      }
      case 18: SetTextStyle(Unsigned(), Unsigned(), Unsigned()); SetUserCharSize(Unsigned(), Unsigned(), Unsigned(), Unsigned()); break;
      case 19: SetTextJustify(Unsigned(), Unsigned()); DrawTextAt(Word(), Word(), Text()); break;
      case 20: TextWidth(Text()); TextHeight(Text()); DrawText(Text()); break;
      case 21: {  // an image taken and put back, into a buffer of its own size
        const int16_t x1 = Word(), y1 = Word(), x2 = Word(), y2 = Word();
        const uint16_t size = ImageSize(x1, y1, x2, y2);
        if (size > image.size()) break;
        GetImage(x1, y1, x2, y2, image.data());
        PutImage(Word(), Word(), image.data(), Unsigned());
        break;
      }
      case 22:  // an image of the input's bytes
        for (int i = 0; i < 8; ++i) image[i] = Byte();
        PutImage(Word(), Word(), image.data(), Unsigned());
        break;
      case 23: SetRGBPalette(Word(), Word(), Word(), Word()); SetAspectRatio(Unsigned(), Unsigned()); break;
      case 24: MoveTo(Word(), Word()); LineTo(Word(), Word()); LineRel(Word(), Word()); MoveRel(Word(), Word()); break;
      case 25: {
        ViewPortInfo view;
        ArcCoordsInfo arc;
        TextStyleInfo style;
        GetViewPort(Byte() & 1 ? &view : nullptr);
        GetArcCoords(Byte() & 1 ? &arc : nullptr);
        GetTextStyle(Byte() & 1 ? &style : nullptr);
        Arc(Word(), Word(), Unsigned(), Unsigned(), Unsigned());
        break;
      }
      case 26: WriteText(Text()); WriteLine(Text()); break;
      case 27: { char line[16]; ReadLine(Byte() & 1 ? line : nullptr, Byte() % 17); break; }
      case 28: Delay(Unsigned()); Random(Unsigned()); break;
      case 29: {
        InterruptRegisters regs{Unsigned(), Unsigned(), Unsigned(), Unsigned(), 0, 0, 0, 0, Unsigned(), 0};
        CallInterrupt(0x10, Byte() & 1 ? &regs : nullptr);
        break;
      }
      case 30: {  // a block taken and given back, or one given back that was never taken (204)
        const uint16_t size = Unsigned();
        void* block = AllocateBlock(size);
        FreeBlock(Byte() & 1 ? block : image.data(), size);
        break;
      }
      case 31: if (Byte() == 0xEE) TerminateProgram(Unsigned()); break;
    }
    // clang-format on
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = std::min(input.find('\n'), input.size());
  CheckCommandLine(input.substr(0, newline));
  program_bytes = data + std::min(newline + 1, size);
  program_size = size - std::min(newline + 1, size);
  program_at = 0;
  qdv::Session session(qdv::SessionConfig{.virtual_time = true, .paced = false, .data_directory = QDV_BIN_DIR});
  qdv::Machine& machine = session.machine();
  EnterKeys keys;
  machine.keyboard().SetSource(&keys);
  Bounds bounds;
  const int code = session.RunRoutine(Program, &bounds);
  if (code < 0 || code > 255 || !machine.runtime().Ended()) std::abort();
  machine.keyboard().SetSource(nullptr);
  return 0;
}
