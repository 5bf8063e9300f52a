// Start-up: the mode dialogue, graphics start with the user driver and its detection
// routine, the order of the screens, and the exit handler.
#include <string>

#include "program/demos/demos.h"
#include "program/program.h"
#include "program/base/variables.h"
#include "platform/platform.h"

namespace qdv {
namespace {

// Keys the mode prompt accepts: 0, 1, 2.
bool IsModeKey(int16_t selected) {
  const uint8_t low = static_cast<uint8_t>(selected);
  return low <= 2;
}

}  // namespace

int16_t DetectVga256() {
  int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  if (driver == kVga || driver == kMcga) return SelectedMode;
  return grError;
}

void CloseGraphicsOnExit() {
  ExitHandler = PreviousExitHandler;
  CloseGraph();
}

void StartGraphics() {
  DirectScreenWrites = false;
  PreviousExitHandler = ExitHandler;
  ExitHandler = CloseGraphicsOnExit;
  std::string DriverPath;
  for (;;) {
    DetectHandler = DetectVga256;
    DriverNumber = RegisterUserDriver("PLANE256", DetectHandler);
    DriverNumber = kDetect;
    InitGraph(DriverNumber, ModeNumber, DriverPath);
    InitError = GraphResult();
    if (InitError == grOk) break;
    WriteText("Graphics error: ");
    WriteText(GraphErrorText(InitError));
    WriteLine();
    if (InitError != grFileNotFound) TerminateProgram(1);
    WriteLine("Enter full path to QDV driver or type <Ctrl-Break> to quit:");
    ReadLine(DriverPath);
    WriteLine();
  }
  Randomize();
  TopColor = static_cast<int16_t>(GetMaxColor());
  ScreenMaxX = static_cast<uint16_t>(GetMaxX());
  ScreenMaxY = static_cast<uint16_t>(GetMaxY());
}

void RunDemoSequence() {
  ClearTextScreen();
  WriteLine("VGA QDV Demo Program");
  do {
    WriteLine();
    WriteLine("(0=320x200/256,1=320x400/256,2=quit)");
    WriteText("Select graphics mode: ");
    SelectedMode = static_cast<int16_t>(ReadKey() - 48);
  } while (!IsModeKey(SelectedMode));
  if (SelectedMode == 2) TerminateProgram(0);
  StartGraphics();

  ShowStatusReport();
  AspectRatioDemo();
  FillEllipseDemo();
  SectorDemo();
  WriteModeDemo();
  ColorGridDemo();
  RgbPaletteDemo();
  PixelDemo();
  ImageDemo();
  RandomBarsDemo();
  RandomSolidBarsDemo();
  BarDemo();
  Bar3DDemo();
  ArcDemo();
  CircleDemo();
  PieChartDemo();
  LineToDemo();
  LineRelDemo();
  PredefinedLineDemo();
  UserLineDemo();
  CharacterSetDemo();
  TextJustifyDemo();
  ModeSwitchDemo();
  PredefinedFillDemo();
  UserFillDemo();
  FillPolyDemo();
  FarewellScreen();

  CloseGraph();
  TerminateProgram(0);
}

void ResetProgramVariables() { Variables = ProgramVariables{}; }

}  // namespace qdv
