// hello: a first program. It starts graphics, draws a line, a circle, a filled shape and
// some text, and waits for a key.
//
//   ./hello                   in a window (or the terminal, or the stream: --host)
//   ./hello --gallery pages   the picture as pages/01-hello.png
#include <qdv/qdv.h>

using namespace qdv;

// Starting graphics: register the PLANE256 driver and start it in mode 0 (320 x 200 pixels,
// 256 colours; mode 1 is 320 x 400). On failure, say why and end the program.
void StartGraphics(int16_t mode) {
  int16_t driver = RegisterUserDriver("PLANE256", nullptr);
  InitGraph(driver, mode, "");
  const int16_t error = GraphResult();
  if (error != grOk) {
    WriteLine("Graphics error: " + GraphErrorText(error));
    TerminateProgram(1);
  }
}

void Hello() {
  StartGraphics(0);
  const int16_t right = GetMaxX(), bottom = GetMaxY();  // 319 and 199

  SetColor(15);                           // white
  Rectangle(0, 0, right, bottom);         // a frame around the screen
  SetColor(14);                           // yellow
  Line(10, bottom - 10, right - 10, 10);  // a line from bottom left to top right
  SetColor(12);                           // light red
  Circle(90, 100, 50);                    // round on the screen: the library knows the aspect
  SetFillStyle(HatchFill, 10);            // light green hatching
  Bar3D(200, 110, 260, 170, 12, true);    // a filled bar with a 3-D top, outlined in the colour

  SetTextStyle(TriplexFont, HorizDir, 3);  // a stroked font, size 3
  SetTextJustify(CenterText, TopText);
  SetColor(11);
  DrawTextAt(right / 2, 14, "Hello");
  SetTextStyle(DefaultFont, HorizDir, 1);  // the 8 x 8 font
  DrawTextAt(right / 2, bottom - 20, "Press a key");

  ReadKey();     // wait for a key
  CloseGraph();  // back to text mode; the program ends when Hello returns (exit code 0)
}

int main(int argc, char** argv) { return Run(argc, argv, Hello); }
