// BarDemo: a 2-D chart of five bars, each filled with Bar and outlined with Rectangle in
// its random colour; the x ticks are labelled 1 to 6 and the bars touch.
#include "program/demos/charts/bar_charts.h"
#include "program/demos/demos.h"
#include "program/frame/frame.h"

namespace qdv {
namespace {

// Heights in steps of the y scale and fill patterns of bars 1 to 5.
constexpr uint8_t BarHeights[5] = {1, 3, 5, 2, 4};
constexpr uint8_t BarFillStyles[5] = {SolidFill, LtSlashFill, WideDotFill, BkSlashFill, InterleaveFill};

}  // namespace

void BarDemo() {
  charts::DrawBarChart({.title = "Bar / Rectangle demonstration",
                        .heading = "These are 2D bars !",
                        .top_margin = 30,
                        .x_divisor = 5,
                        .ticks = 6,
                        .first_label = 1,
                        .heights = BarHeights,
                        .patterns = BarFillStyles,
                        .three_d = false});
}

}  // namespace qdv
