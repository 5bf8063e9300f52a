// Observing the program's calls: every operation of the platform layer reports its name
// and arguments before it runs and again, with its result, after it ran.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qdv {

struct TraceCall {
  std::string_view name;      // the operation's name, e.g. "Circle"
  std::vector<int32_t> args;  // numeric arguments in order (points flattened x, y)
  std::string text;           // the text argument, if any
  std::optional<int32_t> result;
};

class CallObserver {
 public:
  virtual ~CallObserver() = default;
  virtual void Before(const TraceCall& call) {}
  virtual void After(const TraceCall& call) {}
};

// Records every call (after it ran, with its result).
class CallRecorder : public CallObserver {
 public:
  void After(const TraceCall& call) override {
    calls_.push_back(Stored{std::string(call.name), call.args, call.text, call.result});
  }

  struct Stored {
    std::string name;
    std::vector<int32_t> args;
    std::string text;
    std::optional<int32_t> result;
  };
  const std::vector<Stored>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  // The calls of one operation, in order.
  std::vector<Stored> Named(std::string_view name) const;
  size_t Count(std::string_view name) const;
  // Names of the calls from index `from` on, "Name(a,b,...)" each, for readable asserts.
  std::vector<std::string> Lines(size_t from = 0, size_t count = SIZE_MAX) const;
  // Same as Lines, but only calls whose name is not in `skip`.
  std::vector<std::string> LinesExcept(const std::vector<std::string>& skip, size_t from = 0,
                                       size_t count = SIZE_MAX) const;

  static std::string Format(const Stored& call);

 private:
  std::vector<Stored> calls_;
};

}  // namespace qdv
