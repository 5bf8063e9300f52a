// The page's WebAssembly side: the PageHost behind a few exported functions for the page's
// script (web/page.js). The program's waits suspend the WebAssembly stack (Asyncify) and
// hand the page's thread to the browser until a key arrives or the wait's time is up.
//
// The script calls qdv_run with ccall's async option (its promise ends with the program),
// and the others directly (not through ccall, which takes any call during a suspension for
// an asynchronous one) from its event handlers while the program waits.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "hosts/common/sharp_scaling.h"
#include "hosts/web/page_host.h"
#include "machine/pacer.h"

namespace {

constexpr size_t kKeyCodeBytes = 32;

// Suspends the program until the page wakes it (a key) or `max_ms` have passed.
EM_ASYNC_JS(void, PageYield, (double max_ms), { await Module.qdvPage.yield(max_ms); });

EM_JS(void, PageConsole, (const char* text, int length), { Module.qdvPage.console(UTF8ToString(text, length)); });

qdv::PageHost& Host() {
  static qdv::PageHost host(
      qdv::PageCallbacks{
          .yield = [](std::chrono::microseconds max) { PageYield(static_cast<double>(max.count()) / 1000.0); },
          .console = [](std::string_view text) { PageConsole(text.data(), static_cast<int>(text.size())); },
      },
      "/data");
  return host;
}

}  // namespace

