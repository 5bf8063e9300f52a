// The status report: the first screen. It lists, one line each, what the library reports
// right after start-up. The line, fill, text and palette state and the viewport are taken
// before the window opens, so they show what start-up left; the screen size, position,
// GetMaxColor and the drawing colour are read while each line is built, after the window
// opened. Lines run down the work area from y = 4, one "M" height plus 2 apart; whatever
// passes the work area is clipped.
#include <qdv/names.h>

#include <string>

#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

constexpr size_t kMaxTextLength = 255;

// The driver's name and the name of the mode that is active now, each cut to 255 characters.
void GetDriverAndModeNames(std::string& driverName, std::string& modeName) {
  driverName = GetDriverName().substr(0, kMaxTextLength);
  const int16_t mode = GetGraphMode();
  modeName = GetModeName(mode).substr(0, kMaxTextLength);
}

// Draws the report's lines one under the other; y is the next line's top.
struct ReportWriter {
  int16_t y = 4;

  void WriteReportLine(const std::string& text) {
    DrawTextAt(10, y, text);
    y = static_cast<int16_t>(y + TextHeight("M") + 2);
  }
};

// "(a, b, c, d)" of four signed coordinates.
std::string Corners(int16_t a, int16_t b, int16_t c, int16_t d) {
  return "(" + IntToText(a) + ", " + IntToText(b) + ", " + IntToText(c) + ", " + IntToText(d) + ")";
}

}  // namespace

void ShowStatusReport() {
  std::string driverName;
  std::string modeName;
  GetDriverAndModeNames(driverName, modeName);

  ViewPortInfo view;
  LineStyleInfo lineStyle;
  FillStyleInfo fillStyle;
  TextStyleInfo textStyle;
  PaletteInfo palette;
  GetViewPort(view);
  GetLineStyle(lineStyle);
  GetFillStyle(fillStyle);
  GetTextStyle(textStyle);
  GetPalette(palette);

  ReportWriter report;
  OpenDemoWindow("Status report after InitGraph");
  SetTextJustify(LeftText, TopText);

  report.WriteReportLine("Graphics device    : " + driverName);
  report.WriteReportLine("Graphics mode      : " + modeName);
  const int16_t maxX = GetMaxX();
  const int16_t maxY = GetMaxY();
  report.WriteReportLine("Screen resolution  : " + Corners(0, 0, maxX, maxY));
  report.WriteReportLine("Current view port  : " + Corners(view.x1, view.y1, view.x2, view.y2));
  report.WriteReportLine("Clipping           : ON");
  const int16_t x = GetX();
  const int16_t y = GetY();
  report.WriteReportLine("Current position   : (" + IntToText(x) + ", " + IntToText(y) + ")");
  report.WriteReportLine("Palette entries    : " + IntToText(palette.size));
  report.WriteReportLine("GetMaxColor        : " + IntToText(GetMaxColor()));
  report.WriteReportLine("Current color      : " + IntToText(GetColor()));
  report.WriteReportLine("Line style         : " + NameOfCode(LineStyleNames, lineStyle.style));
  report.WriteReportLine("Line thickness     : " + IntToText(lineStyle.thickness));
  report.WriteReportLine("Current fill style : " + NameOfCode(FillStyleNames, fillStyle.pattern));
  report.WriteReportLine("Current fill color : " + IntToText(fillStyle.color));
  report.WriteReportLine("Current font       : " + NameOfCode(FontNames, textStyle.font));
  report.WriteReportLine("Text direction     : " + NameOfCode(TextDirectionNames, textStyle.direction));
  report.WriteReportLine("Character size     : " + IntToText(textStyle.charsize));
  report.WriteReportLine("Horizontal justify : " + NameOfCode(HorizJustifyNames, textStyle.horiz));
  report.WriteReportLine("Vertical justify   : " + NameOfCode(VertJustifyNames, textStyle.vert));

  WaitForKey();
}

}  // namespace qdv
