/*
 * Turns the words after the program's name into a CommandLine, then into a choice of host and the
 * settings a host runs with, and writes the usage, help and version texts. Parsing prints nothing
 * and opens nothing: the result says in its action whether to run, show a text or report a fault.
 * Option values go through small parsers that give nothing for bad text, and the parser turns that
 * into a message. The later steps take the default folder and the facts about display and
 * terminals as arguments, so no state is kept between calls.
 */
#include "hosts/common/options.h"

#include <charconv>
#include <optional>

#include "hosts/common/exit_codes.h"
#include "hosts/common/host_keys.h"
#include "hosts/common/shown_text.h"
#include "machine/keyboard.h"

#ifndef QDV_VERSION
// Stands in when the build does not define the version, so that VersionText still has a string to
// join.
#define QDV_VERSION "0"
#endif

namespace qdv {
namespace {

// The message for a bad speed spells out this limit, so change both together.
constexpr int kMaxSpeedPercent = 100000;

// Compares with HostName's own spellings, so a name is written in one place only. A new host has
// to join this list too, or its name is refused. Case counts: "Window" is unknown.
std::optional<HostChoice> HostByName(std::string_view name) {
  for (const HostChoice h : {HostChoice::Auto, HostChoice::Window, HostChoice::Terminal, HostChoice::Stream})
    if (name == HostName(h)) return h;
  return std::nullopt;
}

// "100", "100%" or "max" (unlimited); nothing for anything else.
std::optional<int> SpeedByText(std::string_view text) {
  // Tested before the per cent sign is cut, so "max%" is not taken for max and fails as a number.
  if (text == "max") return Pacer::kUnlimited;
  if (!text.empty() && text.back() == '%') text.remove_suffix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number: "50x" stops the conversion early, and a lone "%" is empty
  // by now. A minus sign does convert, and the range check below refuses it.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < 1 || value > kMaxSpeedPercent) return std::nullopt;
  return value;
}

// Starts from a fresh CommandLine, so nothing parsed before the fault reaches the caller.
CommandLine Fault(std::string error) {
  CommandLine fault;
  fault.action = CommandLine::Action::Error;
  fault.error = std::move(error);
  return fault;
}

}  // namespace

const char* HostName(HostChoice host) {
  switch (host) {
    case HostChoice::Window: return "window";
    case HostChoice::Terminal: return "terminal";
    case HostChoice::Stream: return "stream";
    // Auto leaves the switch for the return below it, which also gives values outside the enum a
    // name. Without a default label, a compiler can warn when a new host is not handled.
    case HostChoice::Auto: break;
  }
  return "auto";
}

// Goes through the words once, left to right, so a repeated option keeps its last value. A new
// option with a value needs its name in the known list, a branch of its own and a row in the usage
// and help texts.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine line;
  bool gallery_only = false;  // --seed, --trace or --animate seen
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    if (word == "--help" || word == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (word == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    // These two take no value. "--trace=1" does not match here and ends as an unknown option.
    if (word == "--trace" || word == "--animate") {
      (word == "--trace" ? line.trace : line.animate) = true;
      gallery_only = true;
      continue;
    }
    // Options with a value: "--name value" or "--name=value".
    std::string_view name = word, value;
    bool has_value = false;
    // Only the first '=' splits, so "--data=a=b" names the folder "a=b". An empty value still
    // counts as given, and "--mode=" is reported as a bad mode instead of swallowing the next
    // word.
    if (const size_t eq = word.find('='); word.starts_with("--") && eq != std::string_view::npos) {
      name = word.substr(0, eq);
      value = word.substr(eq + 1);
      has_value = true;
    }
    // Checked before a value is fetched, so a mistyped last option is called unknown rather than
    // short of a value. The last branch of the chain relies on it: only --data and --screenshots
    // can get that far.
    const bool known = name == "--host" || name == "--mode" || name == "--speed" || name == "--data" ||
                       name == "--screenshots" || name == "--gallery" || name == "--seed";
    if (!known) return Fault("unknown option '" + ShownText(word) + "'");
    if (!has_value) {
      if (i + 1 >= args.size()) return Fault("option '" + ShownText(name) + "' needs a value");
      // Moves the loop's index on as well, so the value is not read again as an option. The word
      // is taken whatever it looks like, even with leading dashes.
      value = args[++i];
    }
    const std::string shown = "'" + ShownText(value) + "' for " + std::string(name);
    if (name == "--host") {
      const auto host = HostByName(value);
      if (!host) return Fault("unknown host " + shown + " (auto, window, terminal or stream)");
      line.host = *host;
    } else if (name == "--mode") {
      // The value is exactly one character after this test, so subtracting '0' gives 0 or 1.
      if (value != "0" && value != "1") return Fault("bad mode " + shown + " (0 or 1)");
      line.mode = value[0] - '0';
    } else if (name == "--speed") {
      const auto speed = SpeedByText(value);
      if (!speed) return Fault("bad speed " + shown + " (a per cent from 1 to 100000, or max)");
      line.speed_percent = *speed;
    } else if (name == "--seed") {
      // The seed is unsigned, so the conversion itself refuses "-1" and 4294967296. For "12x" it
      // stores 12 before the check on the end fails, which does no harm because Fault returns a
      // new CommandLine.
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), line.seed);
      if (ec != std::errc() || end != value.data() + value.size() || value.empty())
        return Fault("bad seed " + shown + " (a number from 0 to 4294967295)");
      gallery_only = true;
    } else if (name == "--gallery") {
      if (value.empty()) return Fault("empty folder for --gallery");
      line.gallery_directory = std::filesystem::path(value);
    } else {
      if (value.empty()) return Fault("empty folder for " + std::string(name));
      (name == "--data" ? line.data_directory : line.screenshot_directory) = std::filesystem::path(value);
    }
  }
  // Can only be decided after the last word, since "--seed 5 --gallery out" is as good as the
  // other order.
  if (gallery_only && line.gallery_directory.empty())
    return Fault("--seed, --trace and --animate go with --gallery DIR");
  return line;
}

