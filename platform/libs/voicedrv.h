// The voice driver of the emulated PC, built in. A driver file ("CT-VOICE.DRV") is data only:
// the program loads it into a DOS block and "far calls" its image through call(), which acts
// on the settings the image holds; the file's contents are never executed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/dos/bios.h"
#include "platform/hardware/memory.h"

namespace pc::voicedrv {

// Layout of a driver image.
constexpr uint16_t SIGNATURE_OFFSET = 3;  // "CT"
constexpr uint16_t PORT_OFFSET = 0x30;    // card I/O address, little-endian word
constexpr uint16_t IRQ_OFFSET = 0x32;     // interrupt line, written by the program
constexpr uint32_t IMAGE_SIZE = 0x40;

constexpr uint16_t CARD_PORT = 0x220;  // where the emulated card answers
constexpr uint8_t CARD_IRQ = 7;        // and the line it interrupts on

// Answers of function 3.
constexpr uint16_t START_OK = 0, START_NO_CARD = 1, START_WRONG_IRQ = 3;

enum Function : uint16_t { START = 3, SPEAKER = 4, STATUS_WORD = 5, OUTPUT = 6, UNINSTALL = 9 };

// The bytes of a driver file set to the given card address.
std::vector<uint8_t> make_image(uint16_t port);

// A far call to offset 0 of the image with the function number in BX:
// 3 start (AX answer), 4 speaker (AL on/off), 5 status word at ES:DI, 6 output of the
// Creative Voice File data blocks at ES:DI, 9 uninstall.
void call(FarPtr image, Registers& r);

// The calls since power-on, the first CALL_LOG_LIMIT of them (a long run restarts its
// sample for ever): each call's function and the interrupt line the image held then.
constexpr size_t CALL_LOG_LIMIT = 1024;
struct CallRecord {
  uint16_t function;
  uint8_t irq;
  bool operator==(const CallRecord&) const = default;
};
const std::vector<CallRecord>& call_log();
bool installed();
// The line the emulated card is set to (7 at power-on).
void set_card_irq(uint8_t irq);

void reset();

}  // namespace pc::voicedrv
