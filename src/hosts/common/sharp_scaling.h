// The geometry of the window's sharp scaling: the largest 4:3 area in the window
// (letterboxed, centred), and the whole-multiple enlargement that precedes the linear
// step. No SDL calls: plain arithmetic.
#pragma once

namespace qdv {

struct SharpScale {
  int dest_x = 0, dest_y = 0, dest_w = 0, dest_h = 0;  // the 4:3 area in the window
  int prescale_w = 0, prescale_h = 0;                  // source size times whole factors
  bool exact = false;                                  // the area is a whole multiple of the source: no linear step
};

SharpScale PlanSharpScale(int src_w, int src_h, int out_w, int out_h);

}  // namespace qdv