// A host asked for by name is returned even when no display or terminal was found. The two flags
// matter for Auto alone.
HostChoice ChooseHost(HostChoice requested, bool display_reachable, bool terminals) {
  if (requested != HostChoice::Auto) return requested;
  if (display_reachable) return HostChoice::Window;
  return terminals ? HostChoice::Terminal : HostChoice::Stream;
}

// Carries over only what a host needs. The gallery folder, seed, trace and animate stay in the
// CommandLine.
HostSettings SettingsFor(const CommandLine& line, const std::filesystem::path& default_data_directory) {
  HostSettings settings;
  settings.data_directory = line.data_directory.empty() ? default_data_directory : line.data_directory;
  settings.screenshot_directory = line.screenshot_directory;
  settings.speed_percent = line.speed_percent;
  // Mode 1 queues the key word of the character '1', as if it had been typed. The default of -1
  // queues nothing.
  if (line.mode >= 0) settings.typed_keys.push_back(KeyWordForChar(static_cast<uint8_t>('0' + line.mode)));
  return settings;
}

std::string UsageText(const ProgramText& program) {
  return "Usage: " + program.name + " [OPTION]...\n" +
         "Options: --host auto|window|terminal|stream, --mode 0|1, --speed PERCENT|max,\n"
         "         --data DIR, --screenshots DIR, --gallery DIR [--seed N] [--trace] [--animate],\n"
         "         --help, --version\n";
}

