// study_probe: a program of the kit with pixels whose calls a test knows. After the first
// key (so that a test can show the study panel first and every pixel's writer is kept) it
// draws a red bar and a yellow text over it in a viewport at (5, 5), then polls for a key
// and ends at the second one.
#include <qdv/qdv.h>

using namespace qdv;

void Probe() {
  ReadKey();
  int16_t driver = RegisterUserDriver("PLANE256", nullptr);
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  SetViewPort(5, 5, 300, 190, true);
  SetFillStyle(SolidFill, 4);
  Bar(10, 10, 150, 40);
  SetColor(14);
  DrawTextAt(20, 20, "Who drew me");
  while (!KeyPressed()) {
  }
  ReadKey();
  CloseGraph();
}

int main(int argc, char** argv) { return Run(argc, argv, Probe); }
