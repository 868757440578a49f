// BIOS services of the emulated PC reached by software interrupts: video (10h).
#pragma once
#include <cstdint>

namespace pc {

// The register block handed to INTR: AX, BX, CX, DX with byte halves, BP, SI, DI, DS, ES, flags.
struct Registers {
  union { uint16_t AX; struct { uint8_t AL, AH; }; };
  union { uint16_t BX; struct { uint8_t BL, BH; }; };
  union { uint16_t CX; struct { uint8_t CL, CH; }; };
  union { uint16_t DX; struct { uint8_t DL, DH; }; };
  uint16_t BP, SI, DI, DS, ES, FLAGS;
};

// Video BIOS: AH=00h mode set, AX=1A00h display combination, AX=1017h read DAC block.
void int10(Registers& r);
// DOS: AH=48h allocate memory, AH=49h release memory.
void int21(Registers& r);

constexpr uint8_t MODE_TEXT80 = 0x03;
constexpr uint8_t MODE_13H = 0x13;
uint8_t bios_video_mode();

}  // namespace pc
