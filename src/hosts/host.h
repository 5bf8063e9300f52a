// The hosts: what shows the machine to a person (or a pipe) and feeds it keys.
//   window   - an SDL2 window, chosen when a display can be opened;
//   terminal - the terminal itself, when standard input and output are terminals;
//   stream   - standard input's bytes as keys, console output to standard output.
// Each runs the whole program and returns the process exit code.
#pragma once

namespace qdv {

int RunStreamHost();
int RunTerminalHost();
int RunWindowHost();
// True when an SDL2 window can be opened here (a display is reachable).
bool WindowHostAvailable();

}  // namespace qdv
