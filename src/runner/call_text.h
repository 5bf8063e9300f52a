// The study panel's text, shared by the window's panel and the gallery's trace files: one
// line per call as the program writes it, and the library's state in a few lines.
//
// A call reads like the program's source: its name, its arguments in order with the
// library's names for style codes (SolidFill, CenterText, XorPut, ...), texts in double
// quotes (bytes outside printable ASCII as \xNN), then what it gave back: "= result" for a
// function, "-> a, b" for values returned through its arguments. Identical calls in a row
// are one line with "  x N" after it.
//   SetFillStyle(SolidFill, 4)
//   DrawTextAt(10, 4, "Graphics device    : PLANE256")
//   GetAspectRatio() -> 10000, 8333
//   KeyPressed() = false  x 600
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "runner/library_state.h"

namespace qdv {

// One call (`repeats` identical ones in a row) as a line of text.
std::string CallText(const CallRecorder::Stored& call, uint32_t repeats = 1);
// The same for a call that is about to run: only what it was given.
std::string PendingCallText(const CallRecorder::Stored& call);

// What the call does with these values, in one plain sentence from the operations table
// ("fills the box (10, 10)-(60, 40) with the fill pattern, without an outline"); "" for an
// operation without one.
std::string CallSentence(const CallRecorder::Stored& call);

// The state in labelled lines ("Colour        15", "Viewport      (1, 13)-(318, 186) clip on").
std::vector<std::string> StateLines(const LibraryState& state);

// Collects calls as the panel lists them: identical calls in a row merged into one entry.
class CallLines {
 public:
  struct Entry {
    CallRecorder::Stored call;
    uint32_t repeats = 1;
  };
  // Adds a call; true when it merged with the last entry.
  bool Add(const CallRecorder::Stored& call);
  const std::vector<Entry>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  // Every entry as CallText, one per line, each ending in "\n".
  std::string Text() const;

 private:
  std::vector<Entry> entries_;
};

bool SameCall(const CallRecorder::Stored& a, const CallRecorder::Stored& b);

}  // namespace qdv
