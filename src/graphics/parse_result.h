// The GraphResult code of a driver or font file that did not parse.
#pragma once

#include <cstdint>

#include "graphics/formats/parse_status.h"
#include "graphics/types.h"

namespace qdv {

// grOk, grInvalidVersion for a file of another format version, else `invalid` (the
// driver's grInvalidDriver or the font's grInvalidFont).
inline int16_t GraphResultOf(const ParseStatus& status, int16_t invalid) {
  switch (status.code) {
    case ParseStatus::Code::Ok: return grOk;
    case ParseStatus::Code::WrongVersion: return grInvalidVersion;
    case ParseStatus::Code::Invalid: break;
  }
  return invalid;
}

}  // namespace qdv
