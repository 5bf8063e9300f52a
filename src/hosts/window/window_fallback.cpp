// HOST: window, in a build without SDL2.
// DEPENDENCIES: hosts/common (the terminal host takes over).
// LIMITATIONS: no window at all.
//
// Without SDL2 in the build there is no window: the terminal (or the stream) takes over.
#include "hosts/common/host.h"

#ifndef QDV_HAVE_SDL2
namespace qdv {

bool WindowHostAvailable() { return false; }
int RunWindowHost(const HostSettings& settings) { return RunTerminalHost(settings); }

}  // namespace qdv
#endif
