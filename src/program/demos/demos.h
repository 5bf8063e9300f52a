// The demonstration screens, by folder; RunDemoSequence (program/start_up.cpp) shows them
// in its own order. Each owns the screen from its start to its end and ends with a key wait
// (the closing screen returns as soon as a key is waiting, without reading it).
#pragma once

namespace qdv {

// text/
void ShowStatusReport();
void CharacterSetDemo();
void TextJustifyDemo();

// random/
void FillEllipseDemo();
void SectorDemo();
void CircleDemo();
void ArcDemo();
void RandomBarsDemo();
void RandomSolidBarsDemo();
void FillPolyDemo();
void PixelDemo();
void ImageDemo();

// charts/
void AspectRatioDemo();
void LineToDemo();
void LineRelDemo();
void PieChartDemo();
void BarDemo();
void Bar3DDemo();

// styles/
void WriteModeDemo();
void PredefinedLineDemo();
void UserLineDemo();
void PredefinedFillDemo();
void UserFillDemo();
void ColorGridDemo();
void RgbPaletteDemo();
void ModeSwitchDemo();
void FarewellScreen();

}  // namespace qdv
