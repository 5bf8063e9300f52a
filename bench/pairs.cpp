// The pairs' list and the checks they share (see pairs.h).
#include "pairs.h"

namespace qdv::bench {

std::vector<std::pair<std::string, std::function<Pair()>>>& PairList() {
  static std::vector<std::pair<std::string, std::function<Pair()>>> list;
  return list;
}

std::string CompareBytes(const uint8_t* library, const uint8_t* reference, size_t n) {
  size_t differ = 0;
  for (size_t i = 0; i < n; ++i) differ += library[i] != reference[i];
  return differ == 0 ? "" : std::to_string(differ) + " of " + std::to_string(n) + " pixels differ";
}

}  // namespace qdv::bench
