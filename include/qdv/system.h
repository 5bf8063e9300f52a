// The services beside the graphics library, as a program calls them (C++): console,
// keyboard, timing, program end, heap, random numbers and software interrupts (the video
// BIOS), and the program-wide variables RandomSeed, ExitHandler and DirectScreenWrites.
//
// NOTE: a program ends through TerminateProgram (or by returning from its routine, which
// is exit code 0). TerminateProgram runs the exit-handler chain first: each handler is
// taken off the chain before it is called and may put the next one on. Ctrl-Break is
// handled at the next key read or console write: "^C", a line end, and exit code 255.
#pragma once

#include <qdv/records.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qdv {

// ---- Console and keyboard --------------------------------------------------------------------
void ClearTextScreen();
void WriteText(std::string_view text);
void WriteLine(std::string_view text = {});
// One typed line, echoed: Backspace deletes, Esc clears, Enter ends; at most 126 characters.
void ReadLine(std::string& text);
bool KeyPressed();  // a key waits (it stays waiting)
// The next character, waiting for it; an extended key gives 0 and then its scan code.
uint8_t ReadKey();
void Delay(uint16_t ms);

// ---- Program end, heap, random generator, interrupts ---------------------------------------
[[noreturn]] void TerminateProgram(uint16_t code);
// A block of the program's heap; an exhausted heap is runtime error 203 at the caller's line.
void* AllocateBlock(uint16_t size, const char* file = __builtin_FILE(), int line = __builtin_LINE());
// Gives a block back; a block that was not taken (or another size) is runtime error 204.
void FreeBlock(void* block, uint16_t size, const char* file = __builtin_FILE(), int line = __builtin_LINE());
uint16_t Random(uint16_t n);  // 0 to n - 1 (0 when n is 0)
void Randomize();             // seeds the generator from the time of day
// A software interrupt; the video BIOS is interrupt 10h: AX 1017h reads and AX 1012h sets
// CX colour registers from BX, with the buffer at ES:DX (3 bytes each, 0 to 63).
void CallInterrupt(uint8_t number, InterruptRegisters& regs);

// Segment and offset of a buffer in conventional memory (a StackBuffer or a heap block),
// for ES:DX. A pointer outside conventional memory is runtime error 204.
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

// The program stack under StackBuffer; a full stack is runtime error 202.
uint8_t* PushProgramStack(uint16_t size);
void PopProgramStack(uint16_t size);
template <uint16_t N>
StackBuffer<N>::StackBuffer() : data_(PushProgramStack(N)) {}
template <uint16_t N>
StackBuffer<N>::~StackBuffer() {
  PopProgramStack(N);
}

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
// through the video BIOS (off), which works in graphics modes too.
struct DirectScreenWritesVariable {
  DirectScreenWritesVariable& operator=(bool on);
  operator bool() const;
};
extern DirectScreenWritesVariable DirectScreenWrites;

}  // namespace qdv
