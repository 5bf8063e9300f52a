// Study mode's last writer of each pixel: held after a page is drawn, a pixel pointed at
// names the call that last changed it, its colour and where it is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "machine/machine.h"
#include "platform/platform.h"
#include "program/base/variables.h"
#include "program/program.h"
#include "runner/call_text.h"
#include "runner/program_runner.h"
#include "support/paths.h"

namespace qdv {
namespace {

constexpr auto kWait = std::chrono::seconds(20);

SessionConfig Virtual() {
  SessionConfig config;
  config.data_directory = test::BinDir();
  return config;
}

// A bar, a text over it in another colour, a key poll to hold at.
void BarAndTextOverIt() {
  SelectedMode = 0;
  StartGraphics();
  SetViewPort(5, 5, 300, 190, true);
  SetFillStyle(SolidFill, 4);
  Bar(10, 10, 150, 40);
  SetColor(14);
  DrawTextAt(20, 20, "Who drew me");
  KeyPressed();
}

// The recorded call whose text is `line` (nullptr: none).
const StudyCall* Find(const StudyView& view, const std::string& line) {
  for (const StudyCall& c : view.calls)
    if (CallText(c.call, c.repeats) == line) return &c;
  return nullptr;
}
uint64_t NumberOf(const StudyView& view, const std::string& line) {
  const StudyCall* c = Find(view, line);
  return c ? c->number : 0;
}

PointedPixel PointAt(Study& study, int x, int y) {
  study.Point(x, y);
  const StudyView view = study.View();
  EXPECT_TRUE(view.pointed) << x << ", " << y;
  return view.pointed.value_or(PointedPixel{});
}

std::string Text(const PointedPixel& p) { return p.writer_call ? CallText(*p.writer_call) : "(none)"; }

TEST(StudyWriters, ABarsAndATextsPixelsNameTheirCalls) {
  ProgramRunner runner(BarAndTextOverIt, Virtual());
  Study& study = runner.study();
  study.TrackChanges(true);
  study.RunToKeyWait();
  runner.Start();
  ASSERT_TRUE(study.WaitHeld(0, kWait));
  const StudyView view = study.View();
  const uint64_t bar = NumberOf(view, "Bar(10, 10, 150, 40)");
  const uint64_t text = NumberOf(view, "DrawTextAt(20, 20, \"Who drew me\")");
  ASSERT_NE(bar, 0u);
  ASSERT_NE(text, 0u);

  // A corner of the bar, in screen pixels (the viewport starts at 5, 5).
  PointedPixel p = PointAt(study, 15, 15);
  EXPECT_EQ(p.writer, bar);
  EXPECT_EQ(Text(p), "Bar(10, 10, 150, 40)");
  EXPECT_EQ(p.colour, 4);
  EXPECT_EQ(p.view_x, 10);
  EXPECT_EQ(p.view_y, 10);
  const DacTable& dac = runner.machine().video().Dac();
  EXPECT_EQ(p.r, dac[12]);
  EXPECT_EQ(p.g, dac[13]);
  EXPECT_EQ(p.b, dac[14]);
  // Every pixel of the text's cells: lit ones are the text's, the others still the bar's.
  int lit = 0;
  for (int y = 25; y < 33; ++y)
    for (int x = 25; x < 25 + 8 * 11; ++x) {
      p = PointAt(study, x, y);
      if (p.colour == 14) {
        ++lit;
        EXPECT_EQ(p.writer, text) << x << ", " << y;
      } else {
        EXPECT_EQ(p.writer, bar) << x << ", " << y;
      }
    }
  EXPECT_GT(lit, 50);
  // Outside the bar nothing has drawn since the changes were tracked.
  EXPECT_EQ(PointAt(study, 200, 150).writer, 0u);
  // Not held, no pixel is pointed at.
  study.Resume();
  EXPECT_EQ(runner.Join(), 0);
  EXPECT_FALSE(study.View().pointed);
}

// After the status report of the whole program, a line of its text names its DrawTextAt.
TEST(StudyWriters, TheStatusReportsTextNamesItsCall) {
  SessionConfig config = Virtual();
  config.typed_keys = {'0'};
  ProgramRunner runner(nullptr, config);
  Study& study = runner.study();
  study.TrackChanges(true);
  study.RunToKeyWait();
  runner.Start();
  ASSERT_TRUE(study.WaitHeld(0, kWait));  // at the mode prompt's key read
  const uint64_t prompt = study.View().calls_done;
  study.RunToKeyWait();
  ASSERT_TRUE(study.WaitHeld(prompt + 1, kWait));  // at the report's key wait
  const StudyView view = study.View();
  const StudyCall* call = Find(view, "DrawTextAt(10, 124, \"Current fill color : 255\")");
  ASSERT_TRUE(call);
  const uint64_t line = call->number;
  const LibraryState& at = call->state;  // its viewport
  int lit = 0;
  for (int y = at.view_y1 + 124; y < at.view_y1 + 132; ++y)
    for (int x = at.view_x1 + 10; x < at.view_x1 + 10 + 8 * 24; ++x) {
      const PointedPixel p = PointAt(study, x, y);
      if (p.colour == 0) continue;
      ++lit;
      EXPECT_EQ(p.writer, line) << x << ", " << y;
    }
  EXPECT_GT(lit, 100);
  runner.RequestStop();
  EXPECT_EQ(runner.Join(), 255);
}

}  // namespace
}  // namespace qdv