// Joins fixed blocks with rows made from the host key and exit code tables, so a change in those
// tables shows up here by itself. The option descriptions are plain text and have to be kept in
// step with ParseCommandLine by hand.
std::string HelpText(const ProgramText& program) {
  std::string text = "Usage: " + program.name + " [OPTION]...\n";
  if (program.demo) {
    text +=
        "A demonstration of a 2-D raster graphics library on an emulated DOS PC with a VGA card.\n"
        "A short dialogue picks one of the two 256-colour modes of the library's PLANE256 driver\n"
        "(0: 320 x 200, 1: 320 x 400) or quits (2); then its screens show the library's drawing,\n"
        "text, fill, palette, image and mode operations, one after another.\n";
  } else {
    text +=
        "A program of the qdv kit: it runs on an emulated DOS PC with a VGA card and draws with\n"
        "the kit's 2-D raster graphics library, in a window, in the terminal, or on a stream.\n";
  }
  text +=
      "\n"
      "Options:\n"
      "  --host HOST        where it runs: window (an SDL2 window), terminal (this terminal),\n"
      "                     stream (keys from standard input, console output to standard\n"
      "                     output, virtual time), or auto (the default: a window when a\n"
      "                     display is reachable, else the terminal when standard input and\n"
      "                     output are terminals, else the stream)\n";
  text += program.demo ? "  --mode 0|1         types that key at the mode prompt (the dialogue is still shown)\n"
                       : "  --mode 0|1         types that key before the program starts\n";
  text +=
      "  --speed PERCENT    the pace in the window and the terminal, in per cent of the\n"
      "                     period PC's (default 100); max runs without pacing\n"
      "  --data DIR         the folder the emulated PC sees as its current directory, where\n"
      "                     the driver file PLANE256.QDV and the fonts (*.QFN) are looked for\n"
      "                     (default: the program's own data folder)\n"
      "  --screenshots DIR  where Ctrl+F5 saves its PNG files (default: the directory the\n"
      "                     program was started from)\n"
      "  --gallery DIR      no host: runs on a virtual clock and writes every page into DIR as\n"
      "                     NN-slug.png, at every key read and when graphics is first closed;\n"
      "                     the keys are standard input's bytes, as on the stream, unless it\n"
      "                     is a terminal; after them every key read gets Space, and so does a\n"
      "                     program that has polled for a key 600 times in a row; prints the\n"
      "                     console and one line per file\n";
  if (program.demo) text += "                     (--mode: the mode key, default 0)\n";
  text +=
      "  --seed N           with --gallery: what Randomize seeds; the same seed gives the same\n"
      "                     files, byte for byte (default 1)\n"
      "  --trace            with --gallery: also NN-slug.txt, the calls of every page\n"
      "  --animate          with --gallery: at the period PC's pace, an animated PNG of every\n"
      "                     animated page instead of the still pages\n"
      "  -h, --help         prints this text\n"
      "  --version          prints the version\n"
      "\n";
  if (program.demo) {
    text +=
        "Keys of the program:\n"
        "  0, 1, 2            at the prompt: the 320 x 200 mode, the 320 x 400 mode, quit\n"
        "  any other key      at a screen's wait: the next screen (an animated screen runs until\n"
        "                     a key is pressed, then waits once more)\n"
        "  Esc                at a screen's wait: ends the program\n"
        "  Ctrl+C             Ctrl-Break (Ctrl+Break too): ends the program, back in text\n"
        "                     mode; so do closing the window, SIGINT, SIGTERM and SIGHUP\n";
  } else {
    text +=
        "Keys of the program:\n"
        "  Ctrl+C             Ctrl-Break (Ctrl+Break too): ends the program at its next key\n"
        "                     read or console write; so do closing the window, SIGINT, SIGTERM\n"
        "                     and SIGHUP\n";
  }
  text +=
      "\n"
      "Keys of the hosts (a key a host takes never reaches the program there):\n";
  for (const HostKey& key : kHostKeys) {
    // An entry with an empty name gets no row in the help.
    if (*key.name == '\0') continue;
    text += HelpKeyRow(key);
  }
  text +=
      "\n"
      "Keys of the stream:\n"
      "  The bytes of standard input: 27 Esc, 13 Enter (a line feed counts as Enter), 0 then\n"
      "  a scan code for an extended key, 3 Ctrl-Break; the end of the input is a Ctrl-Break,\n"
      "  so a run never hangs.\n"
      "\n"
      "Exit status:\n";
  for (const ExitCodeMeaning& exit : kExitCodeMeanings) {
    std::string code = "  " + std::string(exit.code);
    // Brings the code column to seven characters: "  0" gets four spaces, and anything longer
    // would be cut.
    code.resize(7, ' ');
    std::string meaning = exit.meaning;
    // Indents the further lines of a meaning by seven spaces, under the first. One character
    // becomes eight, and stepping by eight passes the inserted line feed, which would otherwise be
    // found again without end.
    for (size_t nl = 0; (nl = meaning.find('\n', nl)) != std::string::npos; nl += 8)
      meaning.replace(nl, 1, "\n       ");
    text += code + meaning + "\n";
  }
  if (program.demo)
    text +=
        "\n"
        "When the driver file is not in the data folder, the program says so and asks for the\n"
        "folder that holds it.\n";
  return text;
}

std::string VersionText(const ProgramText& program) {
  return program.name + (program.demo ? " " : " (qdv kit) ") + QDV_VERSION + "\n";
}

}  // namespace qdv
