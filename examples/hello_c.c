/* hello_c: a first program in C. The same procedures as in C++; values given back come
 * through pointers, texts are C strings.
 *
 *   cc hello_c.c $(pkg-config --cflags --libs qdv) -o hello_c
 */
#include <qdv/qdv_c.h>
#include <stdio.h>

/* Starting graphics: register the PLANE256 driver and start it in mode 1 (320 x 400). */
static void StartGraphics(int16_t mode) {
  int16_t driver = RegisterUserDriver("PLANE256", NULL);
  int16_t error;
  InitGraph(&driver, &mode, "");
  error = GraphResult();
  if (error != grOk) {
    WriteText("Graphics error: ");
    WriteLine(GraphErrorText(error));
    TerminateProgram(1);
  }
}

static void HelloC(void) {
  ViewPortInfo screen;
  char size[40];
  int16_t i;

  StartGraphics(1);
  GetViewPort(&screen); /* the whole screen: 0, 0, 319, 399 */

  /* A fan of lines in 15 colours from the bottom centre. */
  for (i = 0; i < 15; ++i) {
    SetColor((uint16_t)(i + 1));
    Line(screen.x2 / 2, screen.y2, (int16_t)(i * screen.x2 / 14), 60);
  }
  SetFillStyle(SolidFill, 4);
  PieSlice(screen.x2 / 2, 200, 30, 150, 80); /* a filled slice of a circle, degrees */

  SetTextJustify(CenterText, TopText);
  SetTextStyle(SansSerifFont, HorizDir, 4);
  SetColor(15);
  DrawTextAt(screen.x2 / 2, 8, "Hello from C");
  snprintf(size, sizeof size, "%d x %d pixels", screen.x2 + 1, screen.y2 + 1);
  SetTextStyle(DefaultFont, HorizDir, 1);
  DrawTextAt(screen.x2 / 2, 300, size);

  ReadKey();
  CloseGraph();
}

int main(int argc, char** argv) { return qdv_run(argc, argv, HelloC); }
