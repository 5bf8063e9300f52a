// Calls and state as the study panel and the trace files show them.
#include "runner/call_text.h"

#include <qdv/names.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/operations.h"

namespace qdv {
namespace {

// How one shown value reads: the letters of the operations table (platform/operations.h).
enum class Kind : char {
  // Each value is the letter itself, so a table letter becomes a Kind by a plain cast; changing
  // one here breaks the match with the table.
  Number = 'n',
  Flag = 'b',
  Hex16 = 'h',
  Hex8 = 'x',
  LineStyle = 'L',
  Thickness = 'W',
  FillStyle = 'F',
  Font = 'f',
  Direction = 'd',
  Horiz = 'H',
  Vert = 'V',
  PutMode = 'P',
  Points = 'p',
};

// Indexed by the position of an argument's letter: the first value is shown bare and the next five
// get a register prefix.
constexpr std::array<std::string_view, 6> kRegisterNames = {"", "AX=", "BX=", "CX=", "DX=", "ES="};

// The operation's row; a name without one (a call made up by a test) shows every value as a number.
Operation ShapeOf(std::string_view name) {
  // The row is returned by value, so the table's rows and the made-up one below are used alike.
  if (const Operation* op = FindOperation(name)) return *op;
  return Operation{name, "*", "", 0, 'n', ""};
}

std::string Hex(int32_t v, int digits) {
  char buf[16];
  // The mask keeps a negative value within its digits: -1 reads 0xFFFF with four digits and 0xFF
  // with two, where the bare cast would print eight.
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, static_cast<unsigned>(v) & (digits == 2 ? 0xFFu : 0xFFFFu));
  return buf;
}

template <size_t N>
std::string Named(const std::array<std::string_view, N>& names, int32_t v) {
  // Codes are looked up as 16-bit unsigned values, so -1 is asked for as 65535.
  return NameOfCode(names, static_cast<uint16_t>(v));
}

std::string Value(Kind kind, int32_t v) {
  switch (kind) {
    case Kind::Flag: return v ? "true" : "false";
    case Kind::Hex16: return Hex(v, 4);
    case Kind::Hex8: return Hex(v, 2);
    case Kind::LineStyle: return Named(LineStyleNames, v);
    case Kind::Thickness: return Named(ThicknessNames, v);
    // UserFill has its name outside the table of fill styles, so it is tested before the lookup.
    case Kind::FillStyle: return v == UserFill ? std::string(UserFillName) : Named(FillStyleNames, v);
    case Kind::Font: return Named(FontNames, v);
    case Kind::Direction: return Named(TextDirectionNames, v);
    case Kind::Horiz: return Named(HorizJustifyNames, v);
    case Kind::Vert: return Named(VertJustifyNames, v);
    case Kind::PutMode: return Named(PutModeNames, v);
    // Plain numbers end here, and so does a letter without a case above.
    default: return std::to_string(v);
  }
}

// Values from `args[from]` on, read as `kinds` ("*": all numbers); returns where it stopped.
size_t AppendValues(std::string& s, const std::vector<int32_t>& args, size_t from, std::string_view kinds,
                    bool registers, bool& first) {
  // `first` belongs to the caller, so one comma-separated list can go on after this returns, as
  // Format does with the call's text.
  size_t i = from;
  auto sep = [&] {
    if (!first) s += ", ";
    first = false;
  };
  if (kinds == "*") {
    for (; i < args.size(); ++i) {
      sep();
      s += std::to_string(args[i]);
    }
    return i;
  }
  // Stops at whichever runs out first, letters or values: a short call shows what it has, and
  // values beyond the letters are left for the caller.
  for (size_t k = 0; k < kinds.size() && i < args.size(); ++k) {
    const Kind kind = static_cast<Kind>(kinds[k]);
    if (kind == Kind::Points) {
      // One 'p' takes all the pairs that remain: letters "np" with 2, 10, 20, 30, 40 read "2, (10,
      // 20), (30, 40)". An odd last value is not consumed.
      for (; i + 1 < args.size(); i += 2) {
        sep();
        s += "(" + std::to_string(args[i]) + ", " + std::to_string(args[i + 1]) + ")";
      }
      continue;
    }
    sep();
    if (registers && k < kRegisterNames.size()) s += kRegisterNames[k];
    s += Value(kind, args[i++]);
  }
  return i;
}

std::string Quoted(std::string_view text) {
  std::string s = "\"";
  // Unsigned, so that byte 0x80 prints as \x80; a sign-extended char would reach snprintf as a
  // much longer number.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      s += buf;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"";
}

std::string KeyText(int32_t key) {
  switch (key) {
    case 0: return "0 (extended key follows)";
    case 8: return "8 (Backspace)";
    case 9: return "9 (Tab)";
    case 13: return "13 (Enter)";
    case 27: return "27 (Esc)";
    case 32: return "32 (Space)";
    default: break;
  }
  // Only printable characters are shown beside their code, as in 65 'A'; other codes stay bare
  // numbers.
  if (key > 32 && key < 127) return std::to_string(key) + " '" + static_cast<char>(key) + "'";
  return std::to_string(key);
}

// With `done` false the call has not run yet, so its outputs and result are only hinted at or left
// out.
std::string Format(const CallRecorder::Stored& call, bool done) {
  const Operation shape = ShapeOf(call.name);
  const bool registers = call.name == "CallInterrupt";
  std::string s = call.name + "(";
  bool first = true;
  // `args` holds the inputs and then the outputs in one list; `given` is the index where the
  // inputs ended and the outputs begin.
  const size_t given = AppendValues(s, call.args, 0, shape.in, registers, first);
  // A pending call that takes points but has fewer than two values so far gets an ellipsis in
  // their place.
  if (!done && shape.in.find('p') != std::string_view::npos && given == call.args.size() && given < 2) s += ", ...";
  // Text code 'i' marks a text passed in, shown as the last argument; 'o' below marks one handed
  // back, shown after the parenthesis.
  if (shape.text == 'i') {
    if (!first) s += ", ";
    s += Quoted(call.text);
  }
  s += ")";
  if (!done) return shape.out.empty() ? s : s + " -> ...";
  if (!shape.out.empty() && given < call.args.size()) {
    s += " -> ";
    // The outputs are a list of their own and need a fresh flag, or the first would follow the
    // arrow with a comma.
    bool out_first = true;
    AppendValues(s, call.args, given, shape.out, false, out_first);
  }
  if (shape.text == 'o') s += " = " + Quoted(call.text);
  // Tests whether there is a result, not its value, so a result of 0 or false is still shown.
  if (call.result) {
    s += " = ";
    if (shape.result == 'b') s += *call.result ? "true" : "false";
    else if (shape.result == 'k') s += KeyText(*call.result);
    else s += std::to_string(*call.result);
  }
  return s;
}

std::string Pair(int a, int b) { return "(" + std::to_string(a) + ", " + std::to_string(b) + ")"; }

}  // namespace

