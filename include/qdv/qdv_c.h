/* The library's interface for C (C99 and later, C++ too): the procedures of <qdv/graph.h>
 * and <qdv/system.h> with the same names and 16-bit types, records as plain structs and
 * texts as NUL-terminated strings (const char *).
 *
 * What differs from C++:
 * - Values given back go through pointers: DetectGraph(&driver, &mode), GetViewPort(&info).
 *   A NULL record pointer is allowed: the call runs and gives nothing back.
 * - A text given as NULL is the empty text. A text given back (GraphErrorText,
 *   GetDriverName, GetModeName) stays valid until the same procedure is called again.
 * - ReadLine(text, size) stores at most size - 1 characters and a NUL.
 * - The variables RandomSeed, ExitHandler and DirectScreenWrites are read and set with
 *   GetRandomSeed/SetRandomSeed, GetExitHandler/SetExitHandler and
 *   GetDirectScreenWrites/SetDirectScreenWrites.
 * - AllocateBlock, FreeBlock, Seg and Ofs are macros that pass the caller's file and line,
 *   which a runtime error names.
 * NOTE: TerminateProgram and runtime errors end the program by unwinding through the
 * program's own functions: build C code with -fexceptions (the pkg-config file and the
 * CMake package add it).
 */
#ifndef QDV_QDV_C_H
#define QDV_QDV_C_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) || defined(__clang__)
#define QDV_NORETURN __attribute__((noreturn))
#else
#define QDV_NORETURN
#endif

/* ---- Records ------------------------------------------------------------------------------ */
typedef struct ViewPortInfo {
  int16_t x1, y1, x2, y2; /* absolute screen pixels, inclusive */
  bool clip;
} ViewPortInfo;
typedef struct LineStyleInfo {
  uint16_t style, pattern, thickness;
} LineStyleInfo;
typedef struct FillStyleInfo {
  uint16_t pattern, color;
} FillStyleInfo;
typedef struct TextStyleInfo {
  uint16_t font, direction, charsize, horiz, vert;
} TextStyleInfo;
typedef struct PaletteInfo {
  uint8_t size;
  uint8_t colors[16];
} PaletteInfo;
typedef struct ArcCoordsInfo {
  int16_t x, y, xstart, ystart, xend, yend;
} ArcCoordsInfo;
typedef struct PointType {
  int16_t x, y;
} PointType;
typedef struct InterruptRegisters {
  uint16_t AX, BX, CX, DX, BP, SI, DI, DS, ES, Flags;
} InterruptRegisters;
typedef int16_t (*DetectProc)(void);
typedef void (*ExitProc)(void);

/* ---- Codes -------------------------------------------------------------------------------- */
enum { kDetect = 0, kMcga = 2, kVga = 9 };
// clang-format off
enum {
  grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grFileNotFound = -3, grInvalidDriver = -4,
  grNoLoadMem = -5, grNoScanMem = -6, grNoFloodMem = -7, grFontNotFound = -8, grNoFontMem = -9,
  grInvalidMode = -10, grError = -11, grIOerror = -12, grInvalidFont = -13, grInvalidFontNum = -14,
  grInvalidVersion = -18
};
// clang-format on
enum { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum { NormWidth = 1, ThickWidth = 3 };
// clang-format off
enum {
  EmptyFill = 0, SolidFill, LineFill, LtSlashFill, SlashFill, BkSlashFill, LtBkSlashFill,
  HatchFill, XHatchFill, InterleaveFill, WideDotFill, CloseDotFill, UserFill
};
// clang-format on
enum { DefaultFont = 0, TriplexFont, SmallFont, SansSerifFont, GothicFont };
enum { HorizDir = 0, VertDir = 1 };
enum { LeftText = 0, CenterText = 1, RightText = 2 };
enum { BottomText = 0, TopText = 2 };
enum { CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };
enum { kCarryFlag = 0x0001 };

/* ---- Graphics: start and modes ------------------------------------------------------------ */
void DetectGraph(int16_t* driver, int16_t* mode);
int16_t RegisterUserDriver(const char* name, DetectProc detect);
void InitGraph(int16_t* driver, int16_t* mode, const char* path);
int16_t GraphResult(void);
const char* GraphErrorText(int16_t code);
void CloseGraph(void);
void RestoreCrtMode(void);
void SetGraphMode(int16_t mode);
int16_t GetGraphMode(void);
const char* GetDriverName(void);
const char* GetModeName(int16_t mode);
int16_t GetMaxX(void);
int16_t GetMaxY(void);
uint16_t GetMaxColor(void);

/* ---- Graphics: viewport, position, state -------------------------------------------------- */
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
void GetViewPort(ViewPortInfo* info);
void ClearScreen(void);
void MoveTo(int16_t x, int16_t y);
void MoveRel(int16_t dx, int16_t dy);
int16_t GetX(void);
int16_t GetY(void);
void SetColor(uint16_t color);
uint16_t GetColor(void);
void SetLineStyle(uint16_t style, uint16_t pattern, uint16_t thickness);
void GetLineStyle(LineStyleInfo* info);
void SetFillStyle(uint16_t pattern, uint16_t color);
void SetFillPattern(const uint8_t pattern[8], uint16_t color);
void GetFillStyle(FillStyleInfo* info);
void SetWriteMode(int16_t mode);
void GetPalette(PaletteInfo* palette);
void SetRGBPalette(int16_t index, int16_t red, int16_t green, int16_t blue);
void SetAspectRatio(uint16_t xasp, uint16_t yasp);
void GetAspectRatio(uint16_t* xasp, uint16_t* yasp);

/* ---- Graphics: drawing -------------------------------------------------------------------- */
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void LineTo(int16_t x, int16_t y);
void LineRel(int16_t dx, int16_t dy);
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Circle(int16_t x, int16_t y, uint16_t radius);
void Arc(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);
void Ellipse(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
void GetArcCoords(ArcCoordsInfo* info);
void PutPixel(int16_t x, int16_t y, uint16_t color);
uint16_t GetPixel(int16_t x, int16_t y);
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t depth, bool top);
void FillPoly(uint16_t count, const PointType* points);
void FloodFill(int16_t x, int16_t y, uint16_t border);
void FillEllipse(int16_t x, int16_t y, uint16_t rx, uint16_t ry);
void Sector(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t rx, uint16_t ry);
void PieSlice(int16_t x, int16_t y, uint16_t start, uint16_t end, uint16_t radius);
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
/* The buffer holds ImageSize(x1, y1, x2, y2) bytes. */
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* buffer);
void PutImage(int16_t x, int16_t y, const void* buffer, uint16_t mode);

