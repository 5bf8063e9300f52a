// The command line: a table of argument lists and what each parses to, the host each
// situation chooses, and a help text that lists every host key and exit code.
#include "hosts/common/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/host_keys.h"
#include "machine/keyboard.h"

namespace qdv {
namespace {

using Action = CommandLine::Action;

// The defaults are what a bare command line parses to, and a row states fields only up to the last
// one that matters to it. The fields are positional: an error row fills in host, mode, speed and
// data merely to reach the piece of the message.
struct ParseCase {
  // Views of string literals, which live as long as the program. Views of temporary strings would
  // dangle, because GoogleTest keeps the cases and runs them later.
  std::vector<std::string_view> args;
  Action action;
  HostChoice host = HostChoice::Auto;
  int mode = -1;
  int speed = Pacer::kDefaultSpeed;
  const char* data = "";
  const char* error_has = "";  // Action::Error: a piece of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failure would show the raw bytes of the struct. The quotes keep an
// argument with a space, such as 'my data', recognisable as one.
void PrintTo(const ParseCase& c, std::ostream* os) {
  for (auto a : c.args) *os << "'" << a << "' ";
}

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, ParsesTo) {
  const ParseCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.args);
  // Fatal, because the remaining checks mean little once the action is wrong; the parser's own
  // message is shown as the reason.
  ASSERT_EQ(line.action, c.action) << line.error;
  EXPECT_NE(line.error.find(c.error_has), std::string::npos) << line.error;
  // The settings are compared for a run alone. For help, version and errors the row's other
  // columns are not looked at.
  if (c.action != Action::Run) return;
  EXPECT_EQ(line.host, c.host);
  EXPECT_EQ(line.mode, c.mode);
  EXPECT_EQ(line.speed_percent, c.speed);
  EXPECT_EQ(line.data_directory.string(), c.data);
}

// The speed rows mark the edges of the range: 0 is refused, 100000 is accepted and 100001 is
// refused, with or without a percent sign on a good number. A mode has to match exactly, so "01"
// is as bad as "2". A missing value ("--host" at the end) and an empty one ("--mode=") give
// different messages.
INSTANTIATE_TEST_SUITE_P(
    Args, ParseTable,
    // clang-format off
    testing::Values(
        ParseCase{{}, Action::Run},
        ParseCase{{"--help"}, Action::Help}, ParseCase{{"-h"}, Action::Help},
        ParseCase{{"--version"}, Action::Version},
        ParseCase{{"--mode", "1", "--help", "--bogus"}, Action::Help},  // help wins over what follows
        ParseCase{{"--host", "stream", "--mode", "0"}, Action::Run, HostChoice::Stream, 0},
        ParseCase{{"--host=window", "--mode=1"}, Action::Run, HostChoice::Window, 1},
        ParseCase{{"--host", "terminal", "--speed", "250"}, Action::Run, HostChoice::Terminal, -1, 250},
        ParseCase{{"--speed", "40%"}, Action::Run, HostChoice::Auto, -1, 40},
        ParseCase{{"--speed=max"}, Action::Run, HostChoice::Auto, -1, Pacer::kUnlimited},
        ParseCase{{"--data", "my data", "--host", "auto"}, Action::Run, HostChoice::Auto, -1, 100, "my data"},
        ParseCase{{"--mode", "0", "--mode", "1"}, Action::Run, HostChoice::Auto, 1},  // the last one counts
        // Faults: unknown words, missing and malformed values.
        ParseCase{{"--bogus"}, Action::Error, {}, -1, 100, "", "unknown option '--bogus'"},
        ParseCase{{"-x"}, Action::Error, {}, -1, 100, "", "unknown option '-x'"},
        ParseCase{{"stream"}, Action::Error, {}, -1, 100, "", "unknown option 'stream'"},
        ParseCase{{"--host"}, Action::Error, {}, -1, 100, "", "'--host' needs a value"},
        ParseCase{{"--host", "sdl"}, Action::Error, {}, -1, 100, "", "unknown host 'sdl'"},
        ParseCase{{"--mode", "2"}, Action::Error, {}, -1, 100, "", "bad mode '2'"},
        ParseCase{{"--mode", "01"}, Action::Error, {}, -1, 100, "", "bad mode"},
        ParseCase{{"--mode="}, Action::Error, {}, -1, 100, "", "bad mode ''"},
        ParseCase{{"--speed", "0"}, Action::Error, {}, -1, 100, "", "bad speed '0'"},
        ParseCase{{"--speed", "-5"}, Action::Error, {}, -1, 100, "", "bad speed"},
        ParseCase{{"--speed", "100000%"}, Action::Run, HostChoice::Auto, -1, 100000},
        ParseCase{{"--speed", "100001"}, Action::Error, {}, -1, 100, "", "bad speed"},
        ParseCase{{"--speed", "fast"}, Action::Error, {}, -1, 100, "", "bad speed 'fast'"},
        ParseCase{{"--speed", "%"}, Action::Error, {}, -1, 100, "", "bad speed"},
        ParseCase{{"--data="}, Action::Error, {}, -1, 100, "", "empty folder for --data"},
        ParseCase{{"--mode", "0", "--frob"}, Action::Error, {}, -1, 100, "", "'--frob'"}));
// clang-format on

TEST(ChooseHost, AutoByWhatIsThereAndAnAskedHostAsAsked) {
  // Under Auto a display wins over terminals, and with neither the stream is chosen. A host asked
  // for by name is returned even when the situation does not suit it: Window stays Window without
  // a display, rather than quietly becoming another host.
  struct Case {
    HostChoice requested;
    bool display, terminals;
    HostChoice chosen;
  };
  // clang-format off
  const Case cases[] = {
      {HostChoice::Auto, true, true, HostChoice::Window},       {HostChoice::Auto, true, false, HostChoice::Window},
      {HostChoice::Auto, false, true, HostChoice::Terminal},    {HostChoice::Auto, false, false, HostChoice::Stream},
      {HostChoice::Stream, true, true, HostChoice::Stream},     {HostChoice::Terminal, true, false, HostChoice::Terminal},
      {HostChoice::Window, false, false, HostChoice::Window},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(ChooseHost(c.requested, c.display, c.terminals), c.chosen)
        << HostName(c.requested) << " display " << c.display << " terminals " << c.terminals;
}

// The mode is not a setting of its own here: "--mode 1" becomes the key word for '1' in
// typed_keys. The folder passed as second argument is used just when the command line names none.
TEST(SettingsFor, TheModeIsTypedAheadAndTheDataFolderDefaults) {
  CommandLine line = ParseCommandLine({"--mode", "1", "--speed", "max", "--screenshots", "shots"});
  HostSettings settings = SettingsFor(line, "/opt/qdv/share/qdvdemo");
  EXPECT_EQ(settings.typed_keys, std::vector<uint16_t>{KeyWordForChar('1')});
  EXPECT_EQ(settings.data_directory, "/opt/qdv/share/qdvdemo");
  EXPECT_EQ(settings.screenshot_directory, "shots");
  EXPECT_EQ(settings.speed_percent, Pacer::kUnlimited);

  // The reverse of the case above: --data wins over the default folder, and without --mode and
  // --screenshots there is no typed key and no screenshot folder.
  settings = SettingsFor(ParseCommandLine({"--data", "here"}), "/opt/qdv/share/qdvdemo");
  EXPECT_TRUE(settings.typed_keys.empty());
  EXPECT_EQ(settings.data_directory, "here");
  EXPECT_TRUE(settings.screenshot_directory.empty());
}

TEST(HelpText, ListsEveryOptionHostKeyAndExitCode) {
  const std::string help = HelpText();
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(help.rfind("Usage: qdvdemo", 0), 0u);
  for (const char* option : {"--host", "--mode", "--speed", "--data", "--screenshots", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  for (const HostKey& key : kHostKeys) {
    // A row with an empty name has no help entry to look for.
    if (*key.name == '\0') continue;
    const std::string name = std::string("  ") + key.name;
    // The character after the name keeps Ctrl+F1 from being found in Ctrl+F10 or Ctrl+F12. It is a
    // space when the next column follows, or a newline when the name is too long for its column
    // and has a line of its own.
    EXPECT_TRUE(help.find(name + " ") != std::string::npos || help.find(name + "\n") != std::string::npos) << key.name;
  }
  // The newline and indent before each code and the space after it tie the match to the start of a
  // table row, so 2 is not found inside 204 or 255.
  for (const char* code : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  74 ", "\n  141 ", "\n  203 ", "\n  204 ", "\n  255 "})
    EXPECT_NE(help.find(code), std::string::npos) << code;
  // No line wider than a terminal.
  size_t start = 0;
  // Goes from newline to newline; end - start is the line's length in bytes without its newline.
  // Text after the last newline would not be measured.
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 90u) << help.substr(start, end - start);
}

}  // namespace
}  // namespace qdv
