// The bar chart shared by BarDemo and Bar3DDemo: a heading, two axes, a y scale labelled
// 0 to 5 and labelled x ticks, laid out from the work area's size and the default font's
// height. What differs between the two charts is described by a BarChartKind.
#pragma once

#include <cstdint>
#include <string_view>

namespace qdv::charts {

struct BarChartKind {
  std::string_view title;    // the window's title
  std::string_view heading;  // drawn in the triplex font above the chart
  int16_t top_margin;        // from the work area's top to the chart viewport's
  int x_divisor;             // the x step is (W - 2m) / x_divisor
  int ticks;                 // x ticks; one bar fewer, none after the last tick
  int first_label;           // the label of the first x tick
  const uint8_t* heights;    // bar k's height in steps of the y scale, at [k - 1]
  const uint8_t* patterns;   // bar k's fill pattern at [k - 1]; none: pattern k
  bool three_d;              // Bar3D with a quarter of the x step as depth, else Bar
};

// Draws the chart (one random colour per bar, in bar order) and waits for a key.
void DrawBarChart(const BarChartKind& kind);

}  // namespace qdv::charts
