// qdvdemo picks its host by what it finds: a display -> a window; else terminals on
// standard input and output -> the terminal; else the plain stream.
#include <unistd.h>

#include "hosts/host.h"

int main() {
  const qdv::HostSettings settings;
  if (qdv::WindowHostAvailable()) return qdv::RunWindowHost(settings);
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return qdv::RunTerminalHost(settings);
  return qdv::RunStreamHost(settings);
}
