// Study mode's record and gate.
#include "runner/study.h"

#include <algorithm>

#include "graphics/graphics.h"
#include "machine/machine.h"
#include "runner/call_text.h"

namespace qdv {
namespace {

constexpr auto kBreakCheck = std::chrono::milliseconds(20);  // a held program looks for Ctrl-Break

// KeyPressed counts as a key wait though it does not block; ReadLine blocks but is not a key wait.
bool IsKeyWait(std::string_view name) { return name == "KeyPressed" || name == "ReadKey"; }
bool IsBlockingRead(std::string_view name) { return name == "ReadKey" || name == "ReadLine"; }
bool BeginsPage(std::string_view name) { return name == "ClearScreen" || name == "SetGraphMode"; }

// Calls that may change the screen without the library counting pixels.
bool MayWriteScreen(std::string_view name) {
  return name == "CallInterrupt" || name == "WriteText" || name == "WriteLine" || name == "ClearTextScreen" ||
         name == "ReadLine";
}

CallRecorder::Stored Store(const TraceCall& call) {
  return CallRecorder::Stored{std::string(call.name), call.args, call.text, call.result};
}

}  // namespace

Study::Study(Machine& machine, const Graphics& graphics) : machine_(&machine), graphics_(&graphics) { Watch(); }

// The watcher belongs to one machine's keyboard, so Restart must call this again after it changes
// machine_.
void Study::Watch() {
  machine_->keyboard().SetWatcher([this](uint16_t word, bool replayed) { KeySeen(word, replayed); });
}

void Study::Restart(Machine& machine, const Graphics& graphics, uint64_t call, std::function<void()> arrived) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    machine_ = &machine;
    graphics_ = &graphics;
    // held_ can still be true here: the throw that ended the last session left Hold before its
    // cleanup.
    paused_ = run_to_key_wait_ = held_ = end_session_ = false;
    steps_ = 0;
    next_.reset();
    running_.reset();
    calls_.clear();
    state_ = LibraryState{};
    calls_done_ = 0;
    calls_started_.store(0);
    last_changed_ = PixelBox{};
    last_changed_number_ = 0;
    title_.clear();
    fed_ = unseen_replayed_ = 0;
    hold_at_ = call;
    arrived_ = std::move(arrived);
    // Calls up to the old frontier are repeats. With a frontier of 50, Echoes() first becomes true
    // at call 51.
    quiet_through_ = history_.frontier();
    // Replay can only set paused_; without an armed gate, Before would return ahead of Hold and
    // the program would run past the call wanted.
    gate_armed_.store(true);
    page_title_ = PageTitle{};
    pixels_ = ChangedPixels{};
    writers_.clear();
    tracking_ = false;
  }
  texts_.Clear();
  Watch();
}

// Only Hold's wait loop reads this flag, so a program that is still running goes on until it is
// next held.
void Study::EndSession() {
  std::lock_guard<std::mutex> lock(mutex_);
  end_session_ = true;
  changed_.notify_all();
}

// Unlike Resume, this leaves the history's future in place, so its keys are given again on the
// way.
void Study::RunTo(uint64_t call) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;
  run_to_key_wait_ = false;
  steps_ = 0;
  hold_at_ = call;
  gate_armed_.store(true, std::memory_order_release);
  changed_.notify_all();
}

// Keys are in call order and fed_ is the next one to look at. With keys at calls 3, 7 and 7, call
// 7 pushes the last two and leaves fed_ at 3. A key the keyboard does not accept still counts as
// fed, but not as unseen.
void Study::Replay(std::unique_lock<std::mutex>& lock, uint64_t number, const TraceCall& call) {
  const std::vector<StudyHistory::Key>& keys = history_.keys();
  for (; fed_ < keys.size() && keys[fed_].call <= number; ++fed_) {
    if (keys[fed_].call < number) continue;
    if (machine_->keyboard().PushReplayed(keys[fed_].word)) ++unseen_replayed_;
  }
  if (hold_at_ == 0) return;
  // A blocking read that nothing answers: not a recorded key, nor the scan code of an
  // extended key whose 0 the last ReadKey gave.
  const bool answered = call.name == "ReadKey" && machine_->console().ScanPending();
  const bool no_key = IsBlockingRead(call.name) && machine_->keyboard().Count() == 0 && !answered;
  // Short of the target, only a read that would block with nothing to answer it stops the run
  // early.
  if (number < hold_at_ && !no_key) return;
  hold_at_ = 0;
  paused_ = true;
  if (arrived_) {
    // The callback runs unlocked, so it may call members that take the mutex. WaitArrived stays
    // false meanwhile, because held_ is not set until Hold.
    lock.unlock();
    arrived_();
    lock.lock();
    arrived_ = nullptr;
  }
}

