// The register record of a software interrupt: every register is loaded before the
// interrupt and stored back after it.
#pragma once

#include <cstdint>

namespace qdv {

struct InterruptRegisters {
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0, BP = 0, SI = 0, DI = 0, DS = 0, ES = 0, Flags = 0;

  uint8_t AH() const { return static_cast<uint8_t>(AX >> 8); }
  uint8_t AL() const { return static_cast<uint8_t>(AX); }
  uint8_t BH() const { return static_cast<uint8_t>(BX >> 8); }
  uint8_t BL() const { return static_cast<uint8_t>(BX); }
  uint8_t DH() const { return static_cast<uint8_t>(DX >> 8); }
  uint8_t DL() const { return static_cast<uint8_t>(DX); }
};

constexpr uint16_t kCarryFlag = 0x0001;

}  // namespace qdv
