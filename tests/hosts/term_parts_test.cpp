// The terminal host over a slow link: the link's measures from the status replies, and
// frames sent in parts within the budget they give, which together bring the terminal to
// the newest frame.
#include "hosts/terminal/term_parts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hosts/sixel_image.h"
#include "hosts/terminal/term_flow.h"
#include "support/frame_fill.h"

namespace qdv {
namespace {

using Clock = TermFlow::Clock;

// A frame of `bytes` over a link with a round trip of `trip` s and `rate` bytes a second:
// sent at `now`, its reply `trip + bytes / rate` later.
void Carry(TermFlow& flow, Clock::time_point& now, size_t bytes, double trip, double rate) {
  flow.Sent(bytes, now);
  now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(trip + bytes / rate));
  flow.Replied(now);
}

TEST(TermFlow, TheBudgetIsAFifthOfASecondOfTheMeasuredLink) {
  struct Case {
    const char* link;
    double trip, rate;
    size_t budget_min, budget_max;  // TermFlow::kNoBudget: none
  };
  const Case cases[] = {
      {"a local terminal", 0.0005, 50e6, TermFlow::kNoBudget, TermFlow::kNoBudget},
      {"20 kB/s", 0.002, 20e3, 3800, 4200},
      {"20 kB/s, 300 ms away", 0.3, 20e3, 3800, 4200},
      {"fast but 300 ms away", 0.3, 10e6, TermFlow::kNoBudget, TermFlow::kNoBudget},
      {"2 kB/s: the least budget", 0.01, 2e3, TermFlow::kMinBudget, TermFlow::kMinBudget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    TermFlow flow(true, true);
    auto now = Clock::now();
    EXPECT_EQ(flow.Budget(), TermFlow::kNoBudget) << "nothing measured yet";
    Carry(flow, now, 2400, c.trip, c.rate);  // the first text screen
    EXPECT_TRUE(flow.WantsPing()) << "no round trip known";
    Carry(flow, now, 0, c.trip, c.rate);
    EXPECT_FALSE(flow.WantsPing());
    EXPECT_NEAR(flow.RoundTripSeconds(), c.trip, 1e-3);
    EXPECT_GE(flow.Budget(), c.budget_min);
    EXPECT_LE(flow.Budget(), c.budget_max);
  }
}

TEST(TermFlow, FollowsALinkThatChangesAndFramesWaitForReplies) {
  TermFlow flow(true, true);
  auto now = Clock::now();
  Carry(flow, now, 0, 0.001, 1e9);
  for (int i = 0; i < 4; ++i) Carry(flow, now, 3000, 0.001, 20e3);
  EXPECT_NEAR(static_cast<double>(flow.Budget()), 4000, 200);
  for (int i = 0; i < 4; ++i) Carry(flow, now, 3000, 0.001, 50e6);
  EXPECT_EQ(flow.Budget(), TermFlow::kNoBudget) << "the link got fast";
  for (int i = 0; i < 4; ++i) Carry(flow, now, 3000, 0.001, 5e3);
  EXPECT_NEAR(static_cast<double>(flow.Budget()), 1000, 100) << "and slow again";
  for (int i = 0; i < 12; ++i) Carry(flow, now, 3000, 0.001, 5e3);
  EXPECT_TRUE(flow.WantsPing()) << "the round trip is measured again now and then";
  EXPECT_NEAR(flow.RoundTripSeconds(), 0.001, 1e-4) << "the last one stays meanwhile";

  EXPECT_EQ(flow.Sent(100, now), TermFlow::kRequest);
  EXPECT_TRUE(flow.Awaiting(now + std::chrono::seconds(9)));
  EXPECT_FALSE(flow.Awaiting(now + TermFlow::kLostReplyWait)) << "a lost reply frees the next frame";
  EXPECT_TRUE(flow.Paced());
}

TEST(TermFlow, ATerminalThatNeverAnswersIsPacedByTimeAlone) {
  TermFlow asked_silent(true, false);
  EXPECT_FALSE(asked_silent.Paced());
  EXPECT_EQ(asked_silent.Sent(100, Clock::now()), "");
  TermFlow not_asked(false, false);  // a forced method: the first frame asks
  const auto now = Clock::now();
  EXPECT_EQ(not_asked.Sent(100, now), TermFlow::kRequest);
  EXPECT_TRUE(not_asked.Awaiting(now + std::chrono::seconds(1)));
  EXPECT_FALSE(not_asked.Awaiting(now + TermFlow::kFirstReplyWait));
  EXPECT_FALSE(not_asked.Paced());
  EXPECT_EQ(not_asked.Budget(), TermFlow::kNoBudget);
}

// A grid of `cols` x `rows` in many colours (costly to send), `seed` shifting them.
TermGrid ColourfulGrid(int cols, int rows, int seed) {
  TermGrid g;
  g.term_cols = g.cols = cols;
  g.term_rows = g.rows = rows;
  g.cells.resize(static_cast<size_t>(cols) * rows);
  for (size_t i = 0; i < g.cells.size(); ++i) {
    const uint32_t v = static_cast<uint32_t>(i * 2654435761u + static_cast<uint32_t>(seed) * 40503u);
    g.cells[i] = {TermCell::kSymbol | (0x2580 + (v & 15)), v & 0xFFFFFF, (v >> 8) & 0xFFFFFF};  // block elements
  }
  return g;
}

TEST(GridParts, AFrameTooLargeGoesInPartsThatEndAtTheNewestFrame) {
  ColorMapper colors(ColorDepth::True);
  TermGrid target = ColourfulGrid(40, 12, 1);
  target.cursor_row = 3;  // the cursor comes too
  target.cursor_col = 5;
  {
    SCOPED_TRACE("no budget: today's whole frame");
    TermGrid shown;
    GridParts parts;
    std::string out;
    EXPECT_TRUE(parts.Send(shown, target, TermFlow::kNoBudget, colors, out));
    EXPECT_EQ(out, DiffGrids(TermGrid{}, target, colors));
    EXPECT_EQ(shown, target);
  }
  struct Case {
    const char* name;
    TermGrid start;
    size_t budget;
  };
  const Case cases[] = {
      {"a new shape, cleared first", TermGrid{}, 3000},
      {"a changed screen", ColourfulGrid(40, 12, 2), 3000},
      {"a budget below one row", ColourfulGrid(40, 12, 3), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TermGrid shown = c.start;
    GridParts parts;
    int frames = 0;
    bool done = false;
    const size_t one_row = DiffGrids(TermGrid{}, ColourfulGrid(40, 1, 1), colors).size();
    while (!done && frames < 50) {
      std::string out;
      done = parts.Send(shown, target, c.budget, colors, out);
      if (frames == 0 && !c.start.SameShape(target)) {
        EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << "a new shape starts cleared";
      }
      EXPECT_LE(out.size(), std::max(c.budget, one_row + 64)) << "frame " << frames;
      ++frames;
    }
    EXPECT_TRUE(done);
    EXPECT_GT(frames, 2);
    EXPECT_EQ(shown, target);
  }
}

// Parts go round: while the top row changes with every frame, the rows below still come.
TEST(GridParts, AChangingTopDoesNotStarveTheRest) {
  ColorMapper colors(ColorDepth::True);
  TermGrid shown = ColourfulGrid(40, 12, 1);
  const TermGrid next = ColourfulGrid(40, 12, 2);
  GridParts parts;
  for (int frame = 0; frame < 30; ++frame) {
    TermGrid target = next;
    std::copy_n(ColourfulGrid(40, 1, 100 + frame).cells.begin(), 40, target.cells.begin());
    std::string out;
    parts.Send(shown, target, 1500, colors, out);
  }
  EXPECT_TRUE(std::equal(shown.cells.begin() + 40, shown.cells.end(), next.cells.begin() + 40));
}

// Slanted stripes of the 16 colours, shifted by `seed`.
std::unique_ptr<VideoSnapshot> Frame(int seed) {
  return test::FilledFrame([seed](int x, int y) { return (x / 5 + y / 3 * 7 + seed) % 16; });
}

// The sixel parts of `out`, each drawn at its cell, onto `canvas` (colours as percentages
// 0xRRGGBB, picture pixels).
void Paint(const std::string& out, const PicturePlace& place, std::vector<uint32_t>& canvas) {
  for (size_t at = out.find("\x1bP"); at != std::string::npos; at = out.find("\x1bP", at + 2)) {
    const size_t csi = out.rfind("\x1b[", at);
    int row = 0, col = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + csi, "\x1b[%d;%dH", &row, &col), 2);
    const SixelImage img = DecodeSixel(out.substr(at));
    const int x0 = (col - 1 - place.col) * place.cell_w, y0 = (row - 1 - place.row) * place.cell_h;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const int reg = img.regs[static_cast<size_t>(y) * img.width + x];
        ASSERT_GE(reg, 0) << "every pixel of a part painted";
        const int* c = img.defined[reg];
        canvas[static_cast<size_t>(y0 + y) * place.width + x0 + x] =
            static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]);
      }
    }
  }
}

