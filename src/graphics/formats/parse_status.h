// How reading one of our files, or the readable source of one, went. Every parser of the
// library's formats and of the build tool returns its answer this way: a Parsed<T> holds
// the status and, when it is ok, the value read.
//
//   Parsed<DriverDesc> driver = ParseDriverFile(bytes);
//   if (!driver.ok()) return driver.status;   // or its code, or its Message()
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace qdv {

struct ParseStatus {
  enum class Code : uint8_t { Ok, Invalid, WrongVersion };

  Code code = Code::Ok;
  int line = 0;      // the source line it concerns, counted from 1; 0 for a whole file
  std::string what;  // what is wrong, for people; empty when ok

  bool ok() const { return code == Code::Ok; }
  // "line N: what", or just "what" when no line is concerned.
  std::string Message() const { return line > 0 ? "line " + std::to_string(line) + ": " + what : what; }

  static ParseStatus Invalid(std::string what, int line = 0) { return {Code::Invalid, line, std::move(what)}; }
  static ParseStatus WrongVersion() { return {Code::WrongVersion, 0, "a file of another format version"}; }
};

// A parser's answer: a failed status, or an ok status and the value read.
template <class T>
struct Parsed {
  Parsed(ParseStatus failed) : status(std::move(failed)) {}  // NOLINT: a failure converts
  Parsed(T read) : value(std::move(read)) {}                 // NOLINT: a value read converts

  bool ok() const { return status.ok(); }

  ParseStatus status;
  T value{};  // meaningful only when ok()
};

}  // namespace qdv