std::string CallText(const CallRecorder::Stored& call, uint32_t repeats) {
  std::string s = Format(call, true);
  if (repeats > 1) s += "  x " + std::to_string(repeats);
  return s;
}

std::string PendingCallText(const CallRecorder::Stored& call) { return Format(call, false); }

// Fills in the table's sentence: $t becomes the quoted text, $1 to $9 the argument at that
// position, counted from 1. Any other '$' is copied as it stands.
std::string CallSentence(const CallRecorder::Stored& call) {
  const Operation shape = ShapeOf(call.name);
  const std::string_view does = shape.does;
  std::string s;
  for (size_t i = 0; i < does.size(); ++i) {
    const char next = i + 1 < does.size() ? does[i + 1] : '\0';
    if (does[i] == '$' && next == 't') {
      s += Quoted(call.text);
      ++i;
    } else if (does[i] == '$' && next >= '1' && next <= '9') {
      const size_t n = static_cast<size_t>(next - '1');
      // Letter and argument share the index n, so a value is named by its own kind; a point
      // coordinate, or a position past the input letters, reads as a plain number.
      const Kind kind = n < shape.in.size() && shape.in[n] != 'p' ? static_cast<Kind>(shape.in[n]) : Kind::Number;
      // An argument the call does not have shows as "?" instead of being read past the end.
      s += n < call.args.size() ? Value(kind, call.args[n]) : "?";
      ++i;
    } else {
      s += does[i];
    }
  }
  return s;
}

std::vector<std::string> StateLines(const LibraryState& st) {
  std::vector<std::string> lines;
  // Text mode only adds this line; the drawing state below is listed in both cases.
  if (!st.graphics) {
    lines.push_back("Mode          text (no drawing)");
  }
  lines.push_back("Colour        " + std::to_string(st.color) + "   background " + std::to_string(st.bk_color));
  lines.push_back("Fill          " + Value(Kind::FillStyle, st.fill_pattern) + ", colour " +
                  std::to_string(st.fill_color));
  std::string line = "Line          " + Value(Kind::LineStyle, st.line_style);
  // The 16-bit pattern is shown for style 4 alone.
  if (st.line_style == 4) line += " " + Hex(st.line_pattern, 4);
  lines.push_back(line + ", " + Value(Kind::Thickness, st.line_thickness));
  lines.push_back("Write mode    " + Value(Kind::PutMode, st.write_mode));
  lines.push_back("Viewport      " + Pair(st.view_x1, st.view_y1) + "-" + Pair(st.view_x2, st.view_y2) +
                  (st.clip ? " clip on" : " clip off"));
  lines.push_back("Position      " + Pair(st.x, st.y));
  lines.push_back("Text          " + Value(Kind::Font, st.font) + ", " + Value(Kind::Direction, st.direction) +
                  ", size " + std::to_string(st.char_size));
  lines.push_back("Justify       " + Value(Kind::Horiz, st.horiz) + ", " + Value(Kind::Vert, st.vert));
  lines.push_back("Aspect ratio  " + std::to_string(st.xasp) + " : " + std::to_string(st.yasp));
  return lines;
}

// Outputs and result count too, so a KeyPressed() that turns from false to true starts a new line.
bool SameCall(const CallRecorder::Stored& a, const CallRecorder::Stored& b) {
  return a.name == b.name && a.args == b.args && a.text == b.text && a.result == b.result;
}

bool CallLines::Add(const CallRecorder::Stored& call) {
  // Only the last entry is compared: calls A, B, A stay three entries, which keeps the list in
  // calling order.
  if (!entries_.empty() && SameCall(entries_.back().call, call)) {
    ++entries_.back().repeats;
    return true;
  }
  entries_.push_back(Entry{call, 1});
  return false;
}

std::string CallLines::Text() const {
  std::string s;
  for (const Entry& e : entries_) s += CallText(e.call, e.repeats) + "\n";
  return s;
}

}  // namespace qdv
