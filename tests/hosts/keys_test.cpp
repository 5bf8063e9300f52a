// Key translation as tables: PC keys with their shift state, terminal byte sequences and
// SDL key events, each to the BIOS word the program must see.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hosts/common/pc_keys.h"
#include "hosts/terminal/term_keys.h"
#ifdef QDV_HAVE_SDL2
#include "hosts/window/sdl_keys.h"
#endif

namespace qdv {
namespace {

// The initialisers are positional: shift, ctrl, alt, caps, num. A field added or moved in KeyMods
// would change what these constants mean, and since all the fields are flags the compiler might
// not notice.
constexpr KeyMods kPlain{};
constexpr KeyMods kShift{true, false, false, false, false};
constexpr KeyMods kCtrl{false, true, false, false, false};
constexpr KeyMods kAlt{false, false, true, false, false};
constexpr KeyMods kCaps{false, false, false, true, false};
constexpr KeyMods kShiftCaps{true, false, false, true, false};
constexpr KeyMods kNum{false, false, false, false, true};

// Each word has the scan code in its high byte and the character in its low byte: 0x1E61 is scan
// code 0x1E with 'a' (0x61). Caps Lock reverses Shift for letters alone, so Shift with Caps gives
// 'a' again while Digit1 with Caps stays '1' (0x0231). A key without a character has low byte 0,
// as 0x4800 for Up.
TEST(PcKeys, BiosWords) {
  struct Case {
    PcKey key;
    KeyMods mods;
    // An int rather than uint16_t, so that -1 lies outside every possible word.
    int word;  // -1: no word
  };
  // clang-format off
  const Case cases[] = {
      {PcKey::A, kPlain, 0x1E61},        {PcKey::A, kShift, 0x1E41},       {PcKey::A, kCaps, 0x1E41},
      {PcKey::A, kShiftCaps, 0x1E61},    {PcKey::A, kCtrl, 0x1E01},        {PcKey::A, kAlt, 0x1E00},
      {PcKey::M, kPlain, 0x326D},        {PcKey::Z, kCtrl, 0x2C1A},        {PcKey::Q, kAlt, 0x1000},
      {PcKey::Digit0, kPlain, 0x0B30},   {PcKey::Digit1, kShift, 0x0221},  {PcKey::Digit2, kShift, 0x0340},
      {PcKey::Digit2, kCtrl, 0x0300},    {PcKey::Digit1, kCtrl, -1},       {PcKey::Digit1, kAlt, 0x7800},
      {PcKey::Digit0, kAlt, 0x8100},     {PcKey::Digit1, kCaps, 0x0231},   {PcKey::Minus, kShift, 0x0C5F},
      {PcKey::Equals, kAlt, 0x8300},     {PcKey::Semicolon, kShift, 0x273A}, {PcKey::Quote, kShift, 0x2822},
      {PcKey::Backquote, kShift, 0x297E}, {PcKey::Backslash, kPlain, 0x2B5C}, {PcKey::Slash, kShift, 0x353F},
      {PcKey::Comma, kPlain, 0x332C},    {PcKey::Period, kShift, 0x343E}, {PcKey::LeftBracket, kShift, 0x1A7B},
      {PcKey::Esc, kPlain, 0x011B},      {PcKey::Enter, kPlain, 0x1C0D},   {PcKey::Enter, kCtrl, 0x1C0A},
      {PcKey::Backspace, kPlain, 0x0E08}, {PcKey::Backspace, kCtrl, 0x0E7F}, {PcKey::Tab, kPlain, 0x0F09},
      {PcKey::Tab, kShift, 0x0F00},      {PcKey::Space, kCtrl, 0x3920},    {PcKey::F1, kPlain, 0x3B00},
      {PcKey::F10, kPlain, 0x4400},      {PcKey::F1, kShift, 0x5400},      {PcKey::F1, kCtrl, 0x5E00},
      {PcKey::F1, kAlt, 0x6800},         {PcKey::F11, kPlain, 0x8500},     {PcKey::F12, kPlain, 0x8600},
      {PcKey::F12, kAlt, 0x8C00},        {PcKey::Up, kPlain, 0x4800},      {PcKey::Up, kShift, 0x4800},
      {PcKey::Down, kPlain, 0x5000},     {PcKey::Left, kCtrl, 0x7300},     {PcKey::Right, kCtrl, 0x7400},
      {PcKey::Home, kPlain, 0x4700},     {PcKey::End, kPlain, 0x4F00},     {PcKey::PageUp, kPlain, 0x4900},
      {PcKey::PageDown, kCtrl, 0x7600},  {PcKey::Insert, kPlain, 0x5200},  {PcKey::Delete, kPlain, 0x5300},
      {PcKey::Delete, kAlt, 0xA300},     {PcKey::Keypad7, kNum, 0x4737},   {PcKey::Keypad7, kPlain, 0x4700},
      {PcKey::Keypad8, kPlain, 0x4800},  {PcKey::Keypad5, kPlain, 0x4C00}, {PcKey::Keypad0, kNum, 0x5230},
      {PcKey::KeypadPeriod, kNum, 0x532E}, {PcKey::KeypadPeriod, kPlain, 0x5300}, {PcKey::KeypadStar, kPlain, 0x372A},
      {PcKey::KeypadMinus, kPlain, 0x4A2D}, {PcKey::KeypadPlus, kPlain, 0x4E2B}, {PcKey::KeypadSlash, kPlain, 0xE02F},
      {PcKey::KeypadEnter, kPlain, 0xE00D}, {PcKey::Keypad1, kAlt, -1}, {PcKey::None, kPlain, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key));
    auto word = BiosWord(c.key, c.mods);
    // An empty optional becomes -1, so one column covers both outcomes. The braces widen the word
    // to int and would refuse a narrowing conversion.
    EXPECT_EQ(word ? int{*word} : -1, c.word);
  }
}

// A round trip: KeyForChar finds the key and its shift state, and BiosWord must turn those back
// into the same character. The range is 0x20 to 0x7E; DEL (0x7F) is left out because it is not
// printable.
TEST(PcKeys, EveryPrintableCharacterHasItsKey) {
  for (int ch = 0x20; ch < 0x7F; ++ch) {
    bool shift = false;
    const PcKey key = KeyForChar(static_cast<uint8_t>(ch), shift);
    KeyMods mods;
    mods.shift = shift;
    auto word = BiosWord(key, mods);
    // This has to be an ASSERT, since the next two lines dereference the optional.
    ASSERT_TRUE(word.has_value()) << "char " << ch;
    // For '0' the word is 0x0B30: the low byte 0x30 is the character, and the high byte 0x0B is
    // the scan code that must not be 0.
    EXPECT_EQ(*word & 0xFF, ch);
    EXPECT_NE(*word >> 8, 0) << "char " << ch << " has a scan code";
  }
}

// Runs one input through a fresh decoder, so no row of the table can inherit a half-read sequence
// from the row before.
std::vector<TermKey> Decode(const std::string& bytes, bool timeout = true) {
  TermKeyDecoder decoder;
  std::vector<TermKey> out;
  decoder.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
  // The timeout stands for the pause after the last byte. It settles what could still have been
  // the start of a sequence: a lone Esc becomes 0x011B, and Esc [ becomes Alt+[ (0x1A00).
  if (timeout) decoder.Timeout(out);
  return out;
}

// Builds ordinary keys, not breaks, and leaves the third member of TermKey at its default. Rows
// that expect Shift to be reported therefore have to spell out TermKey.
std::vector<TermKey> Words(std::initializer_list<uint16_t> words) {
  std::vector<TermKey> out;
  for (uint16_t w : words) out.push_back({false, w});
  return out;
}

// In the CSI rows the number after the semicolon is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4. So
// "1;5C" is Ctrl+Right (0x7400), "1;3A" is Alt+Up (0x9800), and "13;6~" is Shift+Ctrl+F3, which
// has Ctrl+F3's word 0x6000 with the Shift flag set.
TEST(TermKeys, SequencesGiveBiosWords) {
  struct Case {
    const char* what;
    // A hex escape takes in all the hex digits that follow it. An escape followed by a letter from
    // a to f therefore needs the literal split in two, as in the row with "\xac" "a".
    std::string bytes;
    // The complete result, in order. Rows about dropped input end in an ordinary letter, which
    // shows that the decoder swallowed the sequence and nothing after it: in "\x1b[99~\x1b[?1;2cq"
    // just the q (0x1071) comes out.
    std::vector<TermKey> keys;
  };
  // A break carries no key word, so its word is 0.
  const TermKey brk{true, 0};
  // clang-format off
  const Case cases[] = {
      {"letters and digits", "aZ0", Words({0x1E61, 0x2C5A, 0x0B30})},
      {"punctuation", "!~/", Words({0x0221, 0x297E, 0x352F})},
      {"Enter as CR and as LF", "\r\n", Words({0x1C0D, 0x1C0D})},
      {"Tab, Backspace as DEL and ^H", "\t\x7f\x08", Words({0x0F09, 0x0E08, 0x0E08})},
      {"Ctrl+letter", "\x01\x1a", Words({0x1E01, 0x2C1A})},
      {"Ctrl+C is Ctrl-Break", "\x03", {brk}},
      {"a lone Esc after the pause", "\x1b", Words({0x011B})},
      {"Esc Esc", "\x1b\x1b", Words({0x011B, 0x011B})},
      {"Alt+letter", "\x1bx", Words({0x2D00})},
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", Words({0x4800, 0x5000, 0x4D00, 0x4B00})},
      {"SS3 arrows", "\x1bOA\x1bOD", Words({0x4800, 0x4B00})},
      {"Home and End, three forms", "\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       Words({0x4700, 0x4F00, 0x4700, 0x4700, 0x4F00, 0x4700, 0x4F00})},
      {"Insert Delete PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", Words({0x5200, 0x5300, 0x4900, 0x5100})},
      {"F1-F4 in SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", Words({0x3B00, 0x3C00, 0x3D00, 0x3E00})},
      {"F1-F5 in CSI", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", Words({0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00})},
      {"F6-F12", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       Words({0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600})},
      {"Linux console F1 and F5", "\x1b[[A\x1b[[E", Words({0x3B00, 0x3F00})},
      {"Ctrl+Right, Alt+Up, Shift+F1, Ctrl+F1", "\x1b[1;5C\x1b[1;3A\x1b[1;2P\x1b[11;5~",
       Words({0x7400, 0x9800, 0x5400, 0x5E00})},
      {"Ctrl+Delete, Shift+Tab", "\x1b[3;5~\x1b[Z", Words({0x9300, 0x0F00})},
      {"Shift where the word does not say so: Shift+arrows, Shift+Ctrl+F3 (Ctrl wins)",
       "\x1b[1;2A\x1b[1;2D\x1b[13;6~\x1b[1;5B",
       {TermKey{false, 0x4800, true}, TermKey{false, 0x4B00, true}, TermKey{false, 0x6000, true},
        TermKey{false, 0x9100, false}}},
      {"keypad in application mode", "\x1bOp\x1bOy\x1bOM", Words({0x5230, 0x4939, 0xE00D})},
      {"code page 437 letters from UTF-8", "\xc3\xa9\xc3\x84", Words({0x0082, 0x008E})},
      {"characters outside code page 437 are dropped", "\xe2\x82\xac" "a", Words({0x1E61})},
      {"unknown sequences are dropped whole", "\x1b[99~\x1b[?1;2cq", Words({0x1071})},
      {"mouse and focus reports are dropped", "\x1b[<0;3;4M\x1b[Iq", Words({0x1071})},
      {"Esc [ alone after the pause is Alt+[", "\x1b[", Words({0x1A00})},
      {"a key after a sequence", "\x1b[Aq", Words({0x4800, 0x1071})},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.bytes), c.keys);
  }
}

// Feeds Ctrl+Left, "\x1b[1;5D", in four pieces, as a slow connection might deliver it. Until the
// final letter the decoder must hold its state between calls to Feed and give no key, not even
// Esc.
TEST(TermKeys, EscWaitsForTheRestOfASequence) {
  TermKeyDecoder decoder;
  std::vector<TermKey> out;
  const std::string parts[] = {"\x1b", "[", "1;5", "D"};
  for (const std::string& p : parts) {
    decoder.Feed(reinterpret_cast<const uint8_t*>(p.data()), p.size(), out);
    // The loop variable is a reference, so its address tells which piece this is. With a copy the
    // comparison would hold for the last piece too, and the test would fail there.
    if (&p != &parts[3]) {
      EXPECT_TRUE(out.empty());
      EXPECT_TRUE(decoder.Pending());
    }
  }
  EXPECT_EQ(out, Words({0x7300}));
  EXPECT_FALSE(decoder.Pending());
  // A cut UTF-8 character gives way to the next byte.
  out.clear();
  // 0xC3 opens a two-byte character, but q cannot continue it, so the 0xC3 is dropped and q is
  // still a key. The escape ends at c3 because q is not a hex digit.
  decoder.Feed(reinterpret_cast<const uint8_t*>("\xc3q"), 2, out);
  EXPECT_EQ(out, Words({0x1071}));
}

// The terminal's status report (the reply to a status request) between keys, whole or in
// pieces, is counted and gives no key.
TEST(TermKeys, StatusReportsAreCountedNotKeys) {
  // One decoder takes all the pieces. The first holds a whole report after the key a, the next
  // three make up a second report followed by the key b, and the last is the malfunction reply,
  // which is neither counted nor turned into a key.
  TermKeyDecoder decoder;
  std::vector<TermKey> out;
  const std::string parts[] = {"a\x1b[0n", "\x1b[", "0", "nb", "\x1b[3n"};
  for (const std::string& p : parts) decoder.Feed(reinterpret_cast<const uint8_t*>(p.data()), p.size(), out);
  EXPECT_EQ(out, Words({0x1E61, 0x3062}));
  EXPECT_EQ(decoder.TakeStatusReports(), 2) << "\"CSI 3 n\" (a malfunction) is no reply to wait for";
  // Taking the count also resets it, so a report is not handed out twice.
  EXPECT_EQ(decoder.TakeStatusReports(), 0);
}

// Random input in random pieces, with one decoder kept for all rounds so that unfinished sequences
// run on into the next Feed. It checks what must hold for any bytes: no key has word 0, and a
// timeout leaves nothing pending.
TEST(TermKeys, AnyBytesStayBounded) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(1962);
  TermKeyDecoder decoder;
  std::vector<TermKey> out;
  // Mostly the bytes that sequences are made of, so that random picks often form real or nearly
  // real ones. The "az" is added separately because \x82 would otherwise take the a as another hex
  // digit.
  const std::string alphabet = std::string("\x1b[O;~0123456789ABCDHFPQRSZ[\x03\r\x7f\xc3\xa9\xe2\x82") + "az";
  for (int round = 0; round < 20000; ++round) {
    uint8_t buf[8];
    // From 1 to 8 bytes, which is the size of buf.
    const size_t n = 1 + rng() % 8;
    for (size_t i = 0; i < n; ++i) {
      // About one byte in four can have any value; the rest come from the alphabet.
      buf[i] = rng() % 4 == 0 ? static_cast<uint8_t>(rng()) : static_cast<uint8_t>(alphabet[rng() % alphabet.size()]);
    }
    decoder.Feed(buf, n, out);
    // Pauses are rare, about one round in sixteen, so timeouts strike at many different points
    // within a sequence.
    if (rng() % 16 == 0) decoder.Timeout(out);
    for (const TermKey& k : out) {
      // A break is exempt, because its word is 0 by design.
      if (!k.is_break) {
        ASSERT_NE(k.word, 0) << "a key word is never 0";
      }
    }
    // Cleared each round, so the check above looks at new keys alone and the vector does not grow
    // over 20000 rounds.
    out.clear();
  }
  decoder.Timeout(out);
  EXPECT_FALSE(decoder.Pending());
}

