// The web page's host: one session per run on the page's thread, yielding at every wait.
#include "hosts/web/page_host.h"

#include <algorithm>

#include "hosts/common/cp437.h"
#include "hosts/common/render.h"
#include "hosts/common/transcript.h"
#include "hosts/web/web_keys.h"
#include "machine/machine.h"
#include "machine/pacer.h"

namespace qdv {

PageHost::PageHost(PageCallbacks callbacks, std::filesystem::path data_directory)
    : callbacks_(std::move(callbacks)),
      data_directory_(std::move(data_directory)),
      speed_percent_(Pacer::kDefaultSpeed),
      snapshot_(std::make_unique<VideoSnapshot>()) {}

PageHost::~PageHost() = default;

int PageHost::Run() {
  transcript_.reset();
  session_.reset();
  study_.reset();
  status_ = PageStatus{.running = true};
  uint64_t replay_to = 0;  // a step back: the call the fresh session replays up to
  for (;;) {
    StartSession(replay_to);
    last_yield_ = std::chrono::steady_clock::now();
    try {
      const int code = program_ ? session_->RunRoutine(program_, study_.get()) : session_->Run(study_.get());
      session_->machine().video().Publish();  // the text screen the program leaves
      session_->machine().keyboard().SetSource(nullptr);
      status_.running = false;
      status_.exit_code = code;
      status_.waiting = false;
      return code;
    } catch (const StudySessionEnded&) {
      replay_to = go_to_;
      go_to_ = 0;
    }
  }
}

// A session on real time at the period pace; or for a step back one of the same history on
// virtual time up to call `replay_to`, without a yield (nothing of the page runs meanwhile,
// so no key can come between), that goes on as the first from there.
void PageHost::StartSession(uint64_t replay_to) {
  transcript_.reset();
  session_.reset();
  SessionConfig config;
  config.virtual_time = replay_to > 0;
  config.paced = replay_to == 0;
  config.data_directory = data_directory_;
  session_ = std::make_unique<Session>(config);
  Machine& machine = session_->machine();
  machine.pacer().SetSpeedPercent(speed_percent_);
  speed_percent_ = machine.pacer().SpeedPercent();
  // Line input echoes inside the console: show it before every key wait.
  Video& video = machine.video();
  machine.keyboard().SetBeforeBlock([&video] { video.Publish(); });
  transcript_ = std::make_unique<Transcript>(video, [this](std::string_view bytes) { ConsoleOut(bytes); });
  machine.console().SetSink([this](std::string_view bytes) {
    if (study_->Echoes()) transcript_->Write(bytes);
  });
  auto on_the_page = [this, &machine] {
    machine.SetYield([this](std::chrono::microseconds max) { YieldToPage(max); });
    machine.keyboard().SetSource(this);
  };
  if (replay_to == 0) {
    on_the_page();
    study_ = std::make_unique<qdv::Study>(machine, session_->graphics());
    study_->SetYield([this](std::chrono::microseconds max) { YieldToPage(max); });
    study_->TrackChanges(panel_shown_);
    return;
  }
  shown_seq_ = kNoFrameShown;  // its frames count from 0 again: its first is new
  study_->Restart(machine, session_->graphics(), replay_to, [&machine, on_the_page] {
    machine.clock().RunInRealTime();
    machine.pacer().Enable(true);
    on_the_page();
  });
}

KeyEvent PageHost::Key(std::string_view code, const KeyMods& mods) {
  const KeyEvent event = TranslateWebKey(code, mods);
  switch (event.action) {
    case KeyAction::Key:
      if (status_.running && session_->machine().keyboard().Push(event.word)) KeyGiven();
      break;
    case KeyAction::Break: Break(); break;
    case KeyAction::Host:
      if (event.host == HostAction::Slower || event.host == HostAction::Faster)
        StepSpeed(event.host == HostAction::Faster ? 1 : -1);
      Study(event.host);
      break;
    case KeyAction::None: break;
  }
  return event;
}

void PageHost::Break() {
  if (!status_.running) return;
  session_->machine().keyboard().PushBreak();
  KeyGiven();
}

void PageHost::Study(HostAction action) {
  switch (action) {
    case HostAction::StudyPanel:
      panel_shown_ = !panel_shown_;
      if (study_) study_->TrackChanges(panel_shown_);
      break;
    case HostAction::StudyPause:
      if (status_.running) study_->TogglePause();
      break;
    case HostAction::StudyStep:
      if (status_.running) study_->Step();
      break;
    case HostAction::StudyRunToKeyWait:
      if (status_.running) study_->RunToKeyWait();
      break;
    case HostAction::StudyBack:
    case HostAction::StudyBackToPageStart:
      if (!status_.running) break;
      back_ = action == HostAction::StudyBack ? qdv::Study::Back::OneCall : qdv::Study::Back::PageStart;
      if (!study_->View().held) study_->Pause();  // back once held (YieldToPage)
      TakeBack();
      break;
    default: break;
  }
}

void PageHost::TakeBack() {
  if (!back_ || !study_->View().held) return;
  const uint64_t target = study_->BackTarget(*back_);
  back_.reset();
  GoTo(target);
}

bool PageHost::GoTo(uint64_t call) {
  if (!status_.running || !study_ || call == 0) return false;
  const StudyView view = study_->View();
  if (!view.held || call == view.calls_started) return false;
  if (call > view.calls_started) {
    study_->RunTo(call);
  } else {
    go_to_ = call;
    study_->EndSession();  // the held program leaves its yield and Run starts the replay
  }
  return true;
}

StudyTimeline PageHost::Timeline() const { return study_ ? study_->Timeline() : StudyTimeline{}; }

void PageHost::PointAt(int x, int y) {
  if (!study_) return;
  if (x >= 0 && y >= 0) study_->Point(x, y);
  else study_->Unpoint();
}

StudyView PageHost::StudyNow() const { return study_ ? study_->View() : StudyView{}; }

void PageHost::UpdatePanel(int width, int height) {
  panel_ = width > 0 ? PlanStudyPanelIn(width, height) : PlanStudyPanel(height);
  RenderStudyPanel(StudyNow(), panel_, panel_pixels_);
  for (uint32_t& p : panel_pixels_) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);  // to RGBA
}

