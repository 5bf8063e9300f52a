#include "kit/entry.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/data_location.h"
#include "hosts/common/exit_codes.h"
#include "hosts/common/host.h"
#include "hosts/common/shown_text.h"
#include "hosts/common/standard_output.h"
#include "hosts/common/start_up.h"
#include "hosts/stream/stream_host.h"
#include "run_gallery.h"

namespace qdv {
namespace {

int BadCommandLine(const ProgramText& text, const std::string& error) {
  std::fprintf(stderr, "%s: %s\n%sTry '%s --help' for more.\n", text.name.c_str(), error.c_str(),
               UsageText(text).c_str(), text.name.c_str());
  return kExitBadCommandLine;
}

// A folder given on the command line must be one.
bool IsFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir, ec);
}

// With --gallery: the bytes of standard input (when it is no terminal) as keys, as on the
// stream, until it ends; the gallery's autopilot from then on.
class PipedKeys : public KeySource {
 public:
  void OnEmpty(Keyboard& keyboard, bool blocking) override {
    while (!ended_ && keyboard.Count() == 0) {
      const int byte = ReadStandardInputByte();
      if (byte < 0) ended_ = true;
      else decoder_.Feed(keyboard, byte);
    }
  }

 private:
  ByteKeySource decoder_{nullptr};
  bool ended_ = false;
};

// --gallery: the gallery's options from the command line; the mode key is typed for
// qdvdemo (0 unless --mode says otherwise) and for a program of the kit only with --mode.
GalleryRun GalleryFor(const CommandLine& line, void (*program)(), const ProgramText& text,
                      const std::filesystem::path& data_directory) {
  GalleryRun run;
  run.options.mode = line.mode >= 0 ? line.mode : (text.demo ? 0 : -1);
  run.options.program = program;
  run.options.name = text.name;
  run.options.seed = line.seed;
  run.options.out_dir = line.gallery_directory.string();
  run.options.animate = line.animate;
  run.trace = line.trace;
  run.data_directory = data_directory;
  return run;
}

}  // namespace

int RunEntry(int argc, char** argv, void (*program)(), const ProgramText& text,
             const std::filesystem::path& kit_data_directory) {
  PrepareProcess();  // before anything opens a file or a connection
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine line = ParseCommandLine(args);
  const char* name = text.name.c_str();
  switch (line.action) {
    case CommandLine::Action::Help: return WriteStandardOutput(HelpText(text), name);
    case CommandLine::Action::Version: return WriteStandardOutput(VersionText(text), name);
    case CommandLine::Action::Error: return BadCommandLine(text, line.error);
    case CommandLine::Action::Run: break;
  }
  if (!line.data_directory.empty() && !IsFolder(line.data_directory))
    return BadCommandLine(text, "no folder '" + ShownText(line.data_directory.string()) + "' for --data");
  if (!line.screenshot_directory.empty() && !IsFolder(line.screenshot_directory))
    return BadCommandLine(text, "no folder '" + ShownText(line.screenshot_directory.string()) + "' for --screenshots");
  HostSettings settings = SettingsFor(line, DefaultDataDirectory(ExecutableDirectory(), kit_data_directory));
  settings.program = program;
  settings.program_name = text.name;
  if (!line.gallery_directory.empty()) {
    GalleryRun run = GalleryFor(line, program, text, settings.data_directory);
    PipedKeys piped;
    if (!isatty(STDIN_FILENO)) run.first_keys = &piped;
    return RunGallery(run);
  }

  const bool terminals = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  const bool want_display = line.host == HostChoice::Auto || line.host == HostChoice::Window;
  const bool display = want_display && WindowHostAvailable();
  switch (ChooseHost(line.host, display, terminals)) {
    case HostChoice::Window:
      if (!display) {
        std::fprintf(stderr, "%s: no display to open a window on (--host window)\n", name);
        return kExitStartUpFailed;
      }
      return RunWindowHost(settings);
    case HostChoice::Terminal:
      if (!terminals) {
        std::fprintf(stderr, "%s: standard input and output are not a terminal (--host terminal)\n", name);
        return kExitStartUpFailed;
      }
      return RunTerminalHost(settings);
    case HostChoice::Stream:
    case HostChoice::Auto: break;
  }
  return RunStreamHost(settings);
}

}  // namespace qdv

// The installed entry (<qdv/run.h>, <qdv/qdv_c.h>): a program of the kit, named as its file;
// the kit's data folder is PREFIX/share/qdvdemo for the header PREFIX/include/qdv/NAME.h.
extern "C" int qdv_run_in(int argc, char** argv, void (*program)(void), const char* kit_header) {
  qdv::ProgramText text;
  text.demo = false;
  text.name = argc > 0 && argv[0] && *argv[0] ? std::filesystem::path(argv[0]).filename().string() : "program";
  if (!program) {
    std::fprintf(stderr, "%s: no program routine given to qdv_run\n", text.name.c_str());
    return qdv::kExitStartUpFailed;
  }
  std::filesystem::path kit_data;
  if (kit_header && *kit_header)
    kit_data = std::filesystem::path(kit_header).parent_path().parent_path().parent_path() / "share" / "qdvdemo";
  return qdv::RunEntry(argc, argv, program, text, kit_data);
}
