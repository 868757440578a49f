#include "vocplay/vocplay.h"

#include <algorithm>
#include <string>

#include "memalloc/memalloc.h"
#include "platform/dos/bios.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_memory.h"
#include "platform/dos/runtime.h"
#include "platform/libs/voicedrv.h"

namespace DEMO_NS {

uint16_t VOICESTATUSWORD = 0;
pc::FarPtr PTRTODRIVER;
bool VOCDRVINSTALLED = false;

namespace {

constexpr const char* DRIVERNAME = "CT-VOICE.DRV";
constexpr uint16_t POSSIBLEINTRNO[4] = {2, 3, 5, 7};
constexpr uint16_t VOCFILEHEADERLEN = 26;
constexpr uint32_t READSTEP = 65535;

constexpr pc::CodeAddr AT_DRV_OPEN{0x0C2E, 0x00B4}, AT_DRV_SIZE{0x0C2E, 0x00C9},
    AT_DRV_READ{0x0C2E, 0x0112}, AT_DRV_CLOSE{0x0C2E, 0x0121};
constexpr pc::CodeAddr AT_VOC_OPEN{0x0C2E, 0x0301}, AT_VOC_SIZE{0x0C2E, 0x0316},
    AT_VOC_CLOSE{0x0C2E, 0x032F}, AT_VOC_READ{0x0C2E, 0x0385}, AT_VOC_DONE{0x0C2E, 0x03B2};

pc::ExitProcFn OLDEXITPROC = nullptr;

void call_driver(pc::Registers& r) {
  if (!PTRTODRIVER.nil()) pc::voicedrv::call(PTRTODRIVER, r);
}

void call_driver(uint16_t function) {
  pc::Registers r{};
  r.BX = function;
  call_driver(r);
}

// The status word stays where it is for the whole run; the driver gets its far address.
pc::FarPtr status_word_address() {
  return {pc::map_host_segment(&VOICESTATUSWORD, sizeof VOICESTATUSWORD), 0};
}

// The driver and the sample are only read: a read-only copy of them (an installed data folder)
// opens as well as a writable one.
void open_checked(pc::File& f, const char* name, pc::CodeAddr open_at, int32_t& size,
                  pc::CodeAddr size_at) {
  pc::io_check(pc::file_open(f, name, pc::OpenMode::Read), open_at);
  pc::io_check(pc::file_size(f, size), size_at);
}

// The driver file in one read of the low 16 bits of its size; a short read is an I/O error.
void read_driver(pc::File& f, int32_t size) {
  const uint32_t n = static_cast<uint32_t>(size) & 0xFFFF;
  uint8_t* dst = pc::dos_block_span(PTRTODRIVER, n);
  if (n == 0 || !dst) return;
  uint32_t got = 0;
  pc::io_check(pc::file_block_read(f, dst, n, got), AT_DRV_READ);
  if (got < n) pc::run_error(pc::ioerr::DISK_READ, AT_DRV_READ);
}

bool is_driver_image() {
  const uint8_t* image = pc::dos_block_span(PTRTODRIVER, pc::voicedrv::IRQ_OFFSET + 1);
  return image && image[3] == 'C' && image[4] == 'T';
}

uint16_t start_driver() {
  uint16_t out = 0;
  unsigned INTRI = 0;
  do {
    pc::dos_block_span(
        PTRTODRIVER, pc::voicedrv::IRQ_OFFSET +
                         1)[pc::voicedrv::IRQ_OFFSET] = static_cast<uint8_t>(POSSIBLEINTRNO[INTRI]);
    pc::Registers r{};
    r.BX = pc::voicedrv::START;
    call_driver(r);
    out = r.AX;
    ++INTRI;
  } while (out == pc::voicedrv::START_WRONG_IRQ && INTRI <= 3);
  return out;
}

void give_status_word() {
  const pc::FarPtr status = status_word_address();
  pc::Registers r{};
  r.BX = pc::voicedrv::STATUS_WORD;
  r.ES = status.seg;
  r.DI = status.off;
  call_driver(r);
}

// One copy of the driver runs at a time: a new start first removes the one before.
void drop_earlier_copy() {
  if (PTRTODRIVER.nil()) return;
  VOCUNINSTALLDRIVER();
  PTRTODRIVER = {};
  VOCDRVINSTALLED = false;
}

void VOCPLAYEXITPROC() {
  VOCUNINSTALLDRIVER();
  pc::ExitProc = OLDEXITPROC;
}

}  // namespace

bool EXIST(std::string_view FILENAME) {
  pc::File f;
  int err = pc::file_open(f, std::string(FILENAME), pc::OpenMode::Read);
  if (err == pc::ioerr::OK) err = pc::file_close(f);
  return err == pc::ioerr::OK && !FILENAME.empty();
}

uint8_t VOCINITDRIVER() {
  uint16_t OUT = 0;
  if (!EXIST(DRIVERNAME)) return 4;
  drop_earlier_copy();
  pc::File f;
  int32_t size = 0;
  open_checked(f, DRIVERNAME, AT_DRV_OPEN, size, AT_DRV_SIZE);
  if (!ALLOCATEMEMFUNC(PTRTODRIVER, size)) OUT = 5;
  if (OUT == 0) read_driver(f, size);
  pc::io_check(pc::file_close(f), AT_DRV_CLOSE);
  if (OUT != 0) return static_cast<uint8_t>(OUT);
  if (!is_driver_image()) return 4;
  OUT = start_driver();
  if (OUT == 0) give_status_word();
  VOCDRVINSTALLED = (OUT == 0);
  return static_cast<uint8_t>(OUT);
}

void VOCSETSPEAKER(bool ONOFF) {
  pc::Registers r{};
  r.BX = pc::voicedrv::SPEAKER;
  r.set_AL(ONOFF ? 1 : 0);
  call_driver(r);
}

void VOCOUTPUT(pc::FarPtr ADRTOPLAY) {
  VOCSETSPEAKER(true);
  pc::Registers r{};
  r.BX = pc::voicedrv::OUTPUT;
  r.ES = ADRTOPLAY.seg;
  r.DI = static_cast<uint16_t>(ADRTOPLAY.off + VOCFILEHEADERLEN);
  call_driver(r);
}

void VOCUNINSTALLDRIVER() {
  if (VOCDRVINSTALLED) call_driver(pc::voicedrv::UNINSTALL);
  DISALLOCATEMEM(PTRTODRIVER);
}

void VOCPLAYSTARTUP() {
  vocplay_reset();
  OLDEXITPROC = pc::ExitProc;
  pc::ExitProc = VOCPLAYEXITPROC;
  VOICESTATUSWORD = 0;
  VOCDRVINSTALLED = (VOCINITDRIVER() == 0);
}

// Steps of 65,535 bytes, each placed right after the one before, so the file lies in the
// block without gaps; no step reaches past the block.
bool LOADVOCTOMEM(std::string_view DATEINAME, pc::FarPtr& VOCMEM) {
  if (!EXIST(DATEINAME)) return false;
  const std::string name(DATEINAME);
  pc::File f;
  int32_t size = 0;
  open_checked(f, name.c_str(), AT_VOC_OPEN, size, AT_VOC_SIZE);
  if (!ALLOCATEMEMFUNC(VOCMEM, size)) {
    pc::io_check(pc::file_close(f), AT_VOC_CLOSE);
    return false;
  }
  const uint32_t base = pc::linear(VOCMEM.seg, 0);
  const uint32_t end = pc::dos_block_end(base);
  uint32_t placed = 0, GELESEN = 0;
  do {
    const uint32_t ask = std::min(READSTEP, end ? end - base - placed : 0);
    const pc::FarPtr at{static_cast<uint16_t>(VOCMEM.seg + (placed >> 4)),
                        static_cast<uint16_t>(placed & 15)};
    uint8_t* dst = pc::dos_block_span(at, ask);
    GELESEN = 0;
    if (ask > 0 && dst) pc::io_check(pc::file_block_read(f, dst, ask, GELESEN), AT_VOC_READ);
    placed += GELESEN;
  } while (GELESEN != 0);
  pc::io_check(pc::file_close(f), AT_VOC_DONE);
  return true;
}

void vocplay_reset() {
  VOICESTATUSWORD = 0;
  PTRTODRIVER = {};
  VOCDRVINSTALLED = false;
  OLDEXITPROC = nullptr;
}

}  // namespace DEMO_NS
