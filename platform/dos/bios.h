// BIOS services of the emulated PC reached by software interrupts: video (10h).
#pragma once
#include <cstdint>

namespace pc {

// The register block handed to INTR: AX, BX, CX, DX, BP, SI, DI, DS, ES, flags, and the byte
// halves of the first four, read as AL() and written with set_AL() (and so on).
struct Registers {
  uint16_t AX, BX, CX, DX, BP, SI, DI, DS, ES, FLAGS;

  uint8_t AL() const { return low(AX); }
  uint8_t AH() const { return high(AX); }
  uint8_t BL() const { return low(BX); }
  uint8_t BH() const { return high(BX); }
  uint8_t CL() const { return low(CX); }
  uint8_t CH() const { return high(CX); }
  uint8_t DL() const { return low(DX); }
  uint8_t DH() const { return high(DX); }
  void set_AL(uint8_t v) { set_low(AX, v); }
  void set_AH(uint8_t v) { set_high(AX, v); }
  void set_BL(uint8_t v) { set_low(BX, v); }
  void set_BH(uint8_t v) { set_high(BX, v); }
  void set_CL(uint8_t v) { set_low(CX, v); }
  void set_CH(uint8_t v) { set_high(CX, v); }
  void set_DL(uint8_t v) { set_low(DX, v); }
  void set_DH(uint8_t v) { set_high(DX, v); }

 private:
  static uint8_t low(uint16_t w) { return static_cast<uint8_t>(w); }
  static uint8_t high(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
  static void set_low(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0xFF00) | v); }
  static void set_high(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0x00FF) | v << 8); }
};

// Video BIOS: AH=00h mode set, AX=1A00h display combination, AX=1017h read DAC block.
void int10(Registers& r);
// DOS: AH=48h allocate memory, AH=49h release memory.
void int21(Registers& r);

constexpr uint8_t MODE_TEXT80 = 0x03;
constexpr uint8_t MODE_13H = 0x13;
uint8_t bios_video_mode();

}  // namespace pc
