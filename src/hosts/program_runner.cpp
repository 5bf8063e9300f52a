// The program thread of the window and terminal hosts.
#include "hosts/program_runner.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "driver/program.h"
#include "graphics/graphics.h"
#include "machine/machine.h"

namespace qdv {
namespace {

std::atomic<bool> stop_signal{false};

extern "C" void OnRunnerStopSignal(int) { stop_signal.store(true); }

MachineConfig RealTimeConfig() {
  MachineConfig config;
  config.virtual_time = false;
  return config;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnRunnerStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool TakeStopSignal() { return stop_signal.exchange(false); }

ProgramRunner::ProgramRunner(void (*routine)())
    : routine_(routine),
      machine_(std::make_unique<Machine>(RealTimeConfig())), graphics_(std::make_unique<Graphics>(*machine_)) {
  machine_->pacer().Enable(true);
  // Line input echoes inside the console: show it before every blocking key read.
  Video& video = machine_->video();
  machine_->keyboard().SetBeforeBlock([&video] { video.Publish(); });
}

ProgramRunner::~ProgramRunner() {
  if (thread_.joinable()) {
    if (Finished()) {
      thread_.join();
    } else {
      // The program is stuck; the machine must outlive it, so it is left behind.
      thread_.detach();
      (void)machine_.release();
      (void)graphics_.release();
    }
  }
}

void ProgramRunner::Start() {
  thread_ = std::thread([this] {
    int code = kCrashExitCode;
    try {
      code = routine_ ? RunProgramRoutine(*machine_, *graphics_, routine_) : RunProgram(*machine_, *graphics_);
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> lock(crash_mutex_);
      crash_ = e.what();
      if (crash_.empty()) crash_ = "unknown exception";
    } catch (...) {
      std::lock_guard<std::mutex> lock(crash_mutex_);
      crash_ = "unknown exception";
    }
    // The last state of the screen (the text mode the program leaves) for the host.
    machine_->video().Publish();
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
  machine_->keyboard().PushBreak();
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
