#include "graphics/formats/driver_file.h"
#include "mkdata.h"

namespace qdv::mkdata {

// qdv-mkdata driver SOURCE.txt OUT.QDV: the readable driver description made into a driver file.
int MakeDriver(int argc, char** argv) {
  return MakeFromSource(argc, argv, "qdv-mkdata driver SOURCE.txt OUT.QDV", ParseDriverSource, SerializeDriverFile,
                        kDriverFileVersion);
}

}  // namespace qdv::mkdata
