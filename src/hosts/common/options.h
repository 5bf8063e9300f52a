// The command line of qdvdemo, and of every program run by the kit's entry:
//   qdvdemo [--host auto|window|terminal|stream] [--mode 0|1] [--speed PERCENT|max]
//           [--data DIR] [--screenshots DIR]
//   qdvdemo --gallery DIR [--mode 0|1] [--seed N] [--trace] [--animate] [--data DIR]
//   qdvdemo --help | -h | --version
// An option's value follows it as the next word or after '=' (--mode=1). The options only
// answer what the program would ask or set what a host does; the program itself never
// changes (--mode types its key at the prompt, the dialogue is still shown).
// DEPENDENCIES: host.h (the settings the options fill), host_keys.h (the help lists them).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/host.h"

namespace qdv {

enum class HostChoice : uint8_t { Auto, Window, Terminal, Stream };

struct CommandLine {
  enum class Action : uint8_t { Run, Help, Version, Error };
  Action action = Action::Run;
  std::string error;  // Action::Error: what was wrong, one line
  HostChoice host = HostChoice::Auto;
  int mode = -1;  // -1: the user answers the prompt
  int speed_percent = Pacer::kDefaultSpeed;
  std::filesystem::path data_directory;        // empty: the program's own data folder
  std::filesystem::path screenshot_directory;  // empty: the directory the program was started from
  // --gallery DIR: the pages as PNG files instead of a host (the gallery's options follow).
  std::filesystem::path gallery_directory;
  uint32_t seed = 1;     // --seed: what Randomize gives
  bool trace = false;    // --trace
  bool animate = false;  // --animate
};

// What --help, --version and the messages say of the program: qdvdemo itself, or a program
// of the kit (named as its file, without qdvdemo's dialogue).
struct ProgramText {
  std::string name = "qdvdemo";
  bool demo = true;
};

// The words after the program's name. The first fault found wins; --help and --version
// win over everything after them.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

// The host that runs: `requested`, or for Auto a window when a display is reachable, else
// the terminal when standard input and output are terminals, else the stream.
HostChoice ChooseHost(HostChoice requested, bool display_reachable, bool terminals);

// The settings the hosts get: the command line's, with the default data folder filled in.
HostSettings SettingsFor(const CommandLine& command_line, const std::filesystem::path& default_data_directory);

const char* HostName(HostChoice host);
std::string UsageText(const ProgramText& program = {});    // the synopsis and the options in short
std::string HelpText(const ProgramText& program = {});     // usage, options, the keys of every host, the exit codes
std::string VersionText(const ProgramText& program = {});  // "qdvdemo 1.0.0"

}  // namespace qdv
