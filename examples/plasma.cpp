// plasma: the 256-colour palette. Every pixel gets a colour number from a sum of waves, and
// the 256 colour registers are set with SetRGBPalette to a smooth rainbow; then shifting the
// rainbow through the registers makes the whole picture flow without drawing a pixel again.
// It runs until a key is pressed.
#include <qdv/qdv.h>

#include <cmath>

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

// A wave from 0 to 63 (a colour register's red, green or blue).
int16_t Wave(double turns) { return static_cast<int16_t>(std::lround(31.5 + 31.5 * std::sin(turns * 6.2831853))); }

// Register i gets the rainbow's colour at i + shift.
void SetRainbow(int shift) {
  for (int i = 0; i < 256; ++i) {
    const double t = ((i + shift) % 256) / 256.0;
    SetRGBPalette(static_cast<int16_t>(i), Wave(t), Wave(t + 1.0 / 3), Wave(t + 2.0 / 3));
  }
}

void Plasma() {
  StartGraphics(0);
  const int16_t right = GetMaxX(), bottom = GetMaxY();
  SetRainbow(0);
  for (int16_t y = 0; y <= bottom; ++y) {
    for (int16_t x = 0; x <= right; ++x) {
      const double v = std::sin(x / 23.0) + std::sin(y / 17.0) + std::sin((x + y) / 31.0) +
                       std::sin(std::sqrt(double(x - 160) * (x - 160) + double(y - 100) * (y - 100)) / 13.0);
      PutPixel(x, y, static_cast<uint16_t>((v + 4) * 255 / 8));  // -4..4 to 0..255
    }
  }
  for (int shift = 0; !KeyPressed(); shift += 2) {
    SetRainbow(shift);
    Delay(30);
  }
  ReadKey();
  CloseGraph();
}

int main(int argc, char** argv) { return Run(argc, argv, Plasma); }