/* ---- Graphics: text ----------------------------------------------------------------------- */
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t size);
void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y);
void SetTextJustify(uint16_t horiz, uint16_t vert);
void GetTextStyle(TextStyleInfo* info);
void DrawTextAt(int16_t x, int16_t y, const char* text);
void DrawText(const char* text);
uint16_t TextWidth(const char* text);
uint16_t TextHeight(const char* text);

/* ---- Console and keyboard ----------------------------------------------------------------- */
void ClearTextScreen(void);
void WriteText(const char* text);
void WriteLine(const char* text); /* NULL: only the line end */
void ReadLine(char* text, size_t size);
bool KeyPressed(void);
uint8_t ReadKey(void);
void Delay(uint16_t ms);

/* ---- Program end, heap, random generator, interrupts -------------------------------------- */
QDV_NORETURN void TerminateProgram(uint16_t code);
void* qdv_AllocateBlockAt(uint16_t size, const char* file, int line);
void qdv_FreeBlockAt(void* block, uint16_t size, const char* file, int line);
uint16_t qdv_SegAt(const void* p, const char* file, int line);
uint16_t qdv_OfsAt(const void* p, const char* file, int line);
#define AllocateBlock(size) qdv_AllocateBlockAt((size), __FILE__, __LINE__)
#define FreeBlock(block, size) qdv_FreeBlockAt((block), (size), __FILE__, __LINE__)
#define Seg(p) qdv_SegAt((p), __FILE__, __LINE__)
#define Ofs(p) qdv_OfsAt((p), __FILE__, __LINE__)
uint16_t Random(uint16_t n);
void Randomize(void);
void CallInterrupt(uint8_t number, InterruptRegisters* regs);

/* ---- Program-wide runtime variables ------------------------------------------------------- */
uint32_t GetRandomSeed(void);
void SetRandomSeed(uint32_t seed);
ExitProc GetExitHandler(void);
void SetExitHandler(ExitProc handler);
bool GetDirectScreenWrites(void);
void SetDirectScreenWrites(bool on);

/* ---- Running the program ------------------------------------------------------------------ */
/* int main(int argc, char **argv) { return qdv_run(argc, argv, HelloC); } runs the routine on
 * the host the command line chooses; see <qdv/run.h> for the options, the exit codes and
 * where the driver and font files are found. */
int qdv_run_in(int argc, char** argv, void (*program)(void), const char* kit_header);
static inline int qdv_run(int argc, char** argv, void (*program)(void)) {
  return qdv_run_in(argc, argv, program, __FILE__); /* this header's place tells the kit's */
}

#ifdef __cplusplus
}
#endif

#endif /* QDV_QDV_C_H */
