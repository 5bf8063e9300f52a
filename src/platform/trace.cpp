/*
 * Queries over the recorder's stored calls: picking or counting them by exact name, and rendering
 * them as text, where Lines is LinesExcept with nothing to skip.
 */
#include "platform/trace.h"

namespace qdv {

// Returns copies, so the result outlives a later Clear.
std::vector<CallRecorder::Stored> CallRecorder::Named(std::string_view name) const {
  std::vector<Stored> out;
  for (const Stored& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

size_t CallRecorder::Count(std::string_view name) const {
  size_t n = 0;
  for (const Stored& c : calls_) n += (c.name == name);
  return n;
}

std::string CallRecorder::Format(const Stored& call) {
  std::string s = call.name + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(call.args[i]);
  }
  // These four names keep their quotes even for an empty text: DrawTextAt with 5, 7 and no text
  // gives DrawTextAt(5,7,"").
  if (!call.text.empty() || call.name == "DrawTextAt" || call.name == "DrawText" || call.name == "WriteText" ||
      call.name == "WriteLine") {
    if (!call.args.empty()) s += ",";
    s += "\"" + call.text + "\"";
  }
  s += ")";
  if (call.result) s += "=" + std::to_string(*call.result);
  return s;
}

std::vector<std::string> CallRecorder::Lines(size_t from, size_t count) const { return LinesExcept({}, from, count); }

std::vector<std::string> CallRecorder::LinesExcept(const std::vector<std::string>& skip, size_t from,
                                                   size_t count) const {
  std::vector<std::string> out;
  // `from` counts recorded calls, skipped ones included, while `count` limits only the lines kept;
  // a `from` past the end gives none.
  for (size_t i = from; i < calls_.size() && out.size() < count; ++i) {
    bool skipped = false;
    for (const std::string& s : skip) skipped |= (calls_[i].name == s);
    if (!skipped) out.push_back(Format(calls_[i]));
  }
  return out;
}

}  // namespace qdv