extern "C" {

// The kit's entry on the page (<qdv/run.h>): the main of a program of the kit names its
// routine and returns; the runtime stays, and the page's script runs the routine with
// qdv_run. qdvdemo's page has no main and runs qdvdemo's own program.
int qdv_run_in(int, char**, void (*program)(void), const char*) {
  Host().SetProgram(program);
  return 0;
}

// Runs the program from its start; its exit code.
EMSCRIPTEN_KEEPALIVE int qdv_run() { return Host().Run(); }

// Where the script writes a key's KeyboardEvent.code (NUL-terminated) for qdv_key. The
// script calls in while the program is suspended, where ccall's own strings cannot be used.
EMSCRIPTEN_KEEPALIVE char* qdv_key_code() {
  static char code[kKeyCodeBytes];
  return code;
}

// A key event: the code in qdv_key_code and the shift state (bits: 1 Shift, 2 Ctrl, 4 Alt,
// 8 Caps Lock, 16 Num Lock). Returns what it was: 0 nothing, 1 a key, 2 Ctrl-Break,
// 3 fullscreen, 4 screenshot, 5 speed, 6 another host key, 7 the study panel shown or
// hidden.
EMSCRIPTEN_KEEPALIVE int qdv_key(int mods) {
  const char* code = qdv_key_code();
  const qdv::KeyEvent event =
      Host().Key(std::string_view(code, strnlen(code, kKeyCodeBytes)), qdv::KeyMods{.shift = (mods & 1) != 0,
                                                                                    .ctrl = (mods & 2) != 0,
                                                                                    .alt = (mods & 4) != 0,
                                                                                    .caps_lock = (mods & 8) != 0,
                                                                                    .num_lock = (mods & 16) != 0});
  switch (event.action) {
    case qdv::KeyAction::None: return 0;
    case qdv::KeyAction::Key: return 1;
    case qdv::KeyAction::Break: return 2;
    case qdv::KeyAction::Host: break;
  }
  switch (event.host) {
    case qdv::HostAction::ToggleFullscreen: return 3;
    case qdv::HostAction::Screenshot: return 4;
    case qdv::HostAction::Slower:
    case qdv::HostAction::Faster: return 5;
    case qdv::HostAction::StudyPanel: return 7;
    default: return 6;
  }
}

EMSCRIPTEN_KEEPALIVE void qdv_break() { Host().Break(); }

EMSCRIPTEN_KEEPALIVE void qdv_set_speed(int percent) { Host().SetSpeedPercent(percent); }
EMSCRIPTEN_KEEPALIVE void qdv_step_speed(int delta) { Host().StepSpeed(delta); }
EMSCRIPTEN_KEEPALIVE int qdv_speed() { return Host().SpeedPercent(); }
EMSCRIPTEN_KEEPALIVE const char* qdv_speed_label() {
  static std::string label;
  label = qdv::Pacer::SpeedLabel(Host().SpeedPercent());
  return label.c_str();
}

// The screen: 1 when new pixels are ready (qdv_frame_pixels, RGBA, width x height);
// qdv_frame_changed: the part that changed (x, y, w, h); qdv_frame_pending: 1 when the
// program has published a frame not taken yet.
EMSCRIPTEN_KEEPALIVE int qdv_frame(int blink_on, int force) { return Host().UpdateFrame(blink_on != 0, force != 0); }
EMSCRIPTEN_KEEPALIVE const int* qdv_frame_changed() {
  static int rect[4];
  const qdv::PageHost::Rect r = Host().FrameChanged();
  rect[0] = r.x;
  rect[1] = r.y;
  rect[2] = r.w;
  rect[3] = r.h;
  return rect;
}
EMSCRIPTEN_KEEPALIVE int qdv_frame_pending() { return Host().FramePending() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const uint32_t* qdv_frame_pixels() { return Host().FramePixels(); }
EMSCRIPTEN_KEEPALIVE int qdv_frame_width() { return Host().FrameWidth(); }
EMSCRIPTEN_KEEPALIVE int qdv_frame_height() { return Host().FrameHeight(); }
EMSCRIPTEN_KEEPALIVE int qdv_frame_is_text() { return Host().FrameIsText() ? 1 : 0; }

// The window's sharp scaling for an area of out_w x out_h device pixels: six numbers,
// the 4:3 area (x, y, w, h) and the whole-multiple enlargement (w, h) that precedes the
// smooth step.
EMSCRIPTEN_KEEPALIVE const int* qdv_plan_scale(int src_w, int src_h, int out_w, int out_h) {
  static int plan[6];
  const qdv::SharpScale s = qdv::PlanSharpScale(src_w, src_h, out_w, out_h);
  const int values[6] = {s.dest_x, s.dest_y, s.dest_w, s.dest_h, s.prescale_w, s.prescale_h};
  for (int i = 0; i < 6; ++i) plan[i] = values[i];
  return plan;
}

// For the page's tests and its status line: 1 while the program runs; the last exit code
// (-1 before the end); keys given to this run; key asks since the last key; 1 while it waits for a key (page_host.h).
EMSCRIPTEN_KEEPALIVE int qdv_running() { return Host().Status().running ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int qdv_exit_code() { return Host().Status().exit_code; }
EMSCRIPTEN_KEEPALIVE int qdv_keys() { return static_cast<int>(Host().Status().keys); }
EMSCRIPTEN_KEEPALIVE int qdv_asks_since_key() { return static_cast<int>(Host().Status().asks_since_key); }
EMSCRIPTEN_KEEPALIVE int qdv_waiting() { return Host().Status().waiting ? 1 : 0; }

// Study mode: the panel's pixels (RGBA) beside a picture `height` pixels tall (`width` 0)
// or in a box of `width` x `height` below it, rendered anew by qdv_panel; the outline as x1, y1, x2, y2 in screen
// pixels (x2 < x1: none); the record's state for the page's tests.
EMSCRIPTEN_KEEPALIVE int qdv_panel_shown() { return Host().PanelShown() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const uint32_t* qdv_panel(int width, int height) {
  Host().UpdatePanel(width, height);
  return Host().PanelPixels();
}
EMSCRIPTEN_KEEPALIVE void qdv_point(int x, int y) { Host().PointAt(x, y); }
EMSCRIPTEN_KEEPALIVE int qdv_panel_width() { return Host().PanelWidth(); }
EMSCRIPTEN_KEEPALIVE int qdv_panel_height() { return Host().PanelHeight(); }
EMSCRIPTEN_KEEPALIVE const int* qdv_outline() {
  static int box[4];
  const qdv::PixelBox b = Host().Outline();
  box[0] = b.x1, box[1] = b.y1, box[2] = b.x2, box[3] = b.y2;
  return box;
}
EMSCRIPTEN_KEEPALIVE int qdv_study_held() { return Host().StudyNow().held ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double qdv_study_calls() { return static_cast<double>(Host().StudyNow().calls_done); }
// The page's timeline: its first call, the furthest reached, and the call the program is
// held before (or runs); qdv_study_go moves a held program to a call of it (1 if it went).
EMSCRIPTEN_KEEPALIVE const double* qdv_timeline() {
  static double line[3];
  const qdv::StudyTimeline t = Host().Timeline();
  line[0] = static_cast<double>(t.first);
  line[1] = static_cast<double>(t.last);
  line[2] = static_cast<double>(t.now);
  return line;
}
EMSCRIPTEN_KEEPALIVE int qdv_study_go(double call) { return Host().GoTo(static_cast<uint64_t>(call)) ? 1 : 0; }
// The call that drew the pixel pointed at (0: none known; -1: no pixel pointed at, or not held).
EMSCRIPTEN_KEEPALIVE double qdv_study_writer() {
  const qdv::StudyView view = Host().StudyNow();
  return view.pointed ? static_cast<double>(view.pointed->writer) : -1;
}

}  // extern "C"
