// (placeholders until the window and terminal hosts are written: both fall back to the
// stream host)
#include "hosts/host.h"

namespace qdv {

int RunTerminalHost() { return RunStreamHost(); }
int RunWindowHost() { return RunStreamHost(); }
bool WindowHostAvailable() { return false; }

}  // namespace qdv
