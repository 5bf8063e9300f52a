// HOSTS/COMMON: what every host shares, and the fixed list of hosts' entry points below.
// DEPENDENCIES: runner (the session and the program thread), machine; libpng for PNG files
// (not in the web page's build, whose script writes its pictures).
// LIMITATIONS: shows nothing and reads no key by itself; a host of window/, terminal/,
// stream/ or web/ does, each over this folder and never over another host's.
//
// The hosts: what shows the machine to a person (or a pipe) and feeds it keys.
//   window   - an SDL2 window, chosen when a display can be opened;
//   terminal - the terminal itself, when standard input and output are terminals;
//   stream   - standard input's bytes as keys, console output to standard output.
// Each runs the program (qdvdemo's, or the kit's program of the settings) and returns the
// process exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/pacer.h"
#include "runner/session.h"

namespace qdv {

// What the command line chooses for every host.
struct HostSettings {
  std::filesystem::path data_directory;        // the machine's current directory (empty: the process's)
  std::filesystem::path screenshot_directory;  // where Ctrl+F5 saves (empty: the process's)
  int speed_percent = Pacer::kDefaultSpeed;    // or Pacer::kUnlimited
  std::vector<uint16_t> typed_keys;            // keys typed ahead (--mode), BIOS words
  void (*program)() = nullptr;                 // the routine run (nullptr: qdvdemo's whole program)
  std::string program_name = "qdvdemo";        // the window's title, messages, screenshot names
};

// The session a host starts: `base` (its clock and pace) with the settings' data folder
// and typed-ahead keys, the same for every host.
inline SessionConfig SessionFor(const HostSettings& settings, SessionConfig base) {
  base.data_directory = settings.data_directory;
  base.typed_keys = settings.typed_keys;
  return base;
}

// `graphics_note`: a line written once, when the program first waits for a key in a
// graphics mode (for a terminal that can show no graphics).
int RunStreamHost(const HostSettings& settings, std::string_view graphics_note = {});
int RunTerminalHost(const HostSettings& settings);
int RunWindowHost(const HostSettings& settings);
// True when an SDL2 window can be opened here (a display is reachable).
bool WindowHostAvailable();

}  // namespace qdv
