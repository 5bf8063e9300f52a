// The study panel's lines and pixels.
#include "hosts/common/study_panel.h"

#include <algorithm>
#include <cstdio>

#include "machine/rom_fonts.h"
#include "runner/call_text.h"

namespace qdv {
namespace {

constexpr int kCols = 64;
constexpr int kMinRows = 44;    // room for about 30 calls and the state
constexpr int kFixedRows = 25;  // every row but the calls' (in a graphics mode)

constexpr uint32_t kBackground = 0x10182A;
constexpr uint32_t kText = 0xC8CCD4;
constexpr uint32_t kDim = 0x7C8494;
constexpr uint32_t kHeading = 0x6CC8E8;
constexpr uint32_t kNewest = 0xFFFFFF;
constexpr uint32_t kNewestBar = 0x2A3A5C;
constexpr uint32_t kNext = 0xF0D060;
constexpr uint32_t kRunningBar = 0x1E5A32;
constexpr uint32_t kPausedBar = 0x8A2020;
constexpr uint32_t kWriterBar = 0x6A4A10;  // the call that drew the pixel pointed at
constexpr unsigned char kCut = 0xAF;       // a cut line ends in a double arrow

// Text of exactly `cols` characters is kept. A longer one loses its tail and its last kept
// character becomes the arrow, so 70 characters in 64 columns show 63 and the mark. `cols` must be
// at least 1, since back() needs a character.
std::string Fit(std::string s, int cols) {
  if (static_cast<int>(s.size()) > cols) {
    s.resize(static_cast<size_t>(cols));
    s.back() = static_cast<char>(kCut);
  }
  return s;
}

// The order of the tests matters: held means the pause has taken effect, so it comes before the
// two cases where a pause is asked for but a call is still being finished. With 12 calls done the
// held text names call 13.
std::string Status(const StudyView& view) {
  if (view.paused && view.held) return " STUDY   paused before call " + std::to_string(view.calls_done + 1);
  if (view.paused && view.running) return " STUDY   pausing after " + PendingCallText(*view.running);
  if (view.paused) return " STUDY   pausing (the program is inside a call)";
  return " STUDY   running";  // no count: a run of polls changes one number only, its repeats
}

// Seven columns for the number and one space make eight, the indent SentenceLines uses to line up
// with the call's text.
std::string Numbered(uint64_t number, const std::string& text) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%7llu ", static_cast<unsigned long long>(number));
  return buf + text;
}

// Two lines under the list's last call: what it did, in a plain sentence.
std::vector<std::string> SentenceLines(const StudyCall* call, int cols) {
  constexpr size_t kIndent = 8;  // under the call's text, right of its number
  std::vector<std::string> lines(2);
  if (call == nullptr) return lines;
  std::string rest = CallSentence(call->call);
  const size_t width = cols > static_cast<int>(kIndent) + 8 ? static_cast<size_t>(cols) - kIndent : 8;
  for (std::string& line : lines) {
    if (rest.empty()) break;
    size_t cut = rest.size();
    // Only the first line breaks at a word: the last space at or before `width` is taken, or a
    // hard cut when there is none. The second line takes all that remains, and Fit shortens it
    // when the panel adds it.
    if (cut > width && &line == &lines[0]) {
      cut = rest.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
    }
    line = std::string(kIndent, ' ') + rest.substr(0, cut);
    rest = cut < rest.size() ? rest.substr(rest[cut] == ' ' ? cut + 1 : cut) : "";
  }
  return lines;
}

// Three lines on the pixel pointed at while the program is held.
std::vector<std::string> PixelLines(const StudyView& view, PanelPointer pointer) {
  const char* how = pointer == PanelPointer::Mouse ? " Pixel   point at the picture to see which call drew it"
                                                   : " Pixel   the arrow keys move a cursor (Shift: 8 pixels)";
  // Three lines come back here too, blank where there is nothing to say, so the rows below do not
  // jump when a pixel is pointed at.
  if (!view.pointed) return {view.held ? how : "", "", ""};
  const PointedPixel& p = *view.pointed;
  char buf[96];
  std::snprintf(buf, sizeof buf, " Pixel   (%d, %d) on the screen, (%d, %d) in the viewport", p.x, p.y, p.view_x,
                p.view_y);
  std::string at = buf;
  // Scales 0 to 63 onto 0 to 255 for the hex colour: 63 gives 255 and 32 gives 129.
  auto level = [](uint8_t v) { return (v & 63) * 255 / 63; };
  std::snprintf(buf, sizeof buf, " Colour  %d   RGB %d, %d, %d of 63 (#%02X%02X%02X)", p.colour, p.r, p.g, p.b,
                level(p.r), level(p.g), level(p.b));
  std::string colour = buf;
  std::string drawn = " Drawn by  (no call since the panel was shown)";
  if (p.writer_call) drawn = " Drawn by" + Numbered(p.writer, CallText(*p.writer_call)).substr(1);
  return {at, colour, drawn};
}

}  // namespace

