/*
 * Matches recorded calls against text templates, and supplies generator draws and screen copies to
 * compare with. MatchRun walks the trace and hands each call to MatchCall, which splits the
 * template's arguments and tests them token by token. The bindings are the state carried along: a
 * name bound by one call constrains later ones, so templates must stand in trace order.
 */
#include "screen_probe.h"

#include <cstdlib>

#include "machine/machine.h"
#include "platform/platform.h"

namespace qdv::test {
namespace {

std::vector<std::string> SplitArgs(const std::string& inside) {
  std::vector<std::string> out;
  // Without this, "KeyPressed()" would give one empty token and fail the count against a call with
  // no arguments.
  if (inside.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t comma = inside.find(',', start);
    out.push_back(inside.substr(start, comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

bool IsNumber(const std::string& token) {
  if (token.empty()) return false;
  size_t i = token[0] == '-' ? 1 : 0;
  if (i == token.size()) return false;
  for (; i < token.size(); ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  return true;
}

// One token against one value; "" on a match.
std::string MatchToken(const std::string& token, int32_t value, Bindings& env) {
  if (token == "_") return "";
  if (IsNumber(token)) {
    return std::atoi(token.c_str()) == value ? "" : token + " != " + std::to_string(value);
  }
  std::string name = token;
  int32_t offset = 0;
  const size_t op = token.find_first_of("+-");
  if (op != std::string::npos) {
    name = token.substr(0, op);
    // atoi reads the sign too: "MY-13" gives the name MY and offset -13.
    offset = std::atoi(token.c_str() + op);
  }
  auto it = env.find(name);
  if (it == env.end()) {
    // Only a bare name may bind; an offset needs a value bound earlier.
    if (op != std::string::npos) return "unbound " + name;
    env[name] = value;
    return "";
  }
  return it->second + offset == value
             ? ""
             : token + " (" + std::to_string(it->second + offset) + ") != " + std::to_string(value);
}

}  // namespace

// R uses integer division: a max_y of 199 gives 19.
Bindings ModeBindings(int mode) {
  const ModeGeometry m = GeometryOf(mode);
  const int w = m.Width(), h = m.Height();
  // clang-format off
  return Bindings{{"MX", m.max_x}, {"MY", m.max_y}, {"TC", 255},         {"R", m.max_y / 10},
                  {"W", w},        {"H", h},        {"XR", w - 1},       {"YR", h - 1},
                  {"HX", m.max_x / 2}, {"HY", m.max_y / 2}};
  // clang-format on
}

std::string MatchCall(const CallRecorder::Stored& call, const std::string& pattern, Bindings& env) {
  const std::string got = CallRecorder::Format(call);
  const size_t open = pattern.find('(');
  const size_t close = pattern.rfind(')');
  const std::string name = pattern.substr(0, open);
  if (call.name != name) return "expected " + pattern + ", got " + got;
  const std::vector<std::string> tokens = SplitArgs(pattern.substr(open + 1, close - open - 1));
  if (tokens.size() != call.args.size()) return "expected " + pattern + ", got " + got;
  // Arguments are matched before the result, and names bound before a mismatch stay in env.
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string why = MatchToken(tokens[i], call.args[i], env);
    if (!why.empty()) return "expected " + pattern + ", got " + got + ": " + why;
  }
  if (close + 1 < pattern.size() && pattern[close + 1] == '=') {
    if (!call.result) return "expected " + pattern + ", got " + got + " without result";
    const std::string why = MatchToken(pattern.substr(close + 2), *call.result, env);
    if (!why.empty()) return "expected " + pattern + ", got " + got + ": " + why;
  }
  return "";
}

std::string MatchRun(const std::vector<CallRecorder::Stored>& calls, size_t& at,
                     const std::vector<std::string>& patterns, Bindings& env) {
  size_t i = at;
  for (const std::string& pattern : patterns) {
    if (i >= calls.size()) return "trace ended, expected " + pattern;
    const std::string why = MatchCall(calls[i], pattern, env);
    if (!why.empty()) return "call " + std::to_string(i) + ": " + why;
    ++i;
  }
  // Reached only when every template matched, so after a failure the caller's position still marks
  // the start of the run.
  at = i;
  return "";
}

std::vector<uint16_t> Draws(uint32_t seed, const std::vector<uint16_t>& bounds) {
  // Shared by all calls, but the seed is set anew each time, so no draw depends on an earlier
  // call.
  static Machine machine;  // only its generator is used
  machine.runtime().seed = seed;
  std::vector<uint16_t> out;
  for (uint16_t n : bounds) out.push_back(machine.runtime().Random(n));
  return out;
}

// Tries states upward from 0. The values must be reachable and as many as the bounds, or the
// search does not end.
uint32_t SeedFor(const std::vector<uint16_t>& bounds, const std::vector<uint16_t>& values) {
  uint32_t seed = 0;
  while (Draws(seed, bounds) != values) ++seed;
  return seed;
}

std::vector<uint8_t> Snapshot(const TestMachine& tm) {
  // The cast is only for reaching video(); the pixels are copied, so later drawing leaves the
  // snapshot unchanged.
  Video& video = const_cast<Machine&>(tm.machine).video();
  return std::vector<uint8_t>(video.Pixels(), video.Pixels() + video.Width() * video.Height());
}

}  // namespace qdv::test
