// kit_probe: a program of the kit that misuses the library on purpose, built on the kit's
// entry as any program of one's own: calls before graphics is started, a missing driver,
// bad arguments, and a heap block freed that was never taken (runtime error 204), with an
// exit handler that says it ran. Each result goes to the console, one line each.
#include <qdv/qdv.h>

using namespace qdv;

namespace {

void Say(const std::string& what, int value) { WriteLine(what + ": " + std::to_string(value)); }

void SaysItRan() {
  ExitHandler = nullptr;
  WriteLine("exit handler ran");
}

void Probe() {
  ExitHandler = SaysItRan;
  Line(0, 0, 10, 10);
  Say("line before graphics", GraphResult());
  int16_t driver = RegisterUserDriver("NOSUCH", nullptr);
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  const int16_t missing = GraphResult();
  WriteLine("missing driver: " + std::to_string(missing) + " " + GraphErrorText(missing));
  const int16_t plane256 = RegisterUserDriver("PLANE256", nullptr);
  driver = plane256;
  mode = 7;
  InitGraph(driver, mode, "");
  Say("mode 7", GraphResult());
  driver = plane256;  // a failed InitGraph gave back its error code in driver
  mode = 1;
  InitGraph(driver, mode, "");
  Say("mode 1", GraphResult());
  Say("max y", GetMaxY());
  SetLineStyle(99, 0, 1);
  Say("line style 99", GraphResult());
  FillPoly(3, nullptr);
  Say("no points", GraphResult());
  Circle(-32768, 32767, 65535);
  Sector(0, 0, 400, 7000, 65535, 1);
  Say("huge figures", GraphResult());
  ReadKey();
  int16_t not_taken[4];
  FreeBlock(not_taken, sizeof not_taken);
  WriteLine("not reached");
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv, Probe); }