PixelBox PageHost::Outline() {
  if (!panel_shown_ || !study_) return {};
  return outline_.Box(study_->View(), std::chrono::steady_clock::now());
}

void PageHost::KeyGiven() {
  ++status_.keys;
  status_.asks_since_key = 0;
  status_.waiting = false;
}

void PageHost::SetSpeedPercent(int percent) {
  speed_percent_ = percent;  // before the first run: the pacer takes (and clamps) it then
  if (!session_) return;
  session_->machine().pacer().SetSpeedPercent(percent);
  speed_percent_ = session_->machine().pacer().SpeedPercent();
}

void PageHost::StepSpeed(int delta) {
  if (!session_) return;
  session_->machine().pacer().StepSpeed(delta);
  speed_percent_ = session_->machine().pacer().SpeedPercent();
}

bool PageHost::UpdateFrame(bool blink_on, bool force) {
  if (!session_) return false;
  const Video& video = session_->machine().video();
  const bool text = snapshot_->mode == VideoMode::Text80x25;
  if (!force && video.PublishedSeq() == shown_seq_ && !(text && blink_on != shown_blink_)) return false;
  shown_seq_ = video.CopySnapshot(*snapshot_);
  shown_blink_ = blink_on;
  const int old_w = width_, old_h = height_;
  pixels_.swap(previous_);
  RenderIndexed(*snapshot_, blink_on, indexes_, width_, height_);
  IndexedToAbgr(indexes_, snapshot_->dac, pixels_);
  changed_ = Rect{0, 0, width_, height_};
  if (!force && width_ == old_w && height_ == old_h && previous_.size() == pixels_.size()) changed_ = ChangedPart();
  return true;
}

PageHost::Rect PageHost::ChangedPart() const {
  int top = height_, bottom = -1, left = width_, right = -1;
  for (int y = 0; y < height_; ++y) {
    const uint32_t* now = &pixels_[static_cast<size_t>(y) * width_];
    const uint32_t* before = &previous_[static_cast<size_t>(y) * width_];
    if (std::equal(now, now + width_, before)) continue;
    top = std::min(top, y);
    bottom = y;
    int x0 = 0, x1 = width_ - 1;
    while (now[x0] == before[x0]) ++x0;
    while (now[x1] == before[x1]) --x1;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  if (bottom < 0) return Rect{};
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

bool PageHost::FramePending() const { return session_ && session_->machine().video().PublishedSeq() != shown_seq_; }

void PageHost::OnEmpty(Keyboard& keyboard, bool blocking) {
  // From the second poll on, the pacer has published the page (an idle poll) or the
  // animation shows.
  if (++status_.asks_since_key >= 2) status_.waiting = true;
  if (blocking) {
    status_.waiting = true;
    session_->machine().video().Publish();  // the page as the program waits on it
    return;
  }
  Machine& machine = session_->machine();
  if (machine.pacer().IdleAtLastPoll()) {
    // A pure poll loop (a page's key wait): nothing happens until a key arrives, which
    // ends the yield at once; so the page sleeps long, not a hundred times a second.
    YieldUntil([this](std::chrono::microseconds max) { YieldToPage(max); },
               std::chrono::steady_clock::now() + kIdleYield, [&keyboard] { return keyboard.Count() > 0; });
  } else if (std::chrono::steady_clock::now() - last_yield_ >= kPollYieldEvery) {
    YieldToPage(std::chrono::microseconds(0));
  }
}

void PageHost::YieldToPage(std::chrono::microseconds max) {
  callbacks_.yield(max);
  last_yield_ = std::chrono::steady_clock::now();
  TakeBack();  // asked for while the program ran: it may be held now
}

void PageHost::ConsoleOut(std::string_view bytes) {
  if (callbacks_.console) callbacks_.console(ConsoleTextToUtf8(bytes));
}

}  // namespace qdv