// A key the program found waiting for the first time: one given again is in the history
// already; one typed is history from now on, and the future it replaces is dropped.
void Study::KeySeen(uint16_t word, bool replayed) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (replayed) {
    if (unseen_replayed_ > 0) --unseen_replayed_;
    return;
  }
  if (word == Keyboard::kBreakWord) return;  // a Ctrl-Break ends the program
  const uint64_t number = calls_started_.load(std::memory_order_relaxed);
  // Keys given again but still unseen come after this one. With fed_ at 3 and two unseen, the new
  // key goes in at index 1 and fed_ becomes 4, so it still points at the next key to give.
  history_.InsertKey(fed_ - unseen_replayed_, StudyHistory::Key{number, word});
  ++fed_;
  // Drops later calls only; keys still waiting from this same call stay in the history.
  history_.DropAfter(number);
}

// The order matters: the history learns of the call first, then Replay may ask for a hold, and
// only then is the gate tested. Whatever After compares against is taken before the call can run.
void Study::Before(const TraceCall& call) {
  const uint64_t number = calls_started_.fetch_add(1, std::memory_order_relaxed) + 1;
  page_title_.See(call);
  texts_.Before(call, *graphics_);
  const bool track = track_.load(std::memory_order_relaxed);
  // When tracking comes on, the comparison starts afresh, so changes made while it was off are not
  // put down to this call.
  if (track && !tracking_) pixels_.Reset();
  // Kept for After, so a host that switches tracking during the call has no effect until the next
  // Before.
  tracking_ = track;
  pixels_before_ = graphics_->PixelsWritten();
  mode_sets_before_ = machine_->video().ModeSets();
  std::unique_lock<std::mutex> lock(mutex_);
  history_.Reached(number);
  if (BeginsPage(call.name)) history_.PageBegins(number);
  Replay(lock, number, call);
  if (!gate_armed_.load(std::memory_order_acquire)) return;
  if (run_to_key_wait_ && IsKeyWait(call.name)) {
    run_to_key_wait_ = false;
    paused_ = true;
  }
  if (paused_) Hold(lock, call);
  // Hold may have ended the pause, so the gate is worked out again; it stays armed while a pause,
  // a run to a key wait or a numbered hold is outstanding.
  gate_armed_.store(paused_ || run_to_key_wait_ || hold_at_ != 0, std::memory_order_release);
}

// Waits at the gate with the clock stopped until a step, a resume or a Ctrl-Break.
void Study::Hold(std::unique_lock<std::mutex>& lock, const TraceCall& call) {
  // A step granted earlier lets this call through without stopping the clock or showing the
  // program as held.
  if (steps_ > 0) {
    --steps_;
    return;
  }
  Keyboard& keyboard = machine_->keyboard();
  Clock& clock = machine_->clock();
  // What the host shows while the program is held is video memory after the last call that ran.
  lock.unlock();
  machine_->video().Publish();
  lock.lock();
  next_ = Store(call);
  held_ = true;
  changed_.notify_all();
  clock.Freeze();
  while (paused_ && steps_ == 0) {
    // The throw skips the Thaw below and leaves held_ and next_ set; Restart clears both fields
    // for the next session.
    if (end_session_) throw StudySessionEnded{};
    // Ending the pause lets the held call run, and the program then meets the Ctrl-Break itself.
    if (keyboard.BreakPending()) {
      paused_ = false;
      run_to_key_wait_ = false;
      break;
    }
    if (yield_) {
      // The host runs on this same thread during the yield, and its calls to Step, Resume or View
      // take the mutex, so holding it here would deadlock.
      lock.unlock();
      yield_(kBreakCheck);
      lock.lock();
    } else {
      // The timeout bounds how long a Ctrl-Break goes unnoticed; changes made by the host wake the
      // wait at once.
      changed_.wait_for(lock, kBreakCheck);
    }
  }
  clock.Thaw();
  // The released call uses up one step. With three steps queued, this call leaves two, the next
  // two calls pass at the top of Hold, and the fourth is held.
  if (paused_ && steps_ > 0) --steps_;
  held_ = false;
  if (paused_) running_ = std::move(next_);  // a step: the pause waits for this call's end
  // A moved-from optional still has a value, so the reset is needed after a step too.
  next_.reset();
  changed_.notify_all();
}

