// The C interface makes the very calls of the C++ one: the same codes, the same traced calls
// and pixels for the same routine, and the documented results for NULL pointers, short
// buffers and the program's end.
#include <qdv/graph.h>
#include <qdv/system.h>
// After the C++ headers, as a program that uses both would (its macros name C procedures).
#include <gtest/gtest.h>
#include <qdv/qdv_c.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace qdv::test {
namespace {

// Both sides are widened to long so that constants of different types compare by value alone. A
// failure names only the index, counted from 0 in table order: "code 3" is the grOk pair.
TEST(CInterface, CodesAreTheCppCodes) {
  const struct {
    long c, cpp;
    // clang-format off
  } codes[] = {
      {::kDetect, qdv::kDetect},          {::kMcga, qdv::kMcga},
      {::kVga, qdv::kVga},                {::grOk, qdv::grOk},
      {::grNoInitGraph, qdv::grNoInitGraph}, {::grNotDetected, qdv::grNotDetected},
      {::grFileNotFound, qdv::grFileNotFound}, {::grInvalidDriver, qdv::grInvalidDriver},
      {::grNoLoadMem, qdv::grNoLoadMem},  {::grNoScanMem, qdv::grNoScanMem},
      {::grNoFloodMem, qdv::grNoFloodMem}, {::grFontNotFound, qdv::grFontNotFound},
      {::grNoFontMem, qdv::grNoFontMem},  {::grInvalidMode, qdv::grInvalidMode},
      {::grError, qdv::grError},          {::grIOerror, qdv::grIOerror},
      {::grInvalidFont, qdv::grInvalidFont}, {::grInvalidFontNum, qdv::grInvalidFontNum},
      {::grInvalidVersion, qdv::grInvalidVersion}, {::SolidLn, qdv::SolidLn},
      {::DottedLn, qdv::DottedLn},        {::CenterLn, qdv::CenterLn},
      {::DashedLn, qdv::DashedLn},        {::UserBitLn, qdv::UserBitLn},
      {::NormWidth, qdv::NormWidth},      {::ThickWidth, qdv::ThickWidth},
      {::EmptyFill, qdv::EmptyFill},      {::SolidFill, qdv::SolidFill},
      {::LineFill, qdv::LineFill},        {::LtSlashFill, qdv::LtSlashFill},
      {::SlashFill, qdv::SlashFill},      {::BkSlashFill, qdv::BkSlashFill},
      {::LtBkSlashFill, qdv::LtBkSlashFill}, {::HatchFill, qdv::HatchFill},
      {::XHatchFill, qdv::XHatchFill},    {::InterleaveFill, qdv::InterleaveFill},
      {::WideDotFill, qdv::WideDotFill},  {::CloseDotFill, qdv::CloseDotFill},
      {::UserFill, qdv::UserFill},        {::DefaultFont, qdv::DefaultFont},
      {::TriplexFont, qdv::TriplexFont},  {::SmallFont, qdv::SmallFont},
      {::SansSerifFont, qdv::SansSerifFont}, {::GothicFont, qdv::GothicFont},
      {::HorizDir, qdv::HorizDir},        {::VertDir, qdv::VertDir},
      {::LeftText, qdv::LeftText},        {::CenterText, qdv::CenterText},
      {::RightText, qdv::RightText},      {::BottomText, qdv::BottomText},
      {::TopText, qdv::TopText},          {::CopyPut, qdv::CopyPut},
      {::XorPut, qdv::XorPut},            {::OrPut, qdv::OrPut},
      {::AndPut, qdv::AndPut},            {::NotPut, qdv::NotPut},
      {::kCarryFlag, qdv::kCarryFlag},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(codes[i].c, codes[i].cpp) << "code " << i;
}

// The same drawing through each interface; each reads state back and draws what it read,
// so a value given back wrongly shows in the calls or the pixels.
void DrawWithC() {
  ::ViewPortInfo view;
  ::GetViewPort(&view);
  ::SetColor(14);
  ::Rectangle(view.x1 + 5, view.y1 + 5, view.x2 - 5, view.y2 - 5);
  // One byte per row, eight rows: 0x81 sets the two outer bits, 0x42 the next pair inwards, down
  // to 0x18 for the middle two and out again, so the pattern is an X.
  const uint8_t rows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  ::SetFillPattern(rows, 9);
  const ::PointType points[] = {{20, 20}, {120, 30}, {60, 90}};
  ::FillPoly(3, points);
  ::Arc(200, 60, 10, 200, 30);
  ::ArcCoordsInfo arc;
  ::GetArcCoords(&arc);
  ::Line(arc.xstart, arc.ystart, arc.xend, arc.yend);
  ::SetTextStyle(::TriplexFont, ::HorizDir, 2);
  ::TextStyleInfo text;
  ::GetTextStyle(&text);
  ::DrawTextAt(static_cast<int16_t>(10 + text.charsize), 150, ::GetModeName(::GetGraphMode()));
  ::DrawTextAt(10, 170, ::GraphErrorText(::grFileNotFound));
  // The aspect ratio read back becomes the radius of the circle below, after an integer division
  // by 1000, so a wrong xasp changes both the traced call and the pixels.
  uint16_t xasp = 0, yasp = 0;
  ::GetAspectRatio(&xasp, &yasp);
  ::Circle(280, 150, static_cast<uint16_t>(xasp / 1000));
  ::SetRGBPalette(14, 63, 0, static_cast<int16_t>(::Random(64)));
}
// Keep this in step with DrawWithC, call for call and argument for argument: the test compares the
// whole traces, so a step added to one alone fails it. Only the passing differs, with references
// for pointers and a braced list for the pattern rows. The last line needs both runs to draw the
// same random number, or the palettes differ.
void DrawWithCpp() {
  qdv::ViewPortInfo view;
  qdv::GetViewPort(view);
  qdv::SetColor(14);
  qdv::Rectangle(view.x1 + 5, view.y1 + 5, view.x2 - 5, view.y2 - 5);
  qdv::SetFillPattern({0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, 9);
  const qdv::PointType points[] = {{20, 20}, {120, 30}, {60, 90}};
  qdv::FillPoly(3, points);
  qdv::Arc(200, 60, 10, 200, 30);
  qdv::ArcCoordsInfo arc;
  qdv::GetArcCoords(arc);
  qdv::Line(arc.xstart, arc.ystart, arc.xend, arc.yend);
  qdv::SetTextStyle(qdv::TriplexFont, qdv::HorizDir, 2);
  qdv::TextStyleInfo text;
  qdv::GetTextStyle(text);
  qdv::DrawTextAt(static_cast<int16_t>(10 + text.charsize), 150, qdv::GetModeName(qdv::GetGraphMode()));
  qdv::DrawTextAt(10, 170, qdv::GraphErrorText(qdv::grFileNotFound));
  uint16_t xasp = 0, yasp = 0;
  qdv::GetAspectRatio(xasp, yasp);
  qdv::Circle(280, 150, static_cast<uint16_t>(xasp / 1000));
  qdv::SetRGBPalette(14, 63, 0, static_cast<int16_t>(qdv::Random(64)));
}

// What one run leaves behind, held as copies because the machine that produced it is gone once
// RunDrawing returns.
struct Outcome {
  std::vector<std::string> calls;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> dac;
};
// Each routine gets a fresh machine, so nothing the first drawing sets (colour, text style,
// palette) can reach the second and hide or cause a difference.
Outcome RunDrawing(void (*routine)()) {
  TestMachine t;
  EXPECT_EQ(t.RunScreen(0, routine), 0);
  Outcome run{t.ScreenCalls(), {}, {}};
  const Video& video = t.machine.video();
  // The screen is copied as one byte per pixel, Width() * Height() bytes in a row.
  run.pixels.assign(video.Pixels(), video.Pixels() + video.Width() * video.Height());
  run.dac.assign(video.Dac().begin(), video.Dac().end());
  return run;
}

// Equality alone would also hold for two runs that drew nothing; the lower bound on the number of
// calls rules that out.
TEST(CInterface, MakesTheCallsOfCpp) {
  const Outcome c = RunDrawing(DrawWithC), cpp = RunDrawing(DrawWithCpp);
  EXPECT_EQ(c.calls, cpp.calls);
  EXPECT_EQ(c.pixels, cpp.pixels);
  EXPECT_EQ(c.dac, cpp.dac);
  EXPECT_GT(c.calls.size(), 20u);
}

// The routine handed to RunScreen takes no arguments and returns nothing, so the line it read gets
// back to the test through this variable.
std::string read_line;
void NullsAndShortBuffers() {
  ::GetViewPort(nullptr);
  ::GetLineStyle(nullptr);
  ::GetFillStyle(nullptr);
  ::GetTextStyle(nullptr);
  ::GetArcCoords(nullptr);
  ::GetPalette(nullptr);
  ::GetAspectRatio(nullptr, nullptr);
  ::DetectGraph(nullptr, nullptr);
  ::SetFillPattern(nullptr, 3);
  ::DrawTextAt(1, 1, nullptr);
  ::DrawText(nullptr);
  ::WriteText(nullptr);
  ::WriteLine(nullptr);
  ::FillPoly(4, nullptr);
  ::CallInterrupt(0x10, nullptr);
  // Filled without a terminating zero, so the string taken from it below is well formed only if
  // ReadLine writes one. Four bytes leave room for three characters: "hello" comes back as "hel".
  char line[4] = {'x', 'x', 'x', 'x'};
  ::ReadLine(line, sizeof line);
  read_line = line;
  ::ReadLine(nullptr, 0);  // the next line is read and dropped
}

// Two lines are typed for the routine's two ReadLine calls, in that order. The traced "world"
// shows that the cut-off "lo" of the first line was dropped, not left for the second call, and
// that a line read into no buffer is still consumed. A NULL text is traced as an empty string.
TEST(CInterface, NullPointersAndShortBuffersAreSafe) {
  TestMachine t;
  t.TypeLater("hello\rworld\r");
  EXPECT_EQ(t.RunScreen(0, NullsAndShortBuffers), 0);
  EXPECT_EQ(read_line, "hel");
  const std::vector<std::string> calls = t.ScreenCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ReadLine(\"world\")"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DrawTextAt(1,1,\"\")"), 1);
}

int handler_runs = 0;
// Clears the exit handler as it runs, so none is set afterwards; the test expects exactly one run.
void CountingHandler() {
  ++handler_runs;
  ::SetExitHandler(nullptr);
}
void EndsThroughC() {
  ::SetExitHandler(CountingHandler);
  ::SetRandomSeed(1234);
  // If the seed or the handler does not read back as set, the routine returns early and never
  // reaches TerminateProgram, so the fault shows up in the test as an exit code other than 42.
  if (::GetRandomSeed() != 1234 || ::GetExitHandler() != CountingHandler) return;
  ::TerminateProgram(42);
}
// No block is given back, so the loop has no end but the runtime error of a failed allocation. The
// call has to stay in this source file, whose name the test looks for in the error message.
void RunsOutOfHeap() {
  for (;;) AllocateBlock(60000);
}

TEST(CInterface, ProgramEndRunsTheExitHandlers) {
  // The counter is global and would carry over if the test were repeated in the same process.
  handler_runs = 0;
  TestMachine end;
  EXPECT_EQ(end.RunScreen(0, EndsThroughC), 42);
  EXPECT_EQ(handler_runs, 1);
  TestMachine heap;
  EXPECT_EQ(heap.RunScreen(0, RunsOutOfHeap), 203);
  EXPECT_NE(heap.console.find("Runtime error 203 at "), std::string::npos) << heap.console;
  EXPECT_NE(heap.console.find("c_interface_test.cpp:"), std::string::npos) << heap.console;
}

}  // namespace
}  // namespace qdv::test
