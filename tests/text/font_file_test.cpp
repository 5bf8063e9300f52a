// The stroked font files: the build's four files read back and written again byte for byte,
// their source form's errors, and what SetTextStyle does with a missing, corrupt or foreign
// file or a bad font number.
#include "graphics/formats/font_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "graphics/fonts.h"
#include "support/paths.h"
#include "text_canvas.h"

namespace qdv::test {
namespace {

namespace fs = std::filesystem;

// Opened in binary mode, so no line-end translation can alter the bytes. A file that can't be
// opened gives an empty string, just as an empty file does, so a missing build file shows up later
// as a failed parse.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The stream closes on return, so the bytes are in the file
// before the caller's next SetTextStyle looks for it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Indexed by font number. Number 0 is the bitmap font, which has no file, so loops over the files
// start at 1.
const char* const kFiles[] = {"", "TRIPLEX.QFN", "SMALL.QFN", "SANSSERF.QFN", "GOTHIC.QFN"};

TEST(FontFile, BuildFilesReadBackAndWriteAgainByteForByte) {
  for (uint16_t font = 1; font <= 4; ++font) {
    SCOPED_TRACE(kFiles[font]);
    const std::string bytes = ReadBytes(fs::path(QDV_BIN_DIR) / kFiles[font]);
    const Parsed<FontDesc> parsed = ParseFontFile(bytes);
    ASSERT_TRUE(parsed.ok()) << parsed.status.Message();
    const FontDesc& desc = parsed.value;
    EXPECT_EQ(desc.name, FontSet::FontName(font));
    EXPECT_EQ(desc.first, 32);
    EXPECT_EQ(desc.glyphs.size(), 95u);           // codes 32 to 126
    EXPECT_TRUE(desc.glyphs[0].strokes.empty());  // the space
    for (size_t i = 1; i < desc.glyphs.size(); ++i) EXPECT_FALSE(desc.glyphs[i].strokes.empty()) << 32 + i;
    // Comparing the rewritten bytes, not just the fields checked above, also catches a value that
    // the parser drops or the writer encodes differently.
    EXPECT_EQ(SerializeFontFile(desc), bytes);
  }
}

TEST(FontFile, SourceErrorsNameTheirLine) {
  const std::string head = "name T\ncap 21\ndescent 7\nscale 4/5\n";
  struct Case {
    std::string source;
    std::string error_start;
  };
  // clang-format off
  const Case cases[] = {
      {"name lower\n", "line 1"},
      {head + "glyph 32 advance 10\nglyph 34 advance 10\n", "line 6"},
      {head + "glyph 65 advance 10\n  0,0 11,0\n", "line 6"},            // right of the glyph
      {head + "glyph 65 advance 10\n  0,0 1,29\n", "line 6"},            // below the descent
      {head + "glyph 65 advance 10\n  0,0 1\n", "line 6"},               // half a point
      {head + "  0,0 1,1\n", "line 5"},                                   // stroke before any glyph
      {head + "size 4\n", "line 5"},
      {"name T\ncap 21\nglyph 32 advance 5\n", "line 3"},                // no scale
      {"name T\ncap 0\n", "line 2"},
      {"name T\ncap 21\nscale 0/5\n", "line 3"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Parsed<FontDesc> parsed = ParseFontSource(c.source);
    EXPECT_EQ(parsed.status.code, ParseStatus::Code::Invalid);
    const std::string error = parsed.status.Message();
    // Just the line number at the start is compared, so the rest of the message can be reworded
    // freely.
    EXPECT_EQ(error.substr(0, c.error_start.size()), c.error_start) << error;
  }
  // The accepted counterpart touches the limits the cases above overstep: x 10 equals the advance
  // and y 28 is cap plus descent. It also has a trailing # comment, a negative y and a stroke of a
  // single point.
  const Parsed<FontDesc> parsed = ParseFontSource(head + "glyph 65 advance 10  # A\n  0,0 10,28\n  5,-21\n");
  ASSERT_TRUE(parsed.ok()) << parsed.status.Message();
  const FontDesc& desc = parsed.value;
  ASSERT_EQ(desc.glyphs.size(), 1u);
  EXPECT_EQ(desc.glyphs[0].strokes.size(), 2u);
  EXPECT_EQ(desc.glyphs[0].strokes[1], (std::vector<FontPoint>{{5, -21}}));
}

// A library started on a driver file in a directory of the test's own, with or without a
// font file beside it.
class FontLoading : public TextCanvas {
 protected:
  fs::path dir;

  // The process id and test name keep tests running side by side out of each other's files. The
  // driver must be copied before Start, which is given this directory to find it in.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("qdv-text-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, since a stray font
    // file would upset the tests of missing fonts.
    fs::remove_all(dir);
    fs::create_directories(dir / "cwd");
    fs::copy_file(fs::path(QDV_BIN_DIR) / "PLANE256.QDV", dir / "PLANE256.QDV");
    // The machine's current directory has no fonts unless a test puts them there.
    machine.drive().SetCurrentDirectory(dir / "cwd");
    Start(0, dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Triplex() { return ReadBytes(fs::path(QDV_BIN_DIR) / "TRIPLEX.QFN"); }
};

TEST_F(FontLoading, BadFilesAndNumbersFallBackToTheBitmapFont) {
  const std::string good = Triplex();
  const Parsed<FontDesc> parsed = ParseFontFile(good);
  ASSERT_TRUE(parsed.ok());
  const FontDesc& desc = parsed.value;
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  FontDesc outside = desc;
  // One unit past the right edge. The changed description is serialized as a whole new file, so it
  // is refused for the point itself and not for damaged bytes as in the flipped case.
  outside.glyphs['A' - 32].strokes[0][0].x = static_cast<int8_t>(outside.glyphs['A' - 32].advance + 1);
  FontDesc too_many = desc;
  too_many.first = 200;  // 200 + 95 codes pass 255

  struct Case {
    const char* what;
    const char* file_name;  // where the file goes ("" for none)
    std::string bytes;
    uint16_t font;
    int16_t result;
  };
  // The two bad font numbers come with a good file in place, so their errors can come from the
  // number alone.
  const Case cases[] = {
      {"missing", "", "", TriplexFont, grFontNotFound},
      {"empty", "TRIPLEX.QFN", "", TriplexFont, grInvalidFont},
      {"bad magic", "TRIPLEX.QFN", "QDVFNX" + good.substr(6), TriplexFont, grInvalidFont},
      {"truncated", "TRIPLEX.QFN", good.substr(0, good.size() - 9), TriplexFont, grInvalidFont},
      {"longer", "TRIPLEX.QFN", good + "x", TriplexFont, grInvalidFont},
      {"checksum", "TRIPLEX.QFN", flipped, TriplexFont, grInvalidFont},
      {"point outside its glyph", "TRIPLEX.QFN", SerializeFontFile(outside), TriplexFont, grInvalidFont},
      {"codes past 255", "TRIPLEX.QFN", SerializeFontFile(too_many), TriplexFont, grInvalidFont},
      {"another font's file", "TRIPLEX.QFN", ReadBytes(fs::path(QDV_BIN_DIR) / "SMALL.QFN"), TriplexFont,
       grInvalidFont},
      {"wrong version", "TRIPLEX.QFN", SerializeFontFile(desc, kFontFileVersion + 1), TriplexFont, grInvalidVersion},
      {"font number 5", "TRIPLEX.QFN", good, 5, grInvalidFontNum},
      {"font number 65535", "TRIPLEX.QFN", good, 65535, grInvalidFontNum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the previous one's file. No case may load Triplex successfully,
    // because a loaded font stays loaded and later bad files would then go unnoticed.
    fs::remove(dir / "TRIPLEX.QFN");
    if (*c.file_name) WriteBytes(dir / c.file_name, c.bytes);
    // Size 3 and horizontal differ from what is expected afterwards. Reading back size 1 and
    // vertical thus shows that the failed call really changed the style: it keeps the requested
    // direction but drops the requested size 4.
    g.SetTextStyle(DefaultFont, HorizDir, 3);
    g.SetTextStyle(c.font, VertDir, 4);
    EXPECT_EQ(g.GraphResult(), c.result);
    TextStyleInfo ts;
    g.GetTextStyle(ts);
    EXPECT_EQ(ts.font, DefaultFont);
    EXPECT_EQ(ts.charsize, 1);
    EXPECT_EQ(ts.direction, VertDir);
    EXPECT_EQ(g.TextHeight("M"), 8);
    g.DrawTextAt(10, 10, "Still drawn");
    EXPECT_FALSE(Ink().Empty());
    g.ClearScreen();
  }
  // The last case left the good file in place, so the error text is asked for by its code rather
  // than taken from a failed load.
  g.SetTextStyle(TriplexFont, HorizDir, 4);
  g.GraphResult();
  EXPECT_NE(g.GraphErrorText(grFontNotFound).find("TRIPLEX.QFN"), std::string::npos);
}

TEST_F(FontLoading, FontsAreFoundInEitherCaseBesideTheDriverThenInTheCurrentDirectory) {
  // Each font lies in just one of the two directories, under a name whose case differs from the
  // build's, so each grOk below proves both the directory searched and the case-blind match.
  WriteBytes(dir / "triplex.qfn", Triplex());
  WriteBytes(dir / "cwd" / "Gothic.Qfn", ReadBytes(fs::path(QDV_BIN_DIR) / "GOTHIC.QFN"));
  g.SetTextStyle(TriplexFont, HorizDir, 4);
  EXPECT_EQ(g.GraphResult(), grOk);
  g.SetTextStyle(GothicFont, HorizDir, 4);
  EXPECT_EQ(g.GraphResult(), grOk);
  TextStyleInfo ts;
  g.GetTextStyle(ts);
  EXPECT_EQ(ts.font, GothicFont);
  EXPECT_EQ(ts.charsize, 4);

  // A loaded font stays loaded; one that failed is looked for again.
  fs::remove(dir / "triplex.qfn");
  g.SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(g.GraphResult(), grFontNotFound);
  // The file is gone by now, so this can succeed only from memory, even though Gothic was loaded
  // and Small failed in between.
  g.SetTextStyle(TriplexFont, HorizDir, 4);
  EXPECT_EQ(g.GraphResult(), grOk);
  WriteBytes(dir / "SMALL.QFN", ReadBytes(fs::path(QDV_BIN_DIR) / "SMALL.QFN"));
  g.SetTextStyle(SmallFont, HorizDir, 4);
  EXPECT_EQ(g.GraphResult(), grOk);
}

TEST(FontSetTest, CodesWithoutAGlyphAreDrawnAsABox) {
  FontDesc desc;
  desc.name = "T";
  desc.cap = 20;
  desc.first = 'A';
  // The font's one glyph is 'A', so the codes tried below lie before it, directly after it and at
  // both ends of the byte range.
  desc.glyphs.push_back(FontGlyph{12, {{{0, 0}, {12, 20}}}});
  StrokedFont font(desc);
  EXPECT_EQ(font.Glyph('A').advance, 12);
  // The braces around 'B' make it an int like the others; a mixed list would not compile here.
  for (int code : {0, 32, int{'B'}, 255}) {
    const FontGlyph& box = font.Glyph(static_cast<uint8_t>(code));
    ASSERT_EQ(box.strokes.size(), 1u) << code;
    EXPECT_EQ(box.strokes[0].front(), box.strokes[0].back()) << code;  // closed outline
    // Four corners, with the first repeated to close the outline.
    EXPECT_EQ(box.strokes[0].size(), 5u);
    // With cap 20 the box is 20 / 2 = 10 wide and each margin is 20 / 7 + 1 = 3 in whole numbers,
    // so the advance is 10 + 2 * 3 = 16.
    EXPECT_EQ(box.advance, 16);  // half the cap wide, a margin of cap / 7 + 1 each side
  }
}

}  // namespace
}  // namespace qdv::test
