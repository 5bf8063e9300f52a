// The hosts' own keys: which host takes which key (a key a host does not take reaches the
// program as the PC's key), and the README's key table and --help written from that table.
#include "hosts/common/host_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hosts/common/options.h"
#include "support/paths.h"

namespace qdv {
namespace {

constexpr KeyMods kCtrl{.ctrl = true};
constexpr KeyMods kAlt{.alt = true};
constexpr KeyMods kShift{.shift = true};
constexpr KeyMods kShiftCtrl{.shift = true, .ctrl = true};

TEST(HostKeys, EachHostTakesItsKeysAndPassesTheOthersOn) {
  struct Case {
    PcKey key;
    KeyMods mods;
    KeyHost host;
    KeyAction action;
    uint16_t word;
    HostAction what;
    bool held = false;  // study mode holds the program
  };
  using A = KeyAction;
  using H = HostAction;
  const Case cases[] = {
      {PcKey::Enter, kAlt, KeyHost::Window, A::Host, 0, H::ToggleFullscreen},
      {PcKey::Enter, kAlt, KeyHost::Page, A::Host, 0, H::ToggleFullscreen},
      {PcKey::Enter, kAlt, KeyHost::Terminal, A::Key, 0x1C00, H::None},  // the PC's Alt+Enter
      {PcKey::KeypadEnter, kAlt, KeyHost::Terminal, A::Key, 0xA600, H::None},
      {PcKey::F1, kCtrl, KeyHost::Window, A::Host, 0, H::StudyPanel},
      {PcKey::F1, kCtrl, KeyHost::Page, A::Host, 0, H::StudyPanel},
      {PcKey::F1, kCtrl, KeyHost::Terminal, A::Host, 0, H::StudyPanel},
      {PcKey::F2, kCtrl, KeyHost::Terminal, A::Host, 0, H::StudyPause},
      {PcKey::F4, kCtrl, KeyHost::Terminal, A::Host, 0, H::StudyRunToKeyWait},
      {PcKey::F5, kCtrl, KeyHost::Terminal, A::Host, 0, H::Screenshot},
      {PcKey::F12, kCtrl, KeyHost::Page, A::Host, 0, H::Faster},
      {PcKey::F6, kCtrl, KeyHost::Window, A::Key, 0x6300, H::None},  // no host key in any host
      {PcKey::F10, kCtrl, KeyHost::Terminal, A::Key, 0x6700, H::None},
      // The arrows move the terminal's pixel cursor while the program is held, else they are
      // the program's; the window and the page point with the mouse.
      {PcKey::Up, {}, KeyHost::Terminal, A::Key, 0x4800, H::None},
      {PcKey::Up, {}, KeyHost::Terminal, A::Host, 0, H::StudyPoint, true},
      {PcKey::Right, kShift, KeyHost::Terminal, A::Host, 0, H::StudyPoint, true},
      {PcKey::Left, {}, KeyHost::Window, A::Key, 0x4B00, H::None, true},
      {PcKey::Down, kCtrl, KeyHost::Terminal, A::Key, 0x9100, H::None, true},  // Ctrl+Down is none of them
      {PcKey::F2, kCtrl, KeyHost::Terminal, A::Host, 0, H::StudyPause, true},
      {PcKey::F3, kShiftCtrl, KeyHost::Window, A::Host, 0, H::StudyBack},  // Ctrl+F3's word, with Shift
      {PcKey::F4, kShiftCtrl, KeyHost::Page, A::Host, 0, H::StudyBackToPageStart},
      {PcKey::F3, kCtrl, KeyHost::Page, A::Host, 0, H::StudyStep},
      {PcKey::F2, kShiftCtrl, KeyHost::Window, A::Host, 0, H::StudyPause},  // no row with Shift: as without
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " host " << static_cast<int>(c.host));
    const KeyEvent event = KeyEventFor(c.key, c.mods, false, c.host, c.held);
    EXPECT_EQ(event.action, c.action);
    EXPECT_EQ(event.word, c.word);
    EXPECT_EQ(event.host, c.what);
  }
}

// One README row per named host key: "| Ctrl+F1 | yes | to the program | yes | | what |".
std::string ReadmeRow(const HostKey& key) {
  std::string row = std::string("| ") + key.name + " |";
  for (const KeyHost host : {KeyHost::Window, KeyHost::Terminal, KeyHost::Page})
    row += Takes(key, host) ? " yes |" : " to the program |";
  return row + " | " + key.what + " |";
}

TEST(HostKeys, TheReadmeAndTheHelpListEachKeyWithItsHosts) {
  std::ifstream file(test::SourceDir() + "/README.md");
  std::stringstream readme;
  readme << file.rdbuf();
  const std::string help = HelpText();
  int rows = 0;
  for (const HostKey& key : kHostKeys) {
    if (*key.name == '\0') continue;
    ++rows;
    EXPECT_NE(readme.str().find(ReadmeRow(key) + "\n"), std::string::npos) << ReadmeRow(key);
    EXPECT_NE(help.find("\n" + HelpKeyRow(key)), std::string::npos) << key.name;
  }
  // Every row of the README's key table that names a host key is one of those rows.
  std::istringstream lines(readme.str());
  int readme_rows = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| Ctrl+F", 0) != 0 && line.rfind("| Shift+", 0) != 0 && line.rfind("| Alt+", 0) != 0 &&
        line.rfind("| Arrow", 0) != 0)
      continue;
    ++readme_rows;
    bool known = false;
    for (const HostKey& key : kHostKeys) known = known || (*key.name != '\0' && line == ReadmeRow(key));
    EXPECT_TRUE(known) << line;
  }
  EXPECT_EQ(readme_rows, rows);
  EXPECT_EQ(HelpKeyRow(kHostKeys[0]), "  Alt+Enter  window, page            fullscreen on and off\n");
  // A key too long for the first column has a line of its own.
  EXPECT_EQ(HelpColumns("Shift+Ctrl+F3", "window", "back"),
            "  Shift+Ctrl+F3\n             window                  back\n");
}

}  // namespace
}  // namespace qdv
