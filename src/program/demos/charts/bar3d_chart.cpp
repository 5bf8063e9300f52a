// Bar3DDemo: a 3-D chart of seven bars drawn with Bar3D, bar k filled with pattern k, each
// stopping a depth (a quarter of the x step) short of the next tick; x ticks labelled 0 to 7.
#include "program/demos/charts/bar_charts.h"
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

// Heights in steps of the y scale of bars 1 to 7.
constexpr uint8_t Bar3DHeights[7] = {1, 3, 2, 5, 4, 2, 1};

}  // namespace

void Bar3DDemo() {
  charts::DrawBarChart({.title = "Bar3D / Rectangle demonstration",
                        .heading = "These are 3D bars !",
                        .top_margin = 40,
                        .x_divisor = 7,
                        .ticks = 8,
                        .first_label = 0,
                        .heights = Bar3DHeights,
                        .patterns = nullptr,
                        .three_d = true});
}

}  // namespace qdv
