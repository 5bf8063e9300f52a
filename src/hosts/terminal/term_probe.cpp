// The terminal's answers to the start-up queries.
#include "hosts/terminal/term_probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "hosts/terminal/term_output.h"

namespace qdv {
namespace {

// Sends a batch of escape queries, sorts the bytes that come back into replies and typed keys, and
// picks a graphics method from them. ProbeTerminal writes the queries and hands over to
// ReadProbeReplies, which gathers the bytes in one growing buffer and parses it from the start
// after each read. ParseProbeReplies walks that buffer with TakeReply for whole replies and
// BegunReply for cut ones, and EndProbeReplies settles what is left over. ChooseGraphics then
// needs only the forced name, TERM and the replies.
constexpr char kKittyQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";  // may this image be shown?
// The device attributes go last because their reply sets `answered`, which ends the read loop;
// replies to a query placed after them could be left unread.
constexpr char kQueries[] =
    "\x1b[?1;1;0S"  // sixel: how many colour registers?
    "\x1b[16t"      // the cell size in pixels
    "\x1b[>q"       // the terminal's name and version (XTVERSION)
    "\x1b[c";       // primary device attributes

// Splits at each byte that is no digit, and an empty field counts as 0: "6;20;10" gives 6, 20, 10,
// and an empty string gives a single 0, so n[0] exists in the result.
std::vector<int> Numbers(std::string_view s) {
  std::vector<int> out;
  int v = -1;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      v = (v < 0 ? 0 : v) * 10 + (c - '0');
      // Capped at each digit, so the next step reaches at most 1000009 and a long run of digits
      // cannot overflow the int.
      if (v > 100000) v = 100000;
    } else {
      out.push_back(v < 0 ? 0 : v);
      v = -1;
    }
  }
  out.push_back(v < 0 ? 0 : v);
  return out;
}

constexpr size_t kMostParameterBytes = 64;

// True when `s` (ESC first) may still become a reply with more bytes.
bool BegunReply(std::string_view s) {
  // A lone Esc may be a key or the first byte of a reply; it counts as begun until EndProbeReplies
  // decides.
  if (s.size() < 2) return true;
  // The size limit keeps a string that never gets its terminator from holding back the bytes
  // behind it for good.
  if (s[1] == '_' || s[1] == 'P') return s.find("\x1b\\", 2) == std::string_view::npos && s.size() < 4096;
  if (s[1] != '[') return false;
  for (size_t i = 2; i < s.size(); ++i) {
    if (!((s[i] >= '0' && s[i] <= '9') || s[i] == ';' || s[i] == '?')) return false;
  }
  return s.size() - 2 <= kMostParameterBytes;
}

// One reply at the start of `s`; its length, or 0 when `s` starts no (complete) reply.
size_t TakeReply(std::string_view s, ProbeReplies& r) {
  if (s.size() < 3 || s[0] != '\x1b') return 0;
  if (s[1] == '_') {  // APC ... ST
    const size_t end = s.find("\x1b\\", 2);
    if (end == std::string_view::npos) return 0;
    const std::string_view body = s.substr(2, end - 2);
    if (body.substr(0, 1) == "G" && body.find("i=31") != std::string_view::npos &&
        body.find(";OK") != std::string_view::npos) {
      r.kitty = true;
    }
    return end + 2;
  }
  if (s[1] == 'P') {  // DCS ... ST: the name and version after ">|"
    const size_t end = s.find("\x1b\\", 2);
    if (end == std::string_view::npos || s.substr(2, 2) != ">|") return 0;
    // The check for ">|" above means `end` is at least 4, so the subtraction cannot wrap.
    r.version = s.substr(4, std::min<size_t>(end - 4, kMostParameterBytes));
    return end + 2;
  }
  if (s[1] != '[') return 0;
  size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';' || s[i] == '?')) ++i;
  if (i >= s.size() || i - 2 > kMostParameterBytes) return 0;
  const char final = s[i];
  const std::string_view params = s.substr(2, i - 2);
  const bool private_reply = !params.empty() && params[0] == '?';
  const std::vector<int> n = Numbers(private_reply ? params.substr(1) : params);
  if (final == 'c' && private_reply) {
    r.answered = true;
    // The first number is the terminal's class, so the search for 4 starts at the second: "?62;4c"
    // sets sixel, "?4c" does not.
    for (size_t k = 1; k < n.size(); ++k) r.sixel |= n[k] == 4;
  } else if (final == 'S' && private_reply && n.size() >= 3 && n[0] == 1 && n[1] == 0) {
    r.color_registers = n[2];
  } else if (final == 't' && n.size() >= 3 && n[0] == 6) {
    // Height comes before width: "6;20;10t" is a cell 20 high and 10 wide.
    r.cell_h = n[1];
    r.cell_w = n[2];
  } else {
    // Other sequences, such as an arrow key's ESC [ A, are not consumed, so ParseProbeReplies
    // passes them on as keys.
    return 0;
  }
  return i + 1;
}

