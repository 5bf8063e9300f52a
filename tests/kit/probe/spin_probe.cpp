// spin_probe: a program of the kit that, once it has said so, draws for ever and never reads
// a key nor writes again, so it never sees a Ctrl-Break.
#include <qdv/qdv.h>

using namespace qdv;

namespace {

void Spin() {
  int16_t driver = RegisterUserDriver("PLANE256", nullptr);
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  WriteLine("spinning");
  for (uint16_t i = 0;; ++i) {
    SetColor(i % 16);
    Line(0, 0, static_cast<int16_t>(i % 320), 199);
    Delay(10);
  }
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv, Spin); }
