// HOST: terminal (RunTerminalHost).
// DEPENDENCIES: a POSIX terminal (termios, poll, ioctl), libchafa (the cells' symbols;
// loaded when the first picture in cells is drawn), hosts/common (with libdeflate: the kitty
// pictures' zlib streams), runner, machine.
// LIMITATIONS: pictures only as good as the terminal answers it can show (kitty, sixel,
// else block characters); no fullscreen (the window's); the study panel only where the
// terminal has room for it beside or below the picture; a dumb terminal gets the stream host.
//
// The terminal host: the machine's screen drawn in the terminal itself (alternate screen;
// the frames, see term_frames.h; the kind of pictures, term_probe.h), keys from raw mode
// (term_keys.h), at most about 30 frames a second, only what changed, never faster than
// the terminal reads (term_output.h), at most one frame ahead of what the terminal shows
// and none larger than the link carries (term_flow.h).
//
// The terminal is restored on every way out (term_mode.h). Ctrl-Z (the terminal's suspend
// character) and SIGTSTP suspend: the terminal is restored, the machine's clock paused,
// the process stopped; continued in the foreground it enters the full screen again and
// redraws it all, continued in the background (bg) it stops again with SIGTTOU, as
// "Stopped (tty output)". A stop signal ends a suspended or background program too. The
// terminal's host keys (host_keys.h) never reach the program: Ctrl+F5 saves a screenshot,
// Ctrl+F11 / Ctrl+F12 change the speed, Ctrl+F6 turns the readable view (term_readable.h)
// on and off, Ctrl+F1 shows the study panel (term_study.h), Ctrl+F2 / F3 / F4 pause, step
// and run to the next key wait, Shift+Ctrl+F3 / F4 go back one call or to the page's first,
// as in the window (the title shows the speed and "paused"), and while the program is held
// the arrow keys move the panel's pixel cursor. The host key it does not take (Alt+Enter)
// reaches the program as the PC's key.
// A "dumb" terminal (TERM unset or dumb) gets the stream host instead, with one line where
// the graphics would be. After restoring, the console's copy is printed: the same bytes as
// the stream host's transcript (code page 437 shown as UTF-8), its last line ended so that
// the shell's prompt starts a line of its own; the host's messages follow on standard error.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/common/cp437.h"
#include "hosts/common/host.h"
#include "hosts/common/host_keys.h"
#include "hosts/common/screenshot.h"
#include "hosts/common/shown_text.h"
#include "hosts/common/stop_signals.h"
#include "hosts/common/transcript.h"
#include "hosts/terminal/term_flow.h"
#include "hosts/terminal/term_frames.h"
#include "hosts/terminal/term_keys.h"
#include "hosts/terminal/term_mode.h"
#include "hosts/terminal/term_output.h"
#include "hosts/terminal/term_parts.h"
#include "hosts/terminal/term_pictures.h"
#include "hosts/terminal/term_probe.h"
#include "hosts/terminal/term_screen.h"
#include "hosts/terminal/term_study.h"
#include "machine/machine.h"
#include "runner/program_runner.h"

namespace qdv {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kFrameInterval = std::chrono::milliseconds(33);
constexpr auto kEscTimeout = std::chrono::milliseconds(30);
constexpr auto kIdleLook = std::chrono::milliseconds(10);
constexpr int kProbeTimeoutMs = 300;
// Restoring the terminal, the console's copy and the messages together, for a terminal
// that does not read: every way out ends within half a second so.
constexpr auto kEndingTime = std::chrono::milliseconds(300);
constexpr auto kLastReplyWait = std::chrono::milliseconds(100);  // a status reply, at the end and before a suspension
constexpr int kDefaultCellW = 8, kDefaultCellH = 16;
constexpr char kReadableNote[] =
    "text as characters (Ctrl+F6: as pixels); full pictures in a larger terminal, or one with sixel or kitty";
constexpr char kNoGraphicsNote[] =
    "qdvdemo: the graphics need a terminal with cursor addressing (TERM is unset or dumb); keys still work\n";

TermSize ReadSize(int fd, const TermSize& before) {
  TermSize s = before;
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    s.cols = ws.ws_col;
    s.rows = ws.ws_row;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      s.cell_w = ws.ws_xpixel / ws.ws_col;
      s.cell_h = ws.ws_ypixel / ws.ws_row;
    }
  }
  return s;
}

// Milliseconds until `end`, at least 1.
int MsUntil(SteadyClock::time_point end) {
  return std::max(
      1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count()));
}

