// BIOS services of the emulated PC reached by software interrupts: video (10h).
#pragma once
#include <cstdint>

namespace pc {

// The register block handed to INTR: AX, BX, CX, DX, BP, SI, DI, DS, ES, flags. The calls
// use byte halves of AX only: AL and AH are read and written through it.
struct Registers {
  uint16_t AX, BX, CX, DX, BP, SI, DI, DS, ES, FLAGS;

  uint8_t AL() const { return static_cast<uint8_t>(AX); }
  uint8_t AH() const { return static_cast<uint8_t>(AX >> 8); }
  void set_AL(uint8_t v) { AX = static_cast<uint16_t>((AX & 0xFF00) | v); }
  void set_AH(uint8_t v) { AX = static_cast<uint16_t>((AX & 0x00FF) | (v << 8)); }
};

// Video BIOS: AH=00h mode set, AX=1A00h display combination, AX=1017h read DAC block.
void int10(Registers& r);
// DOS: AH=48h allocate memory, AH=49h release memory.
void int21(Registers& r);

constexpr uint8_t MODE_TEXT80 = 0x03;
constexpr uint8_t MODE_13H = 0x13;
uint8_t bios_video_mode();

}  // namespace pc
