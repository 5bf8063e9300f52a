// The records and codes of the graphics library's interface: those of the installed
// interface, which the library shares with every program.
#pragma once

#include <qdv/records.h>
