// Start-up: the mode dialogue, graphics start with the user driver and its detection
// routine, the order of the screens, and the exit handler.
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "program/base/variables.h"
#include "program/demos/demos.h"
#include "program/program.h"

namespace qdv {
namespace {

// Keys the mode prompt accepts: 0, 1, 2.
bool IsModeKey(int16_t selected) {
  const uint8_t low = static_cast<uint8_t>(selected);
  return low <= 2;
}

// The detection routine of the user driver PLANE256.
int16_t DetectVga256() {
  int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  if (driver == kVga || driver == kMcga) return SelectedMode;
  return grError;
}

// The exit handler: puts the previous handler back and closes graphics.
void CloseGraphicsOnExit() {
  ExitHandler = PreviousExitHandler;
  CloseGraph();
}

}  // namespace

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

// The sequence of screens in its order, each with the pages it leaves: a page is where it
// waits for a key (the character sets wait once per font, the mode switch in graphics, in
// text mode and in graphics again; the closing screen's page ends at CloseGraph).
struct SequenceStep {
  void (*screen)();
  int pages;
};
constexpr SequenceStep kSequence[] = {
    {ShowStatusReport, 1}, {AspectRatioDemo, 1}, {FillEllipseDemo, 1},     {SectorDemo, 1},
    {WriteModeDemo, 1},    {ColorGridDemo, 1},   {RgbPaletteDemo, 1},      {PixelDemo, 1},
    {ImageDemo, 1},        {RandomBarsDemo, 1},  {RandomSolidBarsDemo, 1}, {BarDemo, 1},
    {Bar3DDemo, 1},        {ArcDemo, 1},         {CircleDemo, 1},          {PieChartDemo, 1},
    {LineToDemo, 1},       {LineRelDemo, 1},     {PredefinedLineDemo, 1},  {UserLineDemo, 1},
    {CharacterSetDemo, 5}, {TextJustifyDemo, 1}, {ModeSwitchDemo, 3},      {PredefinedFillDemo, 1},
    {UserFillDemo, 1},     {FillPolyDemo, 1},    {FarewellScreen, 1},
};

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

  for (const SequenceStep& step : kSequence) step.screen();

  CloseGraph();
  TerminateProgram(0);
}

void ResetProgramVariables() { Variables = ProgramVariables{}; }

int SequenceScreenCount() { return static_cast<int>(std::size(kSequence)); }

int SequencePageCount() {
  int pages = 1;  // the start-up dialogue's prompt
  for (const SequenceStep& step : kSequence) pages += step.pages;
  return pages;
}

}  // namespace qdv
