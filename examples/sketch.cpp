// sketch: an interactive program. The arrow keys move a cursor that draws as it goes, the
// digits 1 to 9 choose its colour, Space lifts or lowers the pen, and Esc ends.
#include <qdv/qdv.h>

#include <string>

using namespace qdv;

void StartGraphics(int16_t mode) {
  int16_t driver = RegisterUserDriver("PLANE256", nullptr);
  InitGraph(driver, mode, "");
  const int16_t error = GraphResult();
  if (error != grOk) {
    WriteLine("Graphics error: " + GraphErrorText(error));
    TerminateProgram(1);
  }
}

// The scan codes of the arrow keys: ReadKey gives 0, then one of these.
constexpr uint8_t kUp = 72, kLeft = 75, kRight = 77, kDown = 80;
constexpr uint8_t kEsc = 27;
constexpr int16_t kStep = 20;  // pixels per arrow key

// The cursor: a small cross drawn in XOR mode, so drawing it twice removes it.
void ToggleCursor(int16_t x, int16_t y) {
  SetWriteMode(XorPut);
  SetColor(15);
  Line(x - 3, y, x + 3, y);
  Line(x, y - 3, x, y + 3);
  SetWriteMode(CopyPut);
}

// The keys on the status line, in the pen's colour; "pen up" while it is lifted.
void ShowStatus(uint16_t color, bool pen_down) {
  SetFillStyle(SolidFill, 0);
  Bar(0, GetMaxY() - 9, GetMaxX(), GetMaxY());
  SetColor(color);
  DrawTextAt(2, GetMaxY() - 8, std::string("Arrows, 1-9, Space, Esc") + (pen_down ? "" : "  pen up"));
}

void Sketch() {
  StartGraphics(0);
  int16_t x = GetMaxX() / 2, y = GetMaxY() / 2;
  uint16_t color = 14;
  bool pen_down = true;
  ShowStatus(color, pen_down);
  ToggleCursor(x, y);
  for (;;) {
    uint8_t key = ReadKey();
    ToggleCursor(x, y);  // off while we draw
    if (key == kEsc) break;
    int16_t dx = 0, dy = 0;
    if (key == 0) {  // an extended key: its scan code follows
      switch (ReadKey()) {
        case kUp: dy = -kStep; break;
        case kDown: dy = kStep; break;
        case kLeft: dx = -kStep; break;
        case kRight: dx = kStep; break;
      }
    } else if (key >= '1' && key <= '9') {
      color = static_cast<uint16_t>(key - '0');
    } else if (key == ' ') {
      pen_down = !pen_down;
    }
    const int16_t nx = x + dx, ny = y + dy;
    if (nx >= 0 && nx <= GetMaxX() && ny >= 0 && ny < GetMaxY() - 10) {  // stay above the status line
      SetColor(color);
      if (pen_down) Line(x, y, nx, ny);
      x = nx;
      y = ny;
    }
    ShowStatus(color, pen_down);
    ToggleCursor(x, y);
  }
  CloseGraph();
}

int main(int argc, char** argv) { return Run(argc, argv, Sketch); }