// Messages for the person, on standard error (bounded: the terminal may not read).
void Tell(const std::string& text, SteadyClock::time_point end_by = SteadyClock::now() + kEndingTime) {
  TermOutput::WriteMessage(STDERR_FILENO, text.data(), text.size(), MsUntil(end_by));
}

class TerminalHost {
 public:
  // `asked`: the start-up queries were sent; `answers`: the terminal answered them.
  TerminalHost(const HostSettings& settings, TermOutput& out, GraphicsMethod method, ColorDepth depth, bool titles,
               bool asked, bool answers)
      : settings_(settings), out_(out), frames_(method, depth), titles_(titles), flow_(asked, answers) {}

  int Run(TermSize size, const std::string& typed_early);
  // A message for the end, after the program's.
  void NoteForTheEnd(std::string text) { late_note_ += text; }

 private:
  void ReadInput();
  void HandleKeys();
  void HostKey(HostAction action);
  void Stop();
  void TakeLastReply();
  void EndPicture();
  void Suspend();
  void Draw();
  void Send(std::string output, bool ping = false);
  void SetTitle(const std::string& extra = {});

  const HostSettings& settings_;
  TermOutput& out_;
  TermFrames frames_;
  bool titles_;
  std::unique_ptr<ProgramRunner> runner_;
  std::unique_ptr<TermStudyPanel> panel_;
  TermSize size_;
  TermKeyDecoder decoder_;
  std::vector<TermKey> keys_;
  SteadyClock::time_point last_byte_ = SteadyClock::now();
  SteadyClock::time_point last_draw_{};
  bool stopping_ = false;  // asked to end: not suspended any more
  TermFlow flow_;
  std::string extra_;  // escape output to send with the next frame (the title)
  std::string messages_;
  std::string late_note_;
  std::string console_;  // the console's copy, printed once the terminal is restored
  std::unique_ptr<Transcript> transcript_;
};

void TerminalHost::SetTitle(const std::string& extra) {
  if (!titles_) return;
  const std::string held = runner_->study().Paused() ? " - paused" : "";
  const std::string text = frames_.Readable() ? " - " + std::string(kReadableNote) : "";
  extra_ += "\x1b]0;" + settings_.program_name + " - speed " +
            Pacer::SpeedLabel(runner_->machine().pacer().SpeedPercent()) + held + text + extra + "\x07";
}

void TerminalHost::HostKey(HostAction action) {
  Pacer& pacer = runner_->machine().pacer();
  switch (action) {
    case HostAction::Screenshot: {
      const VideoSnapshot& frame = frames_.TakeFrame(runner_->machine().video());
      const auto path = SaveScreenshot(frame, settings_.screenshot_directory, settings_.program_name);
      const std::string note =
          path ? "screenshot saved as " + ShownText(path->string()) : "could not write the screenshot";
      messages_ += settings_.program_name + ": " + note + "\n";
      SetTitle(" - " + note);
      break;
    }
    case HostAction::ReadableText: frames_.ToggleReadable(); break;
    case HostAction::Slower:
    case HostAction::Faster:
      pacer.StepSpeed(action == HostAction::Faster ? 1 : -1);
      SetTitle();
      break;
    case HostAction::StudyPanel:
      panel_->Toggle();
      frames_.Redraw();
      break;
    case HostAction::StudyPause:
      runner_->study().TogglePause();
      SetTitle();
      break;
    case HostAction::StudyStep:
      runner_->study().Step();
      SetTitle();
      break;
    case HostAction::StudyRunToKeyWait:
      runner_->study().RunToKeyWait();
      SetTitle();
      break;
    case HostAction::StudyBack:
    case HostAction::StudyBackToPageStart:
      runner_->StepBack(action == HostAction::StudyBack ? Study::Back::OneCall : Study::Back::PageStart);
      frames_.Redraw();
      break;
    default:  // the terminal takes no other host key (HostActionFor)
      break;
  }
}

void TerminalHost::HandleKeys() {
  Keyboard& keyboard = runner_->machine().keyboard();
  for (const TermKey& k : keys_) {
    if (k.is_break) {
      keyboard.PushBreak();
    } else if (const HostAction action =
                   HostActionFor(k.word, KeyHost::Terminal, runner_->study().View().held, k.shift);
               action == HostAction::StudyPoint) {
      panel_->Move(k.word, k.shift, frames_.Frame().width, frames_.Frame().height);
    } else if (action != HostAction::None) {
      HostKey(action);
    } else {
      keyboard.Push(k.word);
    }
  }
  keys_.clear();
}

