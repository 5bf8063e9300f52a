// The program thread of the window and terminal hosts.
#include "runner/program_runner.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

namespace qdv {

ProgramRunner::ProgramRunner(void (*routine)(), const SessionConfig& config)
    : routine_(routine),
      config_(config),
      session_(std::make_unique<Session>(config)),
      study_(std::make_unique<Study>(session_->machine(), session_->graphics())) {}

void ProgramRunner::Wire() {
  // Line input echoes inside the console: show it before every blocking key read.
  Video& video = machine().video();
  machine().keyboard().SetBeforeBlock([&video] { video.Publish(); });
  if (wiring_) wiring_(machine());
}

bool ProgramRunner::GoTo(uint64_t call, std::chrono::milliseconds timeout) {
  const StudyView view = study_->View();
  if (!view.held || Finished() || call == 0) return false;
  if (call == view.calls_started) return true;
  if (call > view.calls_started) study_->RunTo(call);
  else Rewind(call);
  return study_->WaitArrived(timeout);
}

void ProgramRunner::Rewind(uint64_t call) {
  const int speed = machine().pacer().SpeedPercent();
  study_->EndSession();
  thread_.join();
  finished_.store(false, std::memory_order_release);
  session_.reset();
  // On virtual time and unpaced up to the call, then as the session was configured.
  SessionConfig replay = config_;
  replay.virtual_time = true;
  replay.paced = false;
  replay.typed_keys.clear();  // the program saw them: they are in the history
  session_ = std::make_unique<Session>(replay);
  machine().pacer().SetSpeedPercent(speed);
  Machine& machine = session_->machine();
  const SessionConfig& config = config_;
  study_->Restart(machine, session_->graphics(), call, [&machine, &config] {
    if (!config.virtual_time) machine.clock().RunInRealTime();
    machine.pacer().Enable(config.paced);
  });
  Start();
}

void ProgramRunner::StepBack(Study::Back back) {
  if (Finished()) return;
  if (study_->View().held) {
    GoTo(study_->BackTarget(back));
    return;
  }
  study_->Pause();
  pending_back_ = back;
}

bool ProgramRunner::Tick() {
  if (!pending_back_ || !study_->View().held) return false;
  const Study::Back back = *pending_back_;
  pending_back_.reset();
  return GoTo(study_->BackTarget(back));
}

ProgramRunner::~ProgramRunner() {
  if (thread_.joinable()) {
    if (Finished()) {
      thread_.join();
    } else {
      // The program is stuck; its session must outlive it, so it is left behind.
      thread_.detach();
      (void)session_.release();
      (void)study_.release();
    }
  }
}

void ProgramRunner::Start() {
  Wire();
  // The program's thread leaves every signal to the host's (it inherits this mask).
  sigset_t all, mask;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &mask);
  thread_ = std::thread([this] {
    int code = kCrashExitCode;
    try {
      code = routine_ ? session_->RunRoutine(routine_, study_.get()) : session_->Run(study_.get());
    } catch (const StudySessionEnded&) {
      return;  // a fresh session takes its place
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> lock(crash_mutex_);
      crash_ = e.what();
      if (crash_.empty()) crash_ = "unknown exception";
    } catch (...) {
      std::lock_guard<std::mutex> lock(crash_mutex_);
      crash_ = "unknown exception";
    }
    // The last state of the screen (the text mode the program leaves) for the host.
    machine().video().Publish();
    exit_code_ = code;
    finished_.store(true, std::memory_order_release);
  });
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

int ProgramRunner::Join() {
  if (thread_.joinable()) thread_.join();
  return exit_code_;
}

void ProgramRunner::RequestStop() {
  if (!stop_requested_) {
    stop_requested_ = true;
    stop_time_ = std::chrono::steady_clock::now();
  }
  machine().keyboard().PushBreak();
}

bool ProgramRunner::StopOverdue() const {
  return stop_requested_ && !Finished() && std::chrono::steady_clock::now() - stop_time_ > kBreakGrace;
}

std::string ProgramRunner::CrashMessage() const {
  std::lock_guard<std::mutex> lock(crash_mutex_);
  return crash_;
}

void ProgramRunner::Abandon() {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(255);
}

}  // namespace qdv
