// The page's host without a browser: the program runs on the test's thread and hands it to
// a scripted "page" at every wait; the page types its keys when the program waits for one.
#include "hosts/web/page_host.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "machine/pacer.h"
#include "runner/call_text.h"
#include "support/paths.h"
#include "support/process_util.h"

namespace qdv {
namespace {

// A page that types `keys` one by one, each when the program waits for a key ("!" is the
// Ctrl-Break button), and counts the yields.
class ScriptedPage {
 public:
  // The page's host runs at unlimited speed unless told otherwise.
  explicit ScriptedPage(std::deque<std::string> keys)
      : keys_(std::move(keys)),
        host_(std::make_unique<PageHost>(PageCallbacks{
                                             .yield = [this](std::chrono::microseconds max) { Yield(max); },
                                             .console = [this](std::string_view text) { transcript += text; },
                                         },
                                         test::BinDir())) {
    host_->SetSpeedPercent(Pacer::kUnlimited);
  }

  PageHost& host() { return *host_; }

  std::string transcript;
  int yields = 0;
  int frames_at_waits = 0;
  std::vector<std::pair<int, int>> sizes_at_waits;  // of the frame the page shows there

 private:
  void Yield(std::chrono::microseconds max) {
    ++yields;
    EXPECT_LE(max.count(), 250'000) << "a yield longer than any wait of the program";
    if (host_->Status().waiting && !keys_.empty()) {
      if (host_->UpdateFrame(true, false)) ++frames_at_waits;
      sizes_at_waits.emplace_back(host_->FrameWidth(), host_->FrameHeight());
      const std::string key = keys_.front();
      keys_.pop_front();
      if (key == "!") {
        host_->Break();
      } else {
        host_->Key(key, KeyMods{});
      }
      return;
    }
    // Time passes as in a browser between two tasks.
    std::this_thread::sleep_for(std::min(max, std::chrono::microseconds(500)));
  }

  std::deque<std::string> keys_;
  std::unique_ptr<PageHost> host_;
};

TEST(PageHost, RunsTheProgramToItsEndAndAgain) {
  ScriptedPage page({"Digit2", "Digit0", "Space", "Space", "Escape"});
  PageHost& host = page.host();
  EXPECT_EQ(host.Run(), 0);  // "2" quits at the prompt
  EXPECT_EQ(page.transcript.find("VGA QDV Demo Program"), 0u) << page.transcript;
  EXPECT_FALSE(host.Status().running);
  EXPECT_EQ(host.Status().exit_code, 0);
  EXPECT_EQ(host.Status().keys, 1u);

  // The last screen stays: text mode at 720 x 400, the VGA's grey on black.
  ASSERT_TRUE(host.UpdateFrame(true, true));
  EXPECT_TRUE(host.FrameIsText());
  ASSERT_EQ(host.FrameWidth(), 720);
  ASSERT_EQ(host.FrameHeight(), 400);
  EXPECT_EQ(host.FramePixels()[399 * 720 + 719], 0xFF000000u);  // RGBA bytes: black, opaque
  EXPECT_FALSE(host.UpdateFrame(true, false)) << "nothing new since";
  EXPECT_FALSE(host.FramePending());

  // A second run is a new program: the prompt, mode 0, two pages, Esc.
  page.transcript.clear();
  EXPECT_EQ(host.Run(), 0);
  EXPECT_EQ(page.transcript.find("VGA QDV Demo Program"), 0u);
  EXPECT_EQ(host.Status().keys, 4u);
  EXPECT_GE(page.frames_at_waits, 3) << "every graphics page was published by its key wait";
  EXPECT_GT(page.yields, 4);
}

TEST(PageHost, CtrlBreakEndsTheRunAndKeysAfterTheEndAreIgnored) {
  ScriptedPage page({"Digit0", "!"});
  PageHost& host = page.host();
  EXPECT_EQ(host.Run(), 255);
  EXPECT_NE(page.transcript.find("^C"), std::string::npos) << page.transcript;
  host.Key("Space", KeyMods{});
  host.Break();
  EXPECT_EQ(host.Status().keys, 2u);
}

// The page's transcript is the stream's, byte for byte, to its last byte (an open last
// line stays open): the same keys on both.
TEST(PageHost, TheTranscriptIsTheStreamsBytes) {
  struct Case {
    std::deque<std::string> page_keys;
    std::string stream_keys;
  };
  // clang-format off
  const Case cases[] = {
      {{"Digit0", "!"}, "0\x03"},                   // "^C" on a new line after the mode change
      {{"Digit0", "Escape"}, "0\x1b"},              // ends on the open prompt line
      {{"KeyX", "F1", "Digit2"}, std::string("x\0;2", 4)},  // the prompt again for each wrong character
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stream_keys);
    ScriptedPage page(c.page_keys);
    const int code = page.host().Run();
    test::TempDir dir;
    {
      std::ofstream in(dir.File("in"), std::ios::binary);
      in << c.stream_keys;
    }
    test::PipedChild stream({test::BinDir() + "/qdvdemo", "--host", "stream", "--data", "."}, test::BinDir(), {},
                            test::PipedChild::Files{.in = dir.File("in"), .out = dir.File("out"), .err = {}});
    test::PipedChild::End end;
    ASSERT_TRUE(stream.Wait(std::chrono::seconds(60), end));
    EXPECT_EQ(end.code, code);
    EXPECT_EQ(page.transcript, test::ReadFile(dir.File("out")));
  }
}

// What the page shows at each key wait is the program's screen at 1:1: the prompt in text
// mode, the status report at the mode's size.
TEST(PageHost, EachWaitShowsTheScreenAtItsOwnSize) {
  ScriptedPage page({"Digit1", "Escape"});
  PageHost& host = page.host();
  EXPECT_EQ(host.Run(), 0);
  const std::vector<std::pair<int, int>> expected = {{720, 400}, {320, 400}};
  EXPECT_EQ(page.sizes_at_waits, expected);
  EXPECT_EQ(page.frames_at_waits, 2);
}

TEST(PageHost, TheSpeedIsKeptFromRunToRunAndSteppedByTheHostKeys) {
  ScriptedPage page({"Digit2"});
  PageHost& host = page.host();
  host.SetSpeedPercent(5'000'000);  // clamped by the pacer when the run starts
  EXPECT_EQ(host.SpeedPercent(), 5'000'000);
  EXPECT_EQ(host.Run(), 0);
  EXPECT_EQ(host.SpeedPercent(), 100'000);
  host.SetSpeedPercent(100);
  EXPECT_EQ(host.Key("F12", KeyMods{.ctrl = true}).host, HostAction::Faster);
  EXPECT_EQ(host.SpeedPercent(), 140);
  host.StepSpeed(-1);
  host.StepSpeed(-1);
  EXPECT_EQ(host.SpeedPercent(), 70);
  EXPECT_EQ(host.Status().keys, 1u) << "host keys never reach the program";
}

// Study mode on the page's one thread: Ctrl+F4 holds the program at the status report's
// key wait, where it hands the thread to the page; Ctrl+F3 lets exactly one call run;
// Ctrl+F1 shows the panel; Ctrl+F2 lets it go on, and Esc ends it. No study key is a key
// for the program.
TEST(PageHost, StudyKeysHoldStepAndResumeTheProgramOnThePagesThread) {
  PageHost* host = nullptr;
  int step = 0;
  uint64_t held_at = 0;
  const KeyMods ctrl{.ctrl = true};
  PageCallbacks callbacks{
      .yield =
          [&](std::chrono::microseconds max) {
            const PageStatus& status = host->Status();
            const StudyView view = host->StudyNow();
            if (step == 0 && status.waiting && status.keys == 0) {
              host->Key("Digit0", KeyMods{});
              ++step;
            } else if (step == 1 && status.waiting && status.keys == 1) {
              host->Key("F4", ctrl);
              ++step;
            } else if (step == 2 && view.held) {
              held_at = view.calls_done;
              host->Key("F3", ctrl);
              ++step;
            } else if (step == 3 && view.held && view.calls_done > held_at) {
              EXPECT_EQ(view.calls_done, held_at + 1);
              host->Key("F1", ctrl);
              host->UpdatePanel(0, 400);
              EXPECT_EQ(host->PanelHeight(), 400);
              EXPECT_GT(host->PanelWidth(), 0);
              host->Key("F2", ctrl);
              ++step;
            } else if (step == 4 && !view.held) {
              host->Key("Escape", KeyMods{});
              ++step;
            } else {
              std::this_thread::sleep_for(std::min(max, std::chrono::microseconds(500)));
            }
          },
      .console = [](std::string_view) {},
  };
  PageHost page(callbacks, test::BinDir());
  host = &page;
  page.SetSpeedPercent(Pacer::kUnlimited);
  EXPECT_EQ(page.Run(), 0);
  EXPECT_EQ(step, 5);
  EXPECT_EQ(page.Status().keys, 2u);
  EXPECT_TRUE(page.PanelShown());
}

// Study mode's step back on the page's one thread: held at the status report's key wait, a
// key typed and six calls stepped, Shift+Ctrl+F3 four times shows the frame, the library's
// state and the panel's record as they were two calls after the key; the timeline goes on
// to a later call and back to an earlier one the same way; Shift+Ctrl+F4 goes to the first
// call of the page; resumed, the program ends with Esc as always.
TEST(PageHost, StepBackAndTheTimelineShowEachCallAsItWas) {
  struct Moment {
    std::vector<uint32_t> frame;
    LibraryState state;
    std::string record;
    bool operator==(const Moment&) const = default;
  };
  PageHost* host = nullptr;
  std::map<uint64_t, Moment> seen;
  auto now = [&] { return host->StudyNow(); };
  auto moment = [&] {
    host->UpdateFrame(true, true);
    const StudyView view = now();
    std::string record = view.title;
    for (const StudyCall& c : view.calls) record += "\n" + std::to_string(c.number) + " " + CallText(c.call, c.repeats);
    return Moment{
        std::vector<uint32_t>(host->FramePixels(), host->FramePixels() + host->FrameWidth() * host->FrameHeight()),
        view.state, record};
  };
  const KeyMods ctrl{.ctrl = true}, shift_ctrl{.shift = true, .ctrl = true};
  uint64_t key_at = 0, waited_for = 0;
  // Each step acts once its condition holds; a held program waits for the next.
  auto held_after = [&](uint64_t call) { return now().held && now().calls_started == call; };
  auto press = [&](const char* code, KeyMods mods, uint64_t then) {
    host->Key(code, mods);
    waited_for = then;
  };
  std::vector<std::function<bool()>> script = {
      [&] { return host->Status().waiting && (host->Key("Digit0", KeyMods{}), true); },
      [&] { return host->Status().waiting && host->Status().keys == 1 && (host->Key("F4", ctrl), true); },
      [&] {
        if (!now().held) return false;
        key_at = now().calls_started;
        seen[key_at] = moment();
        host->Key("Space", KeyMods{});
        press("F3", ctrl, key_at + 1);
        return true;
      },
  };
  for (int i = 2; i <= 6; ++i)
    script.push_back([&, i] {
      if (!held_after(key_at + i - 1)) return false;
      seen[key_at + i - 1] = moment();
      press("F3", ctrl, key_at + i);
      return true;
    });
  script.push_back([&] {
    if (!held_after(key_at + 6)) return false;
    seen[key_at + 6] = moment();
    for (int i = 0; i < 4; ++i) {  // each once the program is held again
      host->Key("F3", shift_ctrl);
    }
    return true;
  });
  script.push_back([&] { return held_after(key_at + 5); });
  for (const uint64_t back : {4, 3, 2})
    script.push_back([&, back] { return held_after(key_at + back + 1) && (host->Key("F3", shift_ctrl), true); });
  script.push_back([&] {
    if (!held_after(key_at + 2)) return false;
    EXPECT_TRUE(moment() == seen[key_at + 2]) << "four calls back";
    return host->GoTo(key_at + 5);
  });
  script.push_back([&] {
    if (!held_after(key_at + 5)) return false;
    EXPECT_TRUE(moment() == seen[key_at + 5]) << "on along the timeline";
    const StudyTimeline line = host->Timeline();
    EXPECT_EQ(line.now, key_at + 5);
    EXPECT_GE(line.last, key_at + 6);
    return host->GoTo(key_at + 1);
  });
  script.push_back([&] {
    if (!held_after(key_at + 1)) return false;
    EXPECT_TRUE(moment() == seen[key_at + 1]) << "back along the timeline";
    host->Key("F4", shift_ctrl);
    return true;
  });
  script.push_back([&] {
    if (!now().held || now().calls_started >= key_at) return false;
    EXPECT_EQ(host->Timeline().first, now().calls_started);
    host->Key("F2", ctrl);
    return true;
  });
  script.push_back([&] { return host->Status().waiting && !now().held && (host->Key("Escape", KeyMods{}), true); });
  size_t next = 0;
  PageCallbacks callbacks{
      .yield =
          [&](std::chrono::microseconds max) {
            if (next < script.size() && script[next]()) ++next;
            else std::this_thread::sleep_for(std::min(max, std::chrono::microseconds(500)));
          },
      .console = [](std::string_view) {},
  };
  PageHost page(callbacks, test::BinDir());
  host = &page;
  page.SetSpeedPercent(Pacer::kUnlimited);
  EXPECT_EQ(page.Run(), 0);
  EXPECT_EQ(next, script.size());
  (void)waited_for;
}

}  // namespace
}  // namespace qdv