#ifdef QDV_HAVE_SDL2
// Beyond the words themselves, the rows fix who gets a key: Ctrl+F5 is the window's screenshot
// while Shift+F5 goes to the program as 0x5800. Ctrl+C and Ctrl+Pause are breaks, and a modifier
// pressed alone gives nothing.
TEST(SdlKeys, EventsGiveBiosWordsOrWindowActions) {
  using A = WindowKeyAction;
  struct Case {
    SDL_Scancode sc;
    // SDL's modifier mask, with separate bits for left and right. The rows use both sides, since
    // either Ctrl, Alt or Shift has to work.
    uint16_t mod;
    A action;
    uint16_t word;
    // Rows for keys and breaks leave this at None, so they also check that no host action comes
    // along.
    HostAction host = HostAction::None;
  };
  const Case cases[] = {
      {SDL_SCANCODE_A, KMOD_NONE, A::Key, 0x1E61},
      {SDL_SCANCODE_A, KMOD_LSHIFT, A::Key, 0x1E41},
      {SDL_SCANCODE_A, KMOD_CAPS, A::Key, 0x1E41},
      {SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, A::Key, 0x1E61},
      {SDL_SCANCODE_1, KMOD_CAPS, A::Key, 0x0231},
      {SDL_SCANCODE_0, KMOD_NONE, A::Key, 0x0B30},
      {SDL_SCANCODE_2, KMOD_LSHIFT, A::Key, 0x0340},
      {SDL_SCANCODE_SLASH, KMOD_LSHIFT, A::Key, 0x353F},
      {SDL_SCANCODE_RETURN, KMOD_NONE, A::Key, 0x1C0D},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, A::Key, 0x011B},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, A::Key, 0x0E08},
      {SDL_SCANCODE_TAB, KMOD_NONE, A::Key, 0x0F09},
      {SDL_SCANCODE_F1, KMOD_NONE, A::Key, 0x3B00},
      {SDL_SCANCODE_F12, KMOD_NONE, A::Key, 0x8600},
      {SDL_SCANCODE_UP, KMOD_NONE, A::Key, 0x4800},
      {SDL_SCANCODE_DELETE, KMOD_NONE, A::Key, 0x5300},
      {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, A::Key, 0x5100},
      {SDL_SCANCODE_HOME, KMOD_LCTRL, A::Key, 0x7700},
      {SDL_SCANCODE_KP_7, KMOD_NUM, A::Key, 0x4737},
      {SDL_SCANCODE_KP_7, KMOD_NONE, A::Key, 0x4700},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, A::Key, 0xE00D},
      {SDL_SCANCODE_X, KMOD_LALT, A::Key, 0x2D00},
      {SDL_SCANCODE_C, KMOD_LCTRL, A::Break, 0},
      {SDL_SCANCODE_PAUSE, KMOD_RCTRL, A::Break, 0},
      {SDL_SCANCODE_RETURN, KMOD_LALT, A::Host, 0, HostAction::ToggleFullscreen},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, A::Host, 0, HostAction::ToggleFullscreen},
      {SDL_SCANCODE_F1, KMOD_LCTRL, A::Host, 0, HostAction::StudyPanel},
      {SDL_SCANCODE_F2, KMOD_LCTRL, A::Host, 0, HostAction::StudyPause},
      {SDL_SCANCODE_F3, KMOD_LCTRL, A::Host, 0, HostAction::StudyStep},
      {SDL_SCANCODE_F4, KMOD_RCTRL, A::Host, 0, HostAction::StudyRunToKeyWait},
      {SDL_SCANCODE_F5, KMOD_LCTRL, A::Host, 0, HostAction::Screenshot},
      {SDL_SCANCODE_F11, KMOD_LCTRL, A::Host, 0, HostAction::Slower},
      {SDL_SCANCODE_F12, KMOD_RCTRL, A::Host, 0, HostAction::Faster},
      {SDL_SCANCODE_F5, KMOD_LSHIFT, A::Key, 0x5800},  // Shift+F5 is the program's
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, A::None, 0},
      {SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, A::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scancode " << c.sc << " mod " << c.mod);
    const WindowKey k = TranslateSdlKey(c.sc, c.mod);
    // All three fields are compared in each row, so a host action or a break must also leave the
    // word at 0.
    EXPECT_EQ(k.action, c.action);
    EXPECT_EQ(k.word, c.word);
    EXPECT_EQ(k.host, c.host);
  }
}
#endif

}  // namespace
}  // namespace qdv
