// What the terminal can show, found at start: the environment, then a few queries the
// terminal answers on standard input (the kitty graphics query, sixel's colour registers,
// the cell size in pixels, the terminal's name and version, and last the primary device
// attributes, which every terminal answers; a reply "4" among them means sixel). The wait for the replies is short;
// bytes that are no reply are keys typed meanwhile, kept for the host. A reply begun before the wait ends is waited for
// until it is complete (up to a second more), so that a reply cut in two by a slow line never becomes keys; one still
// unfinished then is dropped (but a lone Esc, which is a key). (Inside GNU screen the kitty query is not sent: screen
// would show its string as its status line.)
//
// The method: QDVDEMO_GRAPHICS=kitty|sixel|sextants|blocks|quadrants|halfblocks forces one;
// else kitty or sixel when the terminal says it can (sixel with at least 256 colour
// registers); else cells (term_screen.h): half blocks for the Linux console (TERM=linux,
// whose fonts have no quadrants), sextants for the terminals that draw the legacy
// computing symbols themselves whatever the font (kitty, foot, WezTerm, known by TERM or
// by the name they answer), else blocks (the block elements and box-drawing lines, which
// nearly every monospace font has).
#pragma once

#include <string>
#include <string_view>

#include "hosts/terminal/term_color.h"
#include "hosts/terminal/term_screen.h"

namespace qdv {

enum class GraphicsMethod : uint8_t { Kitty, Sixel, Sextants, Blocks, Quadrants, HalfBlocks };
const char* GraphicsMethodName(GraphicsMethod method);

struct ProbeReplies {
  bool answered = false;  // the device attributes came
  bool kitty = false;
  bool sixel = false;
  int color_registers = -1;  // -1: not told
  int cell_w = 0, cell_h = 0;
  std::string version;     // the terminal's name and version, as it answers them ("foot(1.13.1)")
  std::string rest;        // bytes that were no reply (keys)
  std::string unfinished;  // the start of a reply still to be completed, at the end
};

// Reads the replies out of what the terminal sent.
ProbeReplies ParseProbeReplies(std::string_view bytes);
// The replies once no more bytes will come: an unfinished reply dropped, a lone Esc a key.
ProbeReplies EndProbeReplies(ProbeReplies replies);

// The method for the environment (`forced` is QDVDEMO_GRAPHICS) and the replies; false in
// `valid` when `forced` names no method (the choice is then made as if it were unset).
GraphicsMethod ChooseGraphics(const char* forced, const char* term, const ProbeReplies& replies, bool* valid = nullptr);

// The symbols of a cell method (blocks for the picture methods, which draw no cells).
CellMethod CellMethodOf(GraphicsMethod method);

// True when the terminal draws the sextants and wedges itself (by TERM or its answered name).
bool DrawsSextants(const char* term, std::string_view version);

// True when the terminal is worth asking (not the Linux console, not a forced cell method).
bool ShouldProbe(const char* forced, const char* term);

// How much longer than the wait a begun reply may take to end.
inline constexpr int kReplyEndMs = 1000;

// Sends the queries (through TermOutput, which must be open) and reads the replies from
// `in_fd` for `timeout_ms`, or up to kReplyEndMs more while a reply is unfinished.
ProbeReplies ProbeTerminal(int in_fd, int timeout_ms);
// The reading part of ProbeTerminal, with both bounds counted from the call.
ProbeReplies ReadProbeReplies(int in_fd, int timeout_ms, int unfinished_timeout_ms);

}  // namespace qdv