// The 16-line font is used once 44 rows of it fit, from 704 pixels up, and the scale grows while
// 44 rows still fit. A height of 1440 gives scale 2 and 45 rows; a height of 400 gives the 8-line
// font at scale 1 and 50 rows.
PanelGeometry PlanStudyPanel(int height) {
  PanelGeometry g;
  g.cell_h = height >= 16 * kMinRows ? 16 : 8;
  g.scale = std::max(1, height / (g.cell_h * kMinRows));
  g.cols = kCols;
  g.rows = std::max(1, height / (g.cell_h * g.scale));
  g.width = g.cols * g.cell_w * g.scale;
  g.height = std::max(height, 1);
  return g;
}

PanelGeometry PlanStudyPanelIn(int width, int height) {
  constexpr int kMinRowsBelow = 24;
  PanelGeometry g;
  // Tries the largest scale first and the taller font first within each scale, and takes the first
  // pair with at least 24 rows. For 1024 x 400, scale 2 gives 12 rows with the tall font, too few,
  // then 25 with the short one. Scale 1 with the short font is accepted at any height, so the
  // search ends with a plan.
  for (int scale = std::max(1, width / (8 * kCols)); scale >= 1; --scale) {
    for (const int cell_h : {16, 8}) {
      if (height / (cell_h * scale) < kMinRowsBelow && !(scale == 1 && cell_h == 8)) continue;
      g.cell_h = cell_h;
      g.scale = scale;
      g.cols = std::clamp(width / (g.cell_w * scale), 1, kCols);
      g.rows = std::max(1, height / (cell_h * scale));
      g.width = g.cols * g.cell_w * scale;
      g.height = std::max(height, 1);
      return g;
    }
  }
  return g;
}

std::vector<PanelLine> StudyPanelLines(const StudyView& view, int cols, int rows, PanelPointer pointer) {
  std::vector<PanelLine> lines;
  auto add = [&](std::string text, uint32_t fg = kText, uint32_t bg = kBackground) {
    lines.push_back(PanelLine{Fit(std::move(text), cols), fg, bg});
  };
  add(Status(view), kNewest, view.paused ? kPausedBar : kRunningBar);
  add(" Page    " + (view.title.empty() ? std::string("(no title yet)") : view.title), kNewest);
  add("");
  const bool sentence = rows > kFixedRows;  // a short panel keeps the calls and the state
  // A panel of 44 rows leaves 19 for calls; a very short one still asks for one.
  const int call_rows = std::max(1, rows - kFixedRows);
  const size_t shown = std::min(view.calls.size(), static_cast<size_t>(call_rows));
  // An entry carries the number of the last call in its run: number 20 with 5 repeats covers calls
  // 16 to 20. A pixel drawn by any of them marks the entry.
  auto first_of = [](const StudyCall& c) { return c.number + 1 - c.repeats; };
  auto drew_pointed = [&](const StudyCall& c) {
    return view.pointed && view.pointed->writer >= first_of(c) && view.pointed->writer <= c.number;
  };
  // The list ends at the newest call, or at the pointed pixel's call when that is older
  // than the list reaches (its sentence then goes under it).
  size_t end = view.calls.size();
  // Looks only at entries older than the newest `shown`. The lower bound keeps the list full and
  // `end - shown` from going below zero: with 50 entries and 19 rows, a match at index 24 shows 6
  // to 24, and one at index 10 shows 0 to 18.
  for (size_t i = 0; i + shown < view.calls.size(); ++i)
    if (drew_pointed(view.calls[i])) end = std::max(i + 1, shown);
  const size_t newer = view.calls.size() - end;
  add(newer ? " Calls, to the pixel's call (" + std::to_string(newer) + " newer below)" : " Calls, newest last",
      kHeading);
  // Blank rows go above the calls, so the newest stays at the bottom of the list while it fills.
  for (int i = 0; i < call_rows - static_cast<int>(shown); ++i) add("");
  for (size_t i = end - shown; i < end; ++i) {
    const StudyCall& c = view.calls[i];
    const bool newest = i + 1 == view.calls.size();
    const bool writer = drew_pointed(c);
    // Numbered by the first call of a run of repeats, which stays put while the run grows.
    add(Numbered(first_of(c), CallText(c.call, c.repeats)), newest || writer ? kNewest : kText,
        writer   ? kWriterBar
        : newest ? kNewestBar
                 : kBackground);
  }
  if (sentence)
    for (std::string& line : SentenceLines(end ? &view.calls[end - 1] : nullptr, cols)) add(std::move(line), kDim);
  add("");
  // The next call is known as such only while the program is held. The mark is part of the line,
  // so Fit may cut it off behind a long call.
  if (view.held && view.next) add(Numbered(view.calls_done + 1, PendingCallText(*view.next)) + "   <- next", kNext);
  else add("         next: -", kDim);
  for (std::string& line : PixelLines(view, pointer)) {
    const bool writer = line.rfind(" Drawn by", 0) == 0;
    add(std::move(line), writer ? kNewest : kText);
  }
  add("");
  add(view.held ? " State after call " + std::to_string(view.calls_done) : " State after the newest call", kHeading);
  for (const std::string& s : StateLines(view.state)) add(" " + s);
  while (static_cast<int>(lines.size()) < rows - 2) add("");
  // The keys as they are pressed: a plain F-key is the program's.
  add(" Ctrl+F1 hide   Ctrl+F2 pause/resume   Ctrl+F3 one call", kDim);
  add(" Ctrl+F4 key wait  Shift+Ctrl+F3 back  Shift+Ctrl+F4 page start", kDim);
  // Index 4 is the first row after the status, page, blank and heading lines. At most `call_rows`
  // lines go, so the sentence, pixel and state lines are not touched; if there are still too many,
  // the painter clips at the panel's height.
  if (static_cast<int>(lines.size()) > rows) {  // a short panel: the oldest calls go first
    const size_t extra = std::min(lines.size() - static_cast<size_t>(rows), static_cast<size_t>(call_rows));
    lines.erase(lines.begin() + 4, lines.begin() + 4 + static_cast<long>(extra));
  }
  return lines;
}

