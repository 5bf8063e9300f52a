// The register record of a software interrupt (InterruptRegisters, kCarryFlag): that of the
// installed interface, which the machine shares with every program.
#pragma once

#include <qdv/records.h>