bool SameName(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

}  // namespace

const char* GraphicsMethodName(GraphicsMethod method) {
  switch (method) {
    case GraphicsMethod::Kitty: return "kitty";
    case GraphicsMethod::Sixel: return "sixel";
    case GraphicsMethod::Sextants: return "sextants";
    case GraphicsMethod::Blocks: return "blocks";
    case GraphicsMethod::Quadrants: return "quadrants";
    case GraphicsMethod::HalfBlocks: return "halfblocks";
  }
  return "";
}

ProbeReplies ParseProbeReplies(std::string_view bytes) {
  ProbeReplies r;
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = TakeReply(bytes.substr(i), r);
    if (n > 0) {
      i += n;
    } else if (bytes[i] == '\x1b' && BegunReply(bytes.substr(i))) {
      r.unfinished = bytes.substr(i);
      break;
    } else {
      // Only one byte is given up, so a reply right behind a key is still found.
      r.rest += bytes[i++];
    }
  }
  return r;
}

ProbeReplies EndProbeReplies(ProbeReplies r) {
  if (r.unfinished == "\x1b") r.rest += r.unfinished;  // Esc, typed
  r.unfinished.clear();
  return r;
}

CellMethod CellMethodOf(GraphicsMethod method) {
  switch (method) {
    case GraphicsMethod::Sextants: return CellMethod::Sextants;
    case GraphicsMethod::Quadrants: return CellMethod::Quadrants;
    case GraphicsMethod::HalfBlocks: return CellMethod::HalfBlocks;
    default: return CellMethod::Blocks;
  }
}

bool DrawsSextants(const char* term, std::string_view version) {
  const std::string_view t = term ? term : "";
  for (std::string_view name : {"kitty", "foot", "WezTerm"}) {
    if (version.substr(0, name.size()) == name) return true;
  }
  return t == "xterm-kitty" || t.substr(0, 4) == "foot" || t == "wezterm";
}

bool ShouldProbe(const char* forced, const char* term) {
  for (const char* cells : {"sextants", "blocks", "quadrants", "halfblocks"}) {
    if (SameName(forced, cells)) return false;
  }
  return !SameName(term, "linux") || SameName(forced, "kitty") || SameName(forced, "sixel");
}

GraphicsMethod ChooseGraphics(const char* forced, const char* term, const ProbeReplies& replies, bool* valid) {
  if (valid) *valid = true;
  if (forced && *forced) {
    for (GraphicsMethod m : {GraphicsMethod::Kitty, GraphicsMethod::Sixel, GraphicsMethod::Sextants,
                             GraphicsMethod::Blocks, GraphicsMethod::Quadrants, GraphicsMethod::HalfBlocks}) {
      if (std::strcmp(forced, GraphicsMethodName(m)) == 0) return m;
    }
    if (valid) *valid = false;
  }
  if (replies.kitty) return GraphicsMethod::Kitty;
  // An untold register count (-1) passes; a told one of 16 falls through to the cell methods.
  if (replies.sixel && (replies.color_registers < 0 || replies.color_registers >= 256)) return GraphicsMethod::Sixel;
  if (SameName(term, "linux")) return GraphicsMethod::HalfBlocks;
  return DrawsSextants(term, replies.version) ? GraphicsMethod::Sextants : GraphicsMethod::Blocks;
}

ProbeReplies ProbeTerminal(int in_fd, int timeout_ms) {
  // GNU screen (STY set) takes the kitty query's string for its status line.
  if (!std::getenv("STY")) TermOutput::EmergencyWrite(kKittyQuery, sizeof kKittyQuery - 1, timeout_ms);
  TermOutput::EmergencyWrite(kQueries, sizeof kQueries - 1, timeout_ms);
  return ReadProbeReplies(in_fd, timeout_ms, timeout_ms + kReplyEndMs);
}

ProbeReplies ReadProbeReplies(int in_fd, int timeout_ms, int unfinished_timeout_ms) {
  std::string got;
  ProbeReplies r;
  const auto start = std::chrono::steady_clock::now();
  while (true) {
    // Both bounds run from `start`, so with 200 and 1200 a begun reply gets 1200 ms in total, not
    // 200 plus 1200.
    const int bound = r.unfinished.empty() ? timeout_ms : unfinished_timeout_ms;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start + std::chrono::milliseconds(bound) -
                                                                            std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{in_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[512];
    const ssize_t n = read(in_fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
    r = ParseProbeReplies(got);
    // The device attributes alone do not end the wait while a later sequence is still cut.
    if ((r.answered && r.unfinished.empty()) || got.size() > 8192) break;
  }
  return EndProbeReplies(ParseProbeReplies(got));
}

}  // namespace qdv