// A new painter has no earlier lines to compare with, so this draws the whole panel each time. A
// caller that keeps its own PanelPainter repaints only what changed.
void RenderStudyPanel(const StudyView& view, const PanelGeometry& g, std::vector<uint32_t>& argb) {
  PanelPainter painter;
  painter.Paint(view, g);
  argb = painter.pixels();
}

// Redraws the lines that differ from the last call's and returns the span of pixel rows touched,
// so a host can update just that part. The pixels and the lines kept here must stay in step, which
// is why a new geometry refills the one and empties the other.
PanelPainter::Rows PanelPainter::Paint(const StudyView& view, const PanelGeometry& g) {
  const bool fresh = g.width != geometry_.width || g.height != geometry_.height || g.scale != geometry_.scale ||
                     g.cell_h != geometry_.cell_h || argb_.empty();
  if (fresh) {
    geometry_ = g;
    argb_.assign(static_cast<size_t>(g.width) * g.height, 0xFF000000u | kBackground);
    lines_.clear();
  }
  const std::vector<PanelLine> lines = StudyPanelLines(view, g.cols, g.rows);
  const int row_h = g.cell_h * g.scale;
  Rows rows;
  for (size_t r = 0; r < lines.size(); ++r) {
    const PanelLine& line = lines[r];
    if (r < lines_.size() && line == lines_[r]) continue;
    PaintLine(line, static_cast<int>(r) * row_h);
    if (rows.y1 == rows.y2) rows.y1 = static_cast<int>(r) * row_h;
    rows.y2 = std::min(g.height, static_cast<int>(r + 1) * row_h);
  }
  lines_ = lines;
  // The refill also touched any strip below the last line, so the full height is reported.
  if (fresh) rows = Rows{0, g.height};
  return rows;
}

void PanelPainter::PaintLine(const PanelLine& line, int top) {
  const PanelGeometry& g = geometry_;
  const int row_h = g.cell_h * g.scale, col_w = g.cell_w * g.scale;
  // Filling the full width first removes the old text, so a shorter line leaves no remains. The
  // height test clips a last line that overhangs the panel.
  for (int y = top; y < top + row_h && y < g.height; ++y)
    std::fill_n(argb_.begin() + static_cast<size_t>(y) * g.width, g.width, 0xFF000000u | line.bg);
  for (size_t c = 0; c < line.text.size() && static_cast<int>(c) < g.cols; ++c) {
    const auto ch = static_cast<unsigned char>(line.text[c]);
    for (int gy = 0; gy < g.cell_h; ++gy) {
      const uint8_t bits = g.cell_h == 16 ? kRomFont8x16[ch][gy] : kRomFont8x8[ch][gy];
      for (int gx = 0; gx < g.cell_w; ++gx) {
        // Bit 7 is the leftmost pixel; each set bit becomes a square of `scale` by `scale` pixels.
        if (!(bits & (0x80 >> gx))) continue;
        for (int sy = 0; sy < g.scale; ++sy) {
          const int y = top + gy * g.scale + sy;
          if (y >= g.height) continue;
          uint32_t* row = argb_.data() + static_cast<size_t>(y) * g.width;
          std::fill_n(row + static_cast<int>(c) * col_w + gx * g.scale, g.scale, 0xFF000000u | line.fg);
        }
      }
    }
  }
}

// While held, the newest call's area is returned with no time limit. Otherwise the last change is
// returned until kShown has passed since this method first saw its number, not since the call ran.
// A held view returns before the number is noted, so a change first met then still gets its full
// time after the pause.
PixelBox ChangeOutline::Box(const StudyView& view, std::chrono::steady_clock::time_point now) {
  if (view.held) return view.calls.empty() ? PixelBox{} : view.calls.back().changed;
  if (view.last_changed_number != number_) {
    number_ = view.last_changed_number;
    seen_ = now;
  }
  if (number_ == 0 || now - seen_ > kShown) return {};
  return view.last_changed;
}

}  // namespace qdv