void TerminalHost::ReadInput() {
  uint8_t buf[256];
  const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n == 0) Stop();  // the terminal went away
  if (n <= 0) return;
  const int suspend = term_mode::SuspendChar();
  size_t start = 0;
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    if (suspend < 0 || buf[i] != suspend) continue;
    decoder_.Feed(buf + start, i - start, keys_);
    HandleKeys();
    Suspend();
    start = i + 1;
  }
  decoder_.Feed(buf + start, static_cast<size_t>(n) - start, keys_);
  HandleKeys();
  last_byte_ = SteadyClock::now();
  if (decoder_.TakeStatusReports() > 0) flow_.Replied(SteadyClock::now());
}

// The reply to the last request, read before the terminal goes back to the shell (which
// would take it for typed input), for a short while; keys typed meanwhile are kept.
void TerminalHost::TakeLastReply() {
  const auto end = SteadyClock::now() + kLastReplyWait;
  while (flow_.ReplyDue() && term_mode::Foreground()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return;
    uint8_t buf[256];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) return;
    decoder_.Feed(buf, static_cast<size_t>(n), keys_);
    if (decoder_.TakeStatusReports() > 0) flow_.Replied(SteadyClock::now());
  }
}

void TerminalHost::Stop() {
  stopping_ = true;
  runner_->RequestStop();
}

// The frame on its way is dropped; a kitty picture cut short is ended, so that the
// terminal takes what follows as usual.
void TerminalHost::EndPicture() {
  const bool open = frames_.DropPicture(out_.Busy());
  out_.Abort();
  if (open)
    TermOutput::EmergencyWrite(KittyParts::kEnd, sizeof KittyParts::kEnd - 1,
                               MsUntil(SteadyClock::now() + kLastReplyWait));
}

void TerminalHost::Suspend() {
  Clock& clock = runner_->machine().clock();
  clock.Pause();
  EndPicture();
  TakeLastReply();
  const bool back = term_mode::StopUntilForeground();
  term_mode::TakeContinued();
  clock.Resume();
  if (!back) return;  // a stop signal: the host ends
  term_mode::Reenter();
  size_ = ReadSize(STDOUT_FILENO, size_);
  frames_.Forget();
  SetTitle();
}

void TerminalHost::Draw() {
  if (flow_.WantsPing()) return Send({}, true);  // the round trip first: it sets the budget
  const bool readable = frames_.Readable();
  std::optional<std::string> output = frames_.Next(runner_->machine().video(), *panel_, runner_->study().texts(), size_,
                                                   flow_.Budget(), last_draw_, !extra_.empty());
  if (frames_.Readable() != readable) SetTitle();
  if (output) Send(std::move(*output));
}

// A frame to the terminal, with the title and the status request; an empty one when the
// round trip is to be measured.
void TerminalHost::Send(std::string output, bool ping) {
  std::string frame = extra_ + output;
  extra_.clear();
  if (frame.empty() && !ping) return;
  const auto now = SteadyClock::now();
  frame += flow_.Sent(frame.size(), now);
  out_.Submit(std::move(frame));
  last_draw_ = now;
}

