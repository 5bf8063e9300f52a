// The program thread of the window and terminal hosts.
#include "runner/program_runner.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

namespace qdv {

ProgramRunner::ProgramRunner(void (*routine)(), const SessionConfig& config)
    : routine_(routine),
      session_(std::make_unique<Session>(config)),
      study_(std::make_unique<Study>(session_->machine(), session_->graphics())) {
  // Line input echoes inside the console: show it before every blocking key read.
  Video& video = machine().video();
  machine().keyboard().SetBeforeBlock([&video] { video.Publish(); });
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
  thread_ = std::thread([this] {
    int code = kCrashExitCode;
    try {
      code = routine_ ? session_->RunRoutine(routine_, study_.get()) : session_->Run(study_.get());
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
