// The program thread of the interactive hosts (window and terminal): a session on real
// time with the pace of a period PC, its program on a thread of its own, while the host's
// loop runs on the main thread.
//
// Stopping from outside (a closed window, SIGINT, SIGTERM, SIGHUP) is a Ctrl-Break; if
// the program has not ended about two seconds later, the host restores the display and
// ends the process with exit code 255 (Abandon). An exception escaping the program
// thread ends it with exit code 255 and a message for standard error.
//
// Study mode's step back (Rewind) ends the held program and starts the next session of the
// same history in its place (study.h): the host reaches the session only through machine()
// and study(), so it sees the new one at once, and gives the wiring that every session's
// machine gets before its program starts (the console's sink, for one).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runner/session.h"
#include "runner/study.h"

namespace qdv {

class ProgramRunner {
 public:
  static constexpr std::chrono::milliseconds kBreakGrace{2000};
  static constexpr int kCrashExitCode = 255;

  // Runs the whole program, or (tests) just `routine` the same way. The default session
  // is on real time and paced.
  explicit ProgramRunner(void (*routine)() = nullptr, const SessionConfig& config = RealTimeSession());
  static SessionConfig RealTimeSession() {
    SessionConfig config;
    config.virtual_time = false;
    config.paced = true;
    return config;
  }
  ~ProgramRunner();
  ProgramRunner(const ProgramRunner&) = delete;
  ProgramRunner& operator=(const ProgramRunner&) = delete;

  Machine& machine() { return session_->machine(); }
  // Study mode: the record of the program's calls and the gate that holds it (runner/study.h).
  Study& study() { return *study_; }

  // Starts the program thread.
  void Start();
  // True once the program thread has ended.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits for the program thread and returns the program's exit code.
  int Join();
  // The host's wiring of each session's machine (the first one's included, at Start).
  void SetWiring(std::function<void(Machine&)> wiring) { wiring_ = std::move(wiring); }
  // Host thread, while the program is held: goes back to the `call`th call (or on to it:
  // then the program runs there in this session) and waits up to `timeout` for the program
  // to be held there. False if it was not held, or did not arrive in time.
  bool GoTo(uint64_t call, std::chrono::milliseconds timeout = kGoToWait);
  // Shift+Ctrl+F3 / F4: GoTo the target Study::BackTarget names; a running program is
  // paused first and goes back once held (see Tick).
  void StepBack(Study::Back back);
  // The host's loop, every turn: carries out a step back asked for before the program was
  // held; true when it did.
  bool Tick();
  static constexpr std::chrono::milliseconds kGoToWait{30'000};

  // Ctrl-Break from outside the program; the first call starts the grace period.
  void RequestStop();
  // A stop was requested more than kBreakGrace ago and the program still runs.
  bool StopOverdue() const;
  // What escaped the program thread, if anything (empty otherwise).
  std::string CrashMessage() const;
  // Ends the process at once with exit code 255 (the host has restored the display).
  [[noreturn]] static void Abandon();

 private:
  void Wire();
  // Ends the held program's thread and starts a fresh session replaying up to `call`.
  void Rewind(uint64_t call);

  void (*routine_)() = nullptr;
  SessionConfig config_;
  std::function<void(Machine&)> wiring_;
  std::optional<Study::Back> pending_back_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<Study> study_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
  int exit_code_ = 0;
  mutable std::mutex crash_mutex_;
  std::string crash_;
  bool stop_requested_ = false;
  std::chrono::steady_clock::time_point stop_time_{};
};

}  // namespace qdv