// Works on the program thread's own data first, then takes the lock once to publish the call, its
// state and its box together, so View never sees a call counted but not recorded.
void Study::After(const TraceCall& call) {
  texts_.After(call, machine_->video());
  PixelBox box;
  if (tracking_ && machine_->video().IsGraphics()) {
    // The screen compare is costly, so it runs only if the pixel count or the mode-set count moved
    // during the call, or the call can write without being counted.
    const bool drew = graphics_->PixelsWritten() != pixels_before_ ||
                      machine_->video().ModeSets() != mode_sets_before_ || MayWriteScreen(call.name);
    if (drew) {
      const uint64_t number = calls_done_ + 1;  // this call's (calls_done_ changes on this thread only)
      box = pixels_.Take(machine_->video(), number);
      KeepWriter(number, call);
    }
  } else if (tracking_) {
    // In text mode there is no picture to compare, so tracking begins again with the next graphics
    // picture.
    pixels_.Reset();
  }
  const LibraryState state = ReadLibraryState(*graphics_);
  CallRecorder::Stored stored = Store(call);

  std::lock_guard<std::mutex> lock(mutex_);
  running_.reset();
  ++calls_done_;
  state_ = state;
  title_ = page_title_.title();
  // A call that changed nothing leaves the previous box and number standing.
  if (!box.Empty()) {
    last_changed_ = box;
    last_changed_number_ = calls_done_;
  }
  // Calls 5, 6 and 7, if identical, become one entry with number 7, three repeats and a box around
  // all their changes.
  if (!calls_.empty() && SameCall(calls_.back().call, stored)) {
    StudyCall& last = calls_.back();
    ++last.repeats;
    last.number = calls_done_;
    last.state = state;
    last.changed = last.changed.United(box);
  } else {
    calls_.push_back(StudyCall{calls_done_, std::move(stored), 1, state, box});
    if (calls_.size() > kKeptCalls) calls_.pop_front();
  }
  changed_.notify_all();
}

// The call's text for the pixels it wrote; the calls no pixel names any more go once there
// are more of them than pixels.
void Study::KeepWriter(uint64_t number, const TraceCall& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  writers_[number] = Store(call);
  // Pruning leaves no more entries than Writers() has, so the margin of 1024 spares a full pass
  // over the pixels on each drawing call.
  if (writers_.size() <= pixels_.Writers().size() + 1024) return;
  std::map<uint64_t, CallRecorder::Stored> named;
  for (const uint64_t w : pixels_.Writers()) {
    // One call usually wrote many pixels, so a writer already copied needs no second lookup.
    if (named.count(w)) continue;
    const auto found = writers_.find(w);
    if (found != writers_.end()) named.insert(*found);
  }
  writers_ = std::move(named);
}

void Study::Point(int x, int y) {
  std::lock_guard<std::mutex> lock(mutex_);
  pointed_ = std::make_pair(x, y);
}

void Study::Unpoint() {
  std::lock_guard<std::mutex> lock(mutex_);
  pointed_.reset();
}

// Does not interrupt a running call: the hold comes at the next Before. Steps still queued are
// cancelled.
void Study::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
  steps_ = 0;
  gate_armed_.store(true, std::memory_order_release);
  changed_.notify_all();
}

void Study::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Held before call 40 of a history that reached 90, this drops what came after 40 and sets the
  // frontier to 40; keys of call 40 itself stay.
  history_.DropAfter(Position());  // resumed in the past, the program makes a new future
  hold_at_ = 0;
  paused_ = false;
  run_to_key_wait_ = false;
  steps_ = 0;
  gate_armed_.store(false, std::memory_order_release);
  changed_.notify_all();
}

void Study::TogglePause() {
  bool paused;
  {
    // The lock must be released before Resume or Pause, which take the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    paused = paused_;
  }
  if (paused) Resume();
  else Pause();
}

