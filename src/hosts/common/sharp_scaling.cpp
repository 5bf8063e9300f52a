// The geometry of the window's sharp 4:3 scaling.
#include "hosts/common/sharp_scaling.h"

#include <algorithm>

namespace qdv {

SharpScale PlanSharpScale(int src_w, int src_h, int out_w, int out_h) {
  SharpScale s;
  if (src_w <= 0 || src_h <= 0 || out_w <= 0 || out_h <= 0) return s;
  // The largest 4:3 rectangle inside the window.
  if (out_w * 3 >= out_h * 4) {
    s.dest_h = out_h;
    s.dest_w = out_h * 4 / 3;
  } else {
    s.dest_w = out_w;
    s.dest_h = out_w * 3 / 4;
  }
  s.dest_x = (out_w - s.dest_w) / 2;
  s.dest_y = (out_h - s.dest_h) / 2;
  const int kx = std::max(1, s.dest_w / src_w);
  const int ky = std::max(1, s.dest_h / src_h);
  s.prescale_w = src_w * kx;
  s.prescale_h = src_h * ky;
  s.exact = s.prescale_w == s.dest_w && s.prescale_h == s.dest_h;
  return s;
}

}  // namespace qdv