int TerminalHost::Run(TermSize size, const std::string& typed_early) {
  size_ = size;
  const SessionConfig session = SessionFor(settings_, ProgramRunner::RealTimeSession());
  runner_ = std::make_unique<ProgramRunner>(settings_.program, session);
  panel_ = std::make_unique<TermStudyPanel>(runner_->study());
  runner_->machine().pacer().SetSpeedPercent(settings_.speed_percent);
  // Program thread; console_ is read once the program thread has been joined. Each session
  // (a step back starts a fresh one) adds only what is new.
  runner_->SetWiring([this](Machine& machine) {
    transcript_ = std::make_unique<Transcript>(machine.video(), [this](std::string_view bytes) { console_ += bytes; });
    machine.console().SetSink([this](std::string_view bytes) {
      if (runner_->study().Echoes()) transcript_->Write(bytes);
    });
  });
  SetTitle();
  sigset_t mask;
  term_mode::BlockHostSignals(&mask);  // the program's thread leaves them to this one
  runner_->Start();
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  decoder_.Feed(reinterpret_cast<const uint8_t*>(typed_early.data()), typed_early.size(), keys_);
  HandleKeys();

  while (!runner_->Finished()) {
    if (runner_->Tick()) frames_.Redraw();
    // Sleep until the next frame may be drawn; when it may be drawn already, look for a
    // new one every 10 ms.
    const auto now = SteadyClock::now();
    SteadyClock::duration wait = kFrameInterval - (now - last_draw_);
    if (wait <= SteadyClock::duration::zero()) wait = kIdleLook;
    if (decoder_.Pending()) wait = std::min<SteadyClock::duration>(wait, kEscTimeout - (now - last_byte_));
    const int timeout_ms =
        std::max(1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    // In the background (only while ending) the terminal is neither read nor written.
    const bool foreground = term_mode::Foreground();
    pollfd fds[2] = {{STDIN_FILENO, static_cast<short>(foreground ? POLLIN : 0), 0},
                     {out_.fd(), static_cast<short>(foreground && out_.Busy() ? POLLOUT : 0), 0}};
    const int ready = poll(fds, 2, timeout_ms);
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      ReadInput();
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      Stop();
    }
    if (out_.Busy()) out_.Pump();
    if (out_.Failed()) Stop();
    if (decoder_.Pending() && SteadyClock::now() - last_byte_ >= kEscTimeout) {
      decoder_.Timeout(keys_);
      HandleKeys();
    }
    if (TakeStopSignal()) Stop();
    const bool suspend = term_mode::TakeSuspendRequest();
    if (!stopping_ && (suspend || !term_mode::Foreground())) Suspend();
    if (term_mode::TakeContinued() &&
        term_mode::Foreground()) {  // stopped from outside (SIGSTOP): the shell may have reset it
      term_mode::Reenter();
      frames_.Forget();
    }
    if (runner_->StopOverdue()) {
      term_mode::Restore();
      Tell("qdvdemo: the program did not stop; ended.\n");
      ProgramRunner::Abandon();
    }
    if (term_mode::TakeResized()) {
      size_ = ReadSize(STDOUT_FILENO, size_);
      frames_.Redraw();
    }
    if (out_.Busy() || SteadyClock::now() - last_draw_ < kFrameInterval || !term_mode::Foreground() ||
        flow_.Awaiting(SteadyClock::now()))
      continue;
    Draw();
  }

  const int code = runner_->Join();
  EndPicture();
  TakeLastReply();
  const auto end_by = SteadyClock::now() + kEndingTime;
  term_mode::Restore();
  transcript_->EndLine();
  const std::string copy = ConsoleTextToUtf8(console_);
  TermOutput::EmergencyWrite(copy.data(), copy.size(), MsUntil(end_by));
  const std::string crash = runner_->CrashMessage();
  if (!crash.empty()) messages_ += "qdvdemo: internal error: " + crash + "\n";
  if (const std::string why = CellsWithoutChafa(); !why.empty())
    messages_ +=
        settings_.program_name + ": pictures in half blocks, libchafa could not be loaded (" + ShownText(why) + ")\n";
  Tell(messages_ + late_note_, end_by);
  return code;
}

}  // namespace

int RunTerminalHost(const HostSettings& settings) {
  // A terminal that cannot place its cursor ("dumb") gets the plain stream, its lines as
  // typed (with their echo), and a word where the graphics would be.
  const char* term = std::getenv("TERM");
  const bool dumb = term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
  if (dumb) return RunStreamHost(settings, kNoGraphicsNote);
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return RunStreamHost(settings);
  TermOutput out;
  if (!out.Open(STDOUT_FILENO) || !term_mode::Enter(STDIN_FILENO)) {
    out.Close();
    return RunStreamHost(settings);
  }
  InstallStopSignals(BlockedCalls::Restart);

  const char* forced = std::getenv("QDVDEMO_GRAPHICS");
  ProbeReplies replies;
  const bool probe = ShouldProbe(forced, term);
  if (probe) replies = ProbeTerminal(STDIN_FILENO, kProbeTimeoutMs);
  bool valid = true;
  const GraphicsMethod method = ChooseGraphics(forced, term, replies, &valid);
  if (method == GraphicsMethod::Kitty) term_mode::SetLeaveExtra(kKittyDeleteAll);
  TermSize size = ReadSize(STDOUT_FILENO, TermSize{});
  if (size.cell_w <= 0 || size.cell_h <= 0) {
    size.cell_w = replies.cell_w > 0 ? replies.cell_w : kDefaultCellW;
    size.cell_h = replies.cell_h > 0 ? replies.cell_h : kDefaultCellH;
  }
  const bool linux_console = std::strcmp(term, "linux") == 0;
  TerminalHost host(settings, out, method, ColorDepthFor(term, std::getenv("COLORTERM")), !linux_console, probe,
                    replies.answered);
  if (!valid) {
    host.NoteForTheEnd("qdvdemo: QDVDEMO_GRAPHICS=" + ShownText(forced) +
                       " is none of kitty, sixel, sextants, blocks, quadrants, halfblocks; used " +
                       GraphicsMethodName(method) + "\n");
  }
  const int code = host.Run(size, replies.rest);
  out.Close();
  return code;
}

}  // namespace qdv
