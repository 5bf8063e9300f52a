// reader_probe: a program of the kit that starts graphics and then reads keys for ever,
// ending on none of them (as a program that only its own key ends, under a gallery's Space).
#include <qdv/qdv.h>

using namespace qdv;

namespace {

void ReadForEver() {
  int16_t driver = RegisterUserDriver("PLANE256", nullptr);
  int16_t mode = 0;
  InitGraph(driver, mode, "");
  for (uint16_t i = 0;; ++i) {
    SetColor(i % 16);
    Line(0, 0, static_cast<int16_t>(i % 320), 199);
    ReadKey();
  }
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv, ReadForEver); }
