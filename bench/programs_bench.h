// programs_bench's figures (see programs_bench.cpp): named values, or the reason there are none.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qdv {

struct Figure {
  std::vector<std::pair<std::string, double>> values;
  std::string error;
  static Figure Failed(std::string why) {
    Figure f;
    f.error = std::move(why);
    return f;
  }
};

double Median(std::vector<double> v);
// The q-th quartile (1, 2, 3) of `v`.
double Quartile(std::vector<double> v, int q);

Figure WindowPrompt();
Figure KittyAnimation();

}  // namespace qdv
