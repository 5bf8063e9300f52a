// bounce: an animation. A ball is drawn once, taken into memory with GetImage, and moved
// with PutImage in XOR mode: putting the image twice at the same place removes it again, so
// the background is never damaged. It runs until a key is pressed.
#include <qdv/qdv.h>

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

void Bounce() {
  StartGraphics(0);
  const int16_t right = GetMaxX(), bottom = GetMaxY();
  constexpr int16_t kSize = 20;  // the ball's box: 21 x 21 pixels

  // The ball, drawn in the top-left corner and copied into a heap block. Pixels are not
  // square (320 x 200 fill a 4:3 screen), so a round ball is less tall than wide, by the
  // aspect ratio.
  uint16_t xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  const uint16_t rx = kSize / 2 - 1, ry = static_cast<uint16_t>(rx * xasp / yasp);
  SetColor(14);
  SetFillStyle(SolidFill, 12);
  FillEllipse(kSize / 2, kSize / 2, rx, ry);
  const uint16_t bytes = ImageSize(0, 0, kSize, kSize);
  void* ball = AllocateBlock(bytes);
  GetImage(0, 0, kSize, kSize, ball);
  ClearScreen();

  // A background for the ball to fly over, and a hint.
  SetColor(9);
  for (int16_t x = 0; x <= right; x += 16) Line(x, 0, x, bottom);
  SetColor(15);
  DrawTextAt(4, bottom - 10, "Press a key to stop");

  int16_t x = 40, y = 30, dx = 3, dy = 2;
  PutImage(x, y, ball, XorPut);
  // clang-format off
  while (!KeyPressed()) {            // KeyPressed only looks: the key stays waiting
    Delay(20);                       // about 50 pictures a second
    PutImage(x, y, ball, XorPut);    // off again: the background is as before
    if (x + dx < 0 || x + dx + kSize > right) dx = -dx;  // bounce off the edges
    if (y + dy < 0 || y + dy + kSize > bottom - 12) dy = -dy;
    x += dx;
    y += dy;
    PutImage(x, y, ball, XorPut);    // on at the new place
  }
  // clang-format on
  ReadKey();  // take the key that stopped the ball

  FreeBlock(ball, bytes);
  CloseGraph();
}

int main(int argc, char** argv) { return Run(argc, argv, Bounce); }