int Differing(const std::vector<uint32_t>& canvas, const SixelPicture& pic) {
  int wrong = 0;
  for (int y = 0; y < pic.height; ++y) {
    for (int x = 0; x < pic.width; ++x) wrong += canvas[static_cast<size_t>(y) * pic.width + x] != pic.Color(x, y);
  }
  return wrong;
}

TEST(SixelParts, ChangedBandsWithinTheBudgetEndAtTheNewestPicture) {
  const PicturePlace place = PlacePicture(100, 30, 8, 16, kMaxSixelWidth, kMaxSixelHeight);
  const auto first = Frame(0);
  const SixelPicture pic = MakeSixelPicture(*first, place);
  SixelParts parts;
  std::string out;
  ASSERT_TRUE(parts.Send(pic, place, TermFlow::kNoBudget, out));
  EXPECT_EQ(out, EncodeSixel(*first, place)) << "no budget, nothing shown: today's whole picture";
  std::vector<uint32_t> canvas(static_cast<size_t>(place.width) * place.height, 0);
  Paint(out, place, canvas);
  EXPECT_EQ(Differing(canvas, pic), 0);

  // A few pixels change: one part, the cells around them only.
  auto dot = Frame(0);
  for (int y = 100; y < 103; ++y) dot->pixels[y * 320 + 160] = 15;
  const SixelPicture dotted = MakeSixelPicture(*dot, place);
  out.clear();
  ASSERT_TRUE(parts.Send(dotted, place, TermFlow::kNoBudget, out));
  const SixelImage part = DecodeSixel(out);
  EXPECT_EQ(part.width, place.cell_w);
  EXPECT_LE(part.height, 2 * place.cell_h);
  Paint(out, place, canvas);
  EXPECT_EQ(Differing(canvas, dotted), 0);

  // A slow link: a whole new picture in parts, and halfway a newer one that replaces it.
  const auto second = Frame(3), third = Frame(5);
  const SixelPicture newer = MakeSixelPicture(*second, place), newest = MakeSixelPicture(*third, place);
  size_t largest_band = 0;
  for (int y = 0; y < place.height; y += place.cell_h)
    largest_band = std::max(largest_band, EncodeSixelPart(newest, place, 0, y, place.width, y + place.cell_h).size());
  const size_t kBudget = largest_band * 3 / 2;  // a band and a half: what is left after one band fits no other
  int frames = 0;
  bool done = false;
  while (!done && frames < 200) {
    out.clear();
    done = parts.Send(frames < 3 ? newer : newest, place, kBudget, out);
    EXPECT_LE(out.size(), std::max(kBudget, largest_band)) << "frame " << frames;
    Paint(out, place, canvas);
    ++frames;
  }
  EXPECT_TRUE(done);
  EXPECT_GT(frames, 4);
  EXPECT_EQ(Differing(canvas, newest), 0);
}

