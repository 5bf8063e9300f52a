// qdvdemo: reads the command line (options.h), then runs the program on the host it asks
// for, or by default on the one that fits: a display -> a window; else terminals on
// standard input and output -> the terminal; else the plain stream.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/data_location.h"
#include "hosts/exit_codes.h"
#include "hosts/host.h"
#include "hosts/options.h"
#include "hosts/standard_output.h"

namespace {

int BadCommandLine(const std::string& error) {
  std::fprintf(stderr, "qdvdemo: %s\n%sTry 'qdvdemo --help' for more.\n", error.c_str(), qdv::UsageText().c_str());
  return qdv::kExitBadCommandLine;
}

// A folder given on the command line must be one.
bool IsFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const qdv::CommandLine line = qdv::ParseCommandLine(args);
  switch (line.action) {
    case qdv::CommandLine::Action::Help: return qdv::WriteStandardOutput(qdv::HelpText(), "qdvdemo");
    case qdv::CommandLine::Action::Version: return qdv::WriteStandardOutput(qdv::VersionText(), "qdvdemo");
    case qdv::CommandLine::Action::Error: return BadCommandLine(line.error);
    case qdv::CommandLine::Action::Run: break;
  }
  if (!line.data_directory.empty() && !IsFolder(line.data_directory))
    return BadCommandLine("no folder '" + line.data_directory.string() + "' for --data");
  if (!line.screenshot_directory.empty() && !IsFolder(line.screenshot_directory))
    return BadCommandLine("no folder '" + line.screenshot_directory.string() + "' for --screenshots");
  const qdv::HostSettings settings = qdv::SettingsFor(line, qdv::DefaultDataDirectory(qdv::ExecutableDirectory()));

  const bool terminals = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  const bool want_display = line.host == qdv::HostChoice::Auto || line.host == qdv::HostChoice::Window;
  const bool display = want_display && qdv::WindowHostAvailable();
  switch (qdv::ChooseHost(line.host, display, terminals)) {
    case qdv::HostChoice::Window:
      if (!display) {
        std::fprintf(stderr, "qdvdemo: no display to open a window on (--host window)\n");
        return qdv::kExitStartUpFailed;
      }
      return qdv::RunWindowHost(settings);
    case qdv::HostChoice::Terminal:
      if (!terminals) {
        std::fprintf(stderr, "qdvdemo: standard input and output are not a terminal (--host terminal)\n");
        return qdv::kExitStartUpFailed;
      }
      return qdv::RunTerminalHost(settings);
    case qdv::HostChoice::Stream:
    case qdv::HostChoice::Auto: break;
  }
  return qdv::RunStreamHost(settings);
}