void Study::Step() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (paused_ && held_) ++steps_;  // while a call still runs, the pause itself is the step
  paused_ = true;
  run_to_key_wait_ = false;
  gate_armed_.store(true, std::memory_order_release);
  changed_.notify_all();
}

// If the held call is itself a key wait, it is not held again, since its test in Before is already
// past.
void Study::RunToKeyWait() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;  // the held call goes on; the next key wait is held
  steps_ = 0;
  run_to_key_wait_ = true;
  gate_armed_.store(true, std::memory_order_release);
  changed_.notify_all();
}

void Study::TrackChanges(bool on) { track_.store(on, std::memory_order_relaxed); }

bool Study::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

StudyView Study::View() const {
  std::lock_guard<std::mutex> lock(mutex_);
  StudyView view;
  view.title = title_;
  view.calls.assign(calls_.begin(), calls_.end());
  view.state = state_;
  view.paused = paused_;
  view.held = held_;
  view.next = next_;
  view.running = running_;
  view.calls_done = calls_done_;
  view.calls_started = calls_started_.load(std::memory_order_relaxed);
  view.last_changed = last_changed_;
  view.last_changed_number = last_changed_number_;
  // Held, the program waits in Hold: its screen and the writers stand still.
  const Video& video = machine_->video();
  // Video memory and the pixel writers change on the program thread outside this lock, so they are
  // read only while that thread waits in Hold.
  if (held_ && pointed_ && video.IsGraphics()) {
    const auto [x, y] = *pointed_;
    if (x >= 0 && y >= 0 && x < video.Width() && y < video.Height()) {
      PointedPixel p;
      p.x = x;
      p.y = y;
      p.view_x = x - state_.view_x1;
      p.view_y = y - state_.view_y1;
      // Pixels lie row by row: at width 320, pixel (10, 2) is at index 650. The DAC has three
      // levels per colour, so colour 5 starts at index 15.
      p.colour = video.Pixels()[static_cast<size_t>(y) * video.Width() + x];
      p.r = video.Dac()[p.colour * 3u];
      p.g = video.Dac()[p.colour * 3u + 1];
      p.b = video.Dac()[p.colour * 3u + 2];
      p.writer = pixels_.WriterAt(x, y);
      const auto found = writers_.find(p.writer);
      if (found != writers_.end()) p.writer_call = found->second;
      view.pointed = p;
    }
  }
  return view;
}

uint64_t Study::Position() const { return calls_started_.load(std::memory_order_relaxed); }

uint64_t Study::BackTarget(Back back) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t now = Position();
  // Held before call 12, one call back is 11; while running, call 12 has already begun, so the
  // target is 12 itself.
  uint64_t target = held_ ? now - 1 : now;
  if (back == Back::PageStart) {
    target = history_.PageStartOf(now);
    // With pages starting at 10 and 20 and the program held at 20, looking up call 19 gives 10.
    if (held_ && target == now && now > 1) target = history_.PageStartOf(now - 1);
  }
  // A held program can only go to an earlier call, so held before call 1 the answer is 0.
  return target >= 1 && (target < now || !held_) ? target : 0;
}

StudyTimeline Study::Timeline() const {
  std::lock_guard<std::mutex> lock(mutex_);
  StudyTimeline line;
  line.now = Position();
  line.first = history_.PageStartOf(line.now);
  line.last = std::max(history_.PageEndOf(line.first), line.now);
  return line;
}

bool Study::WaitArrived(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // Just after RunTo, held_ may still be true from the old hold; hold_at_ stays nonzero until the
  // new one is reached.
  return changed_.wait_for(lock, timeout, [&] { return held_ && hold_at_ == 0; });
}

bool Study::WaitHeld(uint64_t calls_done, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The count tells a new hold from the old one: after Step, held_ stays true until the program
  // thread wakes.
  return changed_.wait_for(lock, timeout, [&] { return held_ && calls_done_ >= calls_done; });
}

bool Study::WaitHeldBefore(uint64_t call, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // A held call has already been counted as begun, so being held before call 8 satisfies a wait
  // for 8.
  return changed_.wait_for(lock, timeout, [&] { return held_ && calls_started_.load() >= call; });
}

}  // namespace qdv
