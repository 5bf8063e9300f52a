// Study mode on a virtual clock: the program held between calls, stepped one call at a
// time, run on to its key wait, resumed and ended; the record of its calls with the state
// after each; the box of the pixels a call changed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "hosts/common/study_panel.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "program/frame/frame.h"
#include "program/program.h"
#include "runner/call_text.h"
#include "runner/program_runner.h"
#include "support/paths.h"

namespace qdv {
namespace {

constexpr auto kWait = std::chrono::seconds(20);

SessionConfig SessionOn(bool virtual_time) {
  SessionConfig config;
  config.virtual_time = virtual_time;
  config.paced = !virtual_time;
  config.data_directory = test::BinDir();
  return config;
}
SessionConfig VirtualSession() { return SessionOn(true); }

void Start320x200() {
  SelectedMode = 0;
  StartGraphics();
}

// Graphics, a key poll to stop at, five calls that each change the state, a key wait.
void FiveCallsThenKeyWait() {
  Start320x200();
  KeyPressed();
  SetColor(4);
  SetFillStyle(HatchFill, 2);
  SetLineStyle(DashedLn, 0, ThickWidth);
  MoveTo(10, 20);
  SetTextJustify(RightText, BottomText);
  WaitForKey();
}

// The screen before and after each of a Bar over part of another and a Circle.
std::vector<uint8_t> before_bar, after_bar, after_circle;
std::vector<uint8_t> Screen() {
  const Video& video = BoundMachine().video();
  return std::vector<uint8_t>(video.Pixels(), video.Pixels() + video.Width() * video.Height());
}
void BarAndCircle() {
  Start320x200();
  SetFillStyle(SolidFill, 4);
  Bar(10, 10, 40, 40);
  before_bar = Screen();
  Bar(10, 10, 60, 40);  // the part already filled in colour 4 does not change
  after_bar = Screen();
  Circle(160, 100, 30);
  after_circle = Screen();
}

PixelBox DiffBox(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  PixelBox box;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      const int x = static_cast<int>(i % 320), y = static_cast<int>(i / 320);
      box = box.United(PixelBox{x, y, x, y});
    }
  return box;
}

const StudyCall* Find(const StudyView& view, std::string_view line) {
  for (const StudyCall& c : view.calls)
    if (CallText(c.call, c.repeats) == line) return &c;
  return nullptr;
}

TEST(Study, StepsFiveCallsAndRecordsEachWithTheStateAfterIt) {
  ProgramRunner runner(FiveCallsThenKeyWait, VirtualSession());
  Study& study = runner.study();
  study.RunToKeyWait();
  runner.Start();
  ASSERT_TRUE(study.WaitHeld(0, kWait));
  StudyView view = study.View();
  ASSERT_TRUE(view.next);
  EXPECT_EQ(PendingCallText(*view.next), "KeyPressed()");
  const uint64_t at_poll = view.calls_done;

  study.Step();  // the poll itself
  ASSERT_TRUE(study.WaitHeld(at_poll + 1, kWait));
  const uint64_t start = study.View().calls_done;
  for (uint64_t i = 1; i <= 5; ++i) {
    study.Step();
    ASSERT_TRUE(study.WaitHeld(start + i, kWait)) << i;
    EXPECT_EQ(study.View().calls_done, start + i);  // exactly one more call each time
  }
  view = study.View();
  ASSERT_GE(view.calls.size(), 5u);
  const std::vector<StudyCall> five(view.calls.end() - 5, view.calls.end());
  std::vector<std::string> lines;
  for (const StudyCall& c : five) lines.push_back(CallText(c.call, c.repeats));
  EXPECT_EQ(lines, (std::vector<std::string>{"SetColor(4)", "SetFillStyle(HatchFill, 2)",
                                             "SetLineStyle(DashedLn, 0x0000, ThickWidth)", "MoveTo(10, 20)",
                                             "SetTextJustify(RightText, BottomText)"}));
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(five[i].number, start + i + 1);
  // Each entry holds the state after its own call, not after the last one.
  EXPECT_EQ(five[0].state.color, 4);
  EXPECT_NE(five[0].state.fill_pattern, HatchFill);
  EXPECT_EQ(five[1].state.fill_pattern, HatchFill);
  EXPECT_EQ(five[1].state.fill_color, 2);
  EXPECT_NE(five[1].state.line_style, DashedLn);
  EXPECT_EQ(five[2].state.line_style, DashedLn);
  EXPECT_EQ(five[2].state.line_thickness, ThickWidth);
  EXPECT_EQ(five[2].state.x, 0);
  EXPECT_EQ(five[3].state.x, 10);
  EXPECT_EQ(five[3].state.y, 20);
  EXPECT_EQ(five[3].state.horiz, LeftText);
  EXPECT_EQ(five[4].state.horiz, RightText);
  EXPECT_EQ(five[4].state.vert, BottomText);
  EXPECT_EQ(view.state, five[4].state);
  EXPECT_TRUE(view.held);
  ASSERT_TRUE(view.next);
  EXPECT_EQ(view.next->name, "SetViewPort");  // the key wait's status line comes next

  // Running on stops at the key wait's first poll; Esc there ends the program once resumed.
  study.RunToKeyWait();
  ASSERT_TRUE(study.WaitHeld(start + 6, kWait));
  ASSERT_TRUE(study.View().next);
  EXPECT_EQ(study.View().next->name, "KeyPressed");
  study.Resume();
  runner.machine().keyboard().Push(KeyWordForChar(27));
  EXPECT_EQ(runner.Join(), 0);
  EXPECT_EQ(runner.machine().video().Mode(), VideoMode::Text80x25);
}

TEST(Study, CtrlBreakWhilePausedEndsTheProgramWith255InTextMode) {
  ProgramRunner runner(FiveCallsThenKeyWait, VirtualSession());
  Study& study = runner.study();
  study.RunToKeyWait();
  runner.Start();
  ASSERT_TRUE(study.WaitHeld(0, kWait));
  runner.machine().keyboard().PushBreak();
  EXPECT_EQ(runner.Join(), 255);
  EXPECT_EQ(runner.machine().video().Mode(), VideoMode::Text80x25);
  EXPECT_FALSE(study.View().paused);
}

TEST(Study, AStopFromOutsideWhilePausedEndsTheProgram) {
  ProgramRunner runner(FiveCallsThenKeyWait, VirtualSession());
  Study& study = runner.study();
  study.Pause();
  runner.Start();
  ASSERT_TRUE(study.WaitHeld(0, kWait));
  runner.RequestStop();  // a closed window, a signal
  EXPECT_EQ(runner.Join(), 255);
  EXPECT_EQ(runner.machine().video().Mode(), VideoMode::Text80x25);
}

TEST(Study, TheChangedBoxOfABarAndOfACircleIsThePixelsTheyChanged) {
  ProgramRunner runner(BarAndCircle, VirtualSession());
  Study& study = runner.study();
  study.TrackChanges(true);
  runner.Start();
  EXPECT_EQ(runner.Join(), 0);
  const StudyView view = study.View();
  const StudyCall* bar = Find(view, "Bar(10, 10, 60, 40)");
  const StudyCall* circle = Find(view, "Circle(160, 100, 30)");
  ASSERT_TRUE(bar && circle);
  EXPECT_EQ(bar->changed, (PixelBox{41, 10, 60, 40}));
  EXPECT_EQ(bar->changed, DiffBox(before_bar, after_bar));
  EXPECT_FALSE(circle->changed.Empty());
  EXPECT_EQ(circle->changed, DiffBox(after_bar, after_circle));
  const StudyCall* fill = Find(view, "SetFillStyle(SolidFill, 4)");
  ASSERT_TRUE(fill);
  EXPECT_TRUE(fill->changed.Empty());
}

TEST(Study, AHeldProgramsClockStandsStill) {
  ProgramRunner runner(FiveCallsThenKeyWait, SessionOn(false));
  Study& study = runner.study();
  study.RunToKeyWait();
  runner.Start();
  ASSERT_TRUE(study.WaitHeld(0, kWait));
  const uint64_t held_at = runner.machine().clock().NowMicros();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(runner.machine().clock().NowMicros(), held_at);
  runner.RequestStop();
  EXPECT_EQ(runner.Join(), 255);
}

void ReadsAKey() {
  ReadKey();
  SetColor(3);
}

// A step into a key read: the program waits there for the key, and the panel says which
// call it is still in; the key brings it to the next call, where it is held again.
TEST(Study, AStepIntoAKeyReadWaitsForTheKeyAndSaysSo) {
  ProgramRunner runner(ReadsAKey, VirtualSession());
  Study& study = runner.study();
  study.Pause();
  runner.Start();
  ASSERT_TRUE(study.WaitHeld(0, kWait));
  study.Step();
  StudyView view;
  const auto end = std::chrono::steady_clock::now() + kWait;
  do {
    view = study.View();
  } while (!(view.running && !view.held) && std::chrono::steady_clock::now() < end);
  ASSERT_TRUE(view.running);
  EXPECT_EQ(view.running->name, "ReadKey");
  EXPECT_EQ(StudyPanelLines(view, 64, 45)[0].text, " STUDY   pausing after ReadKey()");
  runner.machine().keyboard().Push(KeyWordForChar(' '));
  ASSERT_TRUE(study.WaitHeld(1, kWait));
  view = study.View();
  EXPECT_FALSE(view.running);
  EXPECT_EQ(CallText(view.calls.back().call), "ReadKey() = 32 (Space)");
  ASSERT_TRUE(view.next);
  EXPECT_EQ(PendingCallText(*view.next), "SetColor(3)");
  study.Resume();
  EXPECT_EQ(runner.Join(), 0);
}

void FourColours() {
  for (uint16_t c = 1; c <= 4; ++c) SetColor(c);
}

// A host that runs the program on its own thread (the web page): while held, the program
// hands the thread to the host's yield, where the host steps and resumes it.
TEST(Study, AHeldProgramOnTheHostsThreadYieldsToTheHost) {
  Session session(VirtualSession());
  Study study(session.machine(), session.graphics());
  std::vector<uint64_t> done_at_yield;
  study.SetYield([&](std::chrono::microseconds) {
    done_at_yield.push_back(study.View().calls_done);
    if (done_at_yield.size() < 3) study.Step();
    else study.Resume();
  });
  study.Pause();
  EXPECT_EQ(session.RunRoutine(FourColours, &study), 0);
  EXPECT_EQ(done_at_yield, (std::vector<uint64_t>{0, 1, 2}));  // held before calls 1, 2 and 3
  const StudyView view = study.View();
  ASSERT_GE(view.calls.size(), 4u);
  EXPECT_EQ(CallText(view.calls[3].call), "SetColor(4)");
  EXPECT_FALSE(view.paused);
}

}  // namespace
}  // namespace qdv