// kitty shows a picture once it has come whole: on a slow link a smaller one (the frame's
// own size) goes in pieces of whole escape sequences, one a frame.
TEST(PictureParts, KittyPicturesGoInWholeChunksAndSmallerOnASlowLink) {
  const PicturePlace place = PlacePicture(100, 30, 8, 16, kMaxPictureWidth, kMaxPictureHeight);
  auto frame = Frame(0);
  for (uint32_t i = 0; i < 320 * 200; ++i) frame->pixels[i] = static_cast<uint8_t>((i * 2654435761u >> 13) % 16);
  {
    PictureParts fast(false);
    std::string out, more;
    EXPECT_TRUE(fast.Send(*frame, place, true, TermFlow::kNoBudget, out));
    EXPECT_EQ(out, EncodeKitty(*frame, place)) << "no budget: today's picture";
    EXPECT_FALSE(fast.Continue(TermFlow::kNoBudget, more));
    EXPECT_FALSE(fast.Changed(*frame, place));
  }
  constexpr size_t kBudget = 5000;
  const std::string smaller = EncodeKitty(*frame, place, 1);
  ASSERT_GT(EncodeKitty(*frame, place).size(), kBudget);
  ASSERT_GT(smaller.size(), 2 * kBudget) << "the fixture needs several pieces";
  PictureParts slow(false);
  std::string piece, all;
  slow.Send(*frame, place, true, kBudget, piece);
  int pieces = 0;
  do {
    EXPECT_LE(piece.size(), kBudget);
    EXPECT_EQ(piece.substr(0, 2), pieces == 0 ? "\x1b[" : "\x1b_") << "a piece starts a sequence";
    EXPECT_EQ(piece.substr(piece.size() - 2), "\x1b\\") << "and ends one";
    all += piece;
    piece.clear();
    ++pieces;
  } while (slow.Continue(kBudget, piece));
  EXPECT_EQ(all, smaller);
  EXPECT_GT(pieces, 2);

  PictureParts cut(false);
  piece.clear();
  cut.Send(*frame, place, true, kBudget, piece);
  EXPECT_TRUE(cut.Drop()) << "a picture on its way must be ended";
  EXPECT_FALSE(cut.Continue(kBudget, piece));
  EXPECT_FALSE(cut.Drop());
}

}  // namespace
}  // namespace qdv
