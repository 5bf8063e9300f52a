// The console: line input editing, ReadKey with extended keys, Ctrl-Break at reads and
// writes, output through either path, and what the sink receives.
#include <vector>

#include "machine_fixture.h"

namespace qdv::test {
namespace {

using ConsoleTest = MachineTest;

// A key word carries the scan code in its high byte and the character in its low one, so kEnter is
// scan code 1Ch with character 0Dh. An extended key has a zero low byte: kF1 is 0x3B00.
constexpr uint16_t kEnter = 0x1C0D, kBackspace = 0x0E08, kEsc = 0x011B;
constexpr uint16_t kF1 = ExtendedKeyWord(0x3B), kLeft = ExtendedKeyWord(0x4B);

struct LineCase {
  const char* name;
  // All keys are pushed before the read starts, so they must fit the keyboard buffer. Without the
  // final Enter the read would run dry, and the fixture's source would end it with a break.
  std::vector<uint16_t> keys;  // ends with Enter
  std::string text;            // what ReadLine returns
  std::string echo;            // what the console wrote
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTest : public MachineTest, public ::testing::WithParamInterface<LineCase> {};

// The cast keeps a char above 127 from being sign-extended where char is signed.
uint16_t K(char c) { return KeyWordForChar(static_cast<uint8_t>(c)); }

TEST_P(ReadLineTest, EditsAndEchoes) {
  const LineCase& c = GetParam();
  for (uint16_t w : c.keys) ASSERT_TRUE(machine.keyboard().Push(w));
  // The old content shows that ReadLine replaces the string: the Empty case must give "", not
  // "old".
  std::string line = "old";
  // -1 means that ReadLine returned by itself; a ProgramExit would give its code instead.
  EXPECT_EQ(RunUntilExit([&] { machine.console().ReadLine(line); }), -1);
  EXPECT_EQ(line, c.text);
  EXPECT_EQ(console, c.echo);
  EXPECT_EQ(machine.keyboard().Count(), 0u);
}

// Each erased character echoes as "\b \b": step back, blank the cell, step back again. Esc after
// "ab" therefore echoes that sequence twice, while Backspace on an empty line echoes nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLineTest,
    ::testing::Values(
        LineCase{"Plain", {K('a'), K('B'), K(' '), K('1'), kEnter}, "aB 1", "aB 1\n"},
        LineCase{"Empty", {kEnter}, "", "\n"},
        LineCase{"Backspace", {K('a'), K('b'), kBackspace, K('c'), kEnter}, "ac", "ab\b \bc\n"},
        LineCase{"BackspaceOnEmptyLine", {kBackspace, K('x'), kEnter}, "x", "x\n"},
        LineCase{"EscClearsTheLine", {K('a'), K('b'), kEsc, K('z'), kEnter}, "z", "ab\b \b\b \bz\n"},
        LineCase{"ExtendedKeysIgnoredWhole", {K('a'), kF1, kLeft, K('b'), kEnter}, "ab", "ab\n"},
        LineCase{"OtherControlsIgnored",
                 {K('a'), KeyWordForChar(9), KeyWordForChar(1), uint16_t{0x2E03}, K('b'), kEnter},
                 "ab",
                 "ab\n"},
        // DEL: a byte 127 on the stream, or Ctrl+Backspace (0E7Fh) in the window.
        LineCase{"DelIgnored", {K('a'), K('b'), KeyWordForChar(127), uint16_t{0x0E7F}, K('c'), kEnter}, "abc", "abc\n"},
        LineCase{"HighCodesTaken", {uint16_t{0x0082}, uint16_t{0x00E0}, kEnter}, "\x82\xE0", "\x82\xE0\n"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Letters 0 to 125 fill the line and 126 to 129 are dropped. Backspace then removes letter 125 and
// '!' takes its place, so the size is 126 again and index 124 still holds its letter, 'a' + 20 =
// 'u'.
TEST_F(ConsoleTest, ReadLineTakesAtMost126Characters) {
  // 130 letters arrive a few at a time; the last four are ignored, Backspace still works.
  std::string line;
  int typed = 0;
  // Refills the buffer whenever it runs empty, ten letters at a time because it cannot hold all
  // 130. After thirteen refills it sends the editing keys once; the last increment takes the count
  // to 131, so they are not sent again.
  struct Feeder : KeySource {
    int* typed;
    void OnEmpty(Keyboard& k, bool) override {
      if (*typed < 130) {
        for (int i = 0; i < 10 && *typed < 130; ++i, ++*typed) k.Push(KeyWordForChar('a' + *typed % 26));
      } else if (*typed == 130) {
        k.Push(kBackspace);
        k.Push(KeyWordForChar('!'));
        k.Push(kEnter);
        ++*typed;
      }
    }
  } feeder;
  feeder.typed = &typed;
  machine.keyboard().SetSource(&feeder);
  machine.console().ReadLine(line);
  // The feeder is local to this test, so the keyboard goes back to the fixture's source before the
  // feeder is destroyed.
  machine.keyboard().SetSource(&end_of_input);
  ASSERT_EQ(line.size(), 126u);
  EXPECT_EQ(line.back(), '!');
  EXPECT_EQ(line[124], static_cast<char>('a' + 124 % 26));
}

TEST_F(ConsoleTest, ReadKeyGivesAnExtendedKeyInTwoParts) {
  Type({kF1, K('x')});
  Console& con = machine.console();
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_TRUE(con.KeyPressed());
  EXPECT_TRUE(con.KeyPressed());  // polling leaves it waiting
  EXPECT_EQ(con.ReadKey(), 0x3B);
  EXPECT_EQ(con.ReadKey(), 'x');
  EXPECT_EQ(console, "");  // no echo
  // An enhanced keyboard's cursor keys (E0h) count as extended too.
  Type({0x48E0});
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(con.ReadKey(), 0x48);
}

TEST_F(ConsoleTest, KeyPressedDoesNotTakeTheKey) {
  Console& con = machine.console();
  EXPECT_FALSE(con.KeyPressed());  // the test source answers polls with nothing
  Type("q");
  EXPECT_TRUE(con.KeyPressed());
  EXPECT_TRUE(con.KeyPressed());
  EXPECT_EQ(con.ReadKey(), 'q');
  EXPECT_FALSE(con.KeyPressed());
}

// The break overtakes keys typed before it: with "xyz" waiting, ReadKey exits with 255 instead of
// returning 'x'. The writes exit before any of "never" reaches the sink.
TEST_F(ConsoleTest, CtrlBreakEndsTheProgramAtTheNextReadOrWrite) {
  struct Case {
    const char* name;
    void (*act)(Console&);
  };
  // clang-format off
  const Case cases[] = {
      {"ReadKey", [](Console& c) { c.ReadKey(); }},
      {"WriteText", [](Console& c) { c.WriteText("never"); }},
      {"WriteLine", [](Console& c) { c.WriteLine("never"); }},
      {"ReadLine", [](Console& c) { std::string s; c.ReadLine(s); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The four cases share one machine, so the captured output and the keyboard are emptied before
    // each.
    console.clear();
    machine.keyboard().Flush();
    machine.console().WriteText("ab");  // before the break: written
    Type("xyz");
    machine.keyboard().PushBreak();
    EXPECT_TRUE(machine.console().KeyPressed()) << c.name;  // a break is a waiting key
    EXPECT_EQ(RunUntilExit([&] { c.act(machine.console()); }), 255) << c.name;
    EXPECT_EQ(console, "ab^C\n") << c.name;
    EXPECT_EQ(machine.keyboard().Count(), 0u) << c.name;  // the typed keys are discarded
    EXPECT_FALSE(machine.keyboard().BreakPending()) << c.name;
    EXPECT_EQ(machine.runtime().FinalCode(), 255) << c.name;
  }
}

// No Enter is typed, so after echoing "ab" the read finds the buffer empty and blocks, which makes
// the fixture's source push the break.
TEST_F(ConsoleTest, CtrlBreakWhileAReadWaits) {
  // The key read blocks, the source answers with a break: ^C and exit 255.
  Type("ab");
  std::string line;
  EXPECT_EQ(RunUntilExit([&] { machine.console().ReadLine(line); }), 255);
  EXPECT_EQ(console, "ab^C\n");
}

// The first ReadKey leaves F1's scan code 3Bh waiting in the console. If the break did not drop
// it, a later ReadKey would return it, indistinguishable from the character ';'.
TEST_F(ConsoleTest, CtrlBreakDropsAPendingScanCode) {
  Type({kF1});
  EXPECT_EQ(machine.console().ReadKey(), 0);
  machine.keyboard().PushBreak();
  EXPECT_EQ(RunUntilExit([&] { machine.console().ReadKey(); }), 255);
  EXPECT_FALSE(machine.console().KeyPressed());
}

TEST_F(ConsoleTest, OutputPathsAgree) {
  // Direct writes and BIOS writes give the same screen and cursor in text mode, apart
  // from the BIOS keeping each cell's attribute.
  const std::string text = std::string(85, 'x') + "\r\nab\bc\a\ndone";
  std::vector<std::vector<uint16_t>> screens;
  std::vector<std::pair<int, int>> cursors;
  for (bool direct : {true, false}) {
    // Both passes must start from the same blank cells and cursor, because the comparison below
    // covers whole cells, attributes included.
    machine.console().ClearTextScreen();
    machine.console().direct_screen_writes = direct;
    machine.console().WriteText(text);
    std::vector<uint16_t> cells;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) cells.push_back(machine.video().TextCell(r, c));
    screens.push_back(cells);
    cursors.emplace_back(machine.video().CursorRow(), machine.video().CursorCol());
  }
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_EQ(cursors[0], cursors[1]);
  EXPECT_EQ(TextRow(0), std::string(80, 'x'));
  EXPECT_EQ(TextRow(1), "xxxxx");
  EXPECT_EQ(TextRow(2), "ac");
  EXPECT_EQ(TextRow(3), "  done");
}

TEST_F(ConsoleTest, DirectWritesScrollAtTheBottom) {
  Console& con = machine.console();
  for (int i = 0; i < 30; ++i) con.WriteLine("line " + std::to_string(i));
  EXPECT_EQ(TextRow(0), "line 6");
  EXPECT_EQ(TextRow(23), "line 29");
  EXPECT_EQ(TextRow(24), "");
  EXPECT_EQ(machine.video().CursorRow(), 24);
  EXPECT_EQ(machine.video().TextCell(24, 0), 0x0720);
}

TEST_F(ConsoleTest, BiosWritesWorkInGraphicsModes) {
  machine.video().SetMode(VideoMode::Graphics320x200);
  machine.console().direct_screen_writes = false;
  machine.console().WriteLine("Hi");
  // Counts pixels in the text colour over the two 8x8 cells of "Hi". The loose bound proves that
  // glyphs were drawn without depending on their exact shape.
  int lit = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) lit += machine.video().Pixels()[y * 320 + x] == Console::kTextAttribute;
  EXPECT_GT(lit, 10);
  EXPECT_EQ(machine.video().CursorRow(), 1);
  EXPECT_EQ(machine.video().CursorCol(), 0);
}

// Only the pair "\r\n" is turned into a single newline; a lone "\r" reaches the sink unchanged.
TEST_F(ConsoleTest, SinkSeesBytesWithLineEndsAsNewlines) {
  Console& con = machine.console();
  con.WriteText("a\r\nb\rc");
  con.WriteLine("d");
  con.WriteLine();
  EXPECT_EQ(console, "a\nb\rcd\n\n");
}

TEST_F(ConsoleTest, ClearTextScreen) {
  machine.console().WriteText("some text");
  machine.console().ClearTextScreen();
  EXPECT_EQ(TextRow(0), "");
  EXPECT_EQ(machine.video().TextCell(0, 0), 0x0720);
  EXPECT_EQ(machine.video().CursorRow(), 0);
  EXPECT_EQ(machine.video().CursorCol(), 0);
}

}  // namespace
}  // namespace qdv::test
