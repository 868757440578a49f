// The built-in voice driver's call interface: start answers, the status word and the
// output it follows, speaker and uninstall, and images it cannot use.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dos/bios.h"
#include "platform/dos/dos_memory.h"
#include "platform/hardware/clock.h"
#include "platform/libs/voicedrv.h"
#include "platform/machine.h"
#include "tests/support/powered_pc.h"

namespace {

namespace drv = pc::voicedrv;

// Drives the driver as a program would: images and sound data lie in DOS blocks, each call goes
// through registers, and the status word is a variable of the fixture itself.
class VoiceDriver : public testing_support::PoweredPc {
 protected:
  VoiceDriver() : PoweredPc(true) {}
  void SetUp() override {
    PoweredPc::SetUp();
    // The driver's writes to this far pointer land in the field status, so a test can read it
    // directly after a call or a clock step.
    status_at = {pc::map_host_segment(&status, sizeof status), 0};
  }
  // A DOS block holding `bytes`; its segment as a far pointer.
  pc::FarPtr load(const std::vector<uint8_t>& bytes) {
    pc::Registers r{};
    r.set_AH(0x48);
    // DOS function 48h counts in paragraphs of 16 bytes, so the size is rounded up: the 107 bytes
    // of sample(100) take 7 paragraphs, 112 bytes.
    r.BX = static_cast<uint16_t>((bytes.size() + 15) / 16);
    pc::int21(r);
    const pc::FarPtr p{r.AX, 0};
    if (!bytes.empty())
      std::memcpy(pc::dos_block_span(p, uint32_t(bytes.size())), bytes.data(), bytes.size());
    return p;
  }
  // The function number goes in BX and a pointer argument in ES:DI; the answer comes back in AX.
  // AX is filled beforehand so that a register left alone does not look like an answer: with the
  // default al it enters as 0xBE00.
  uint16_t call(pc::FarPtr image, uint16_t function, pc::FarPtr esdi = {}, uint8_t al = 0) {
    pc::Registers r{};
    r.BX = function;
    r.AX = 0xBEEF;
    r.set_AL(al);
    r.ES = esdi.seg;
    r.DI = esdi.off;
    drv::call(image, r);
    return r.AX;
  }
  // The status address can only be given after START, since a driver that has not started ignores
  // the call. Giving it also clears the word, from 0x1234 to 0.
  pc::FarPtr started_driver() {
    const pc::FarPtr image = load(drv::make_image(drv::CARD_PORT));
    EXPECT_EQ(call(image, drv::START), drv::START_OK);
    call(image, drv::STATUS_WORD, status_at);
    return image;
  }
  // Neither idle (0) nor likely as a driver's value, so a test can tell that the word was never
  // written.
  uint16_t status = 0x1234;
  pc::FarPtr status_at;
};

// The data blocks of a file: sound data of n samples at 10,000 per second, terminator.
std::vector<uint8_t> sample(uint32_t n) {
  // The length counts the time constant and codec bytes too, hence n + 2: 102 for 100 samples. Its
  // third byte is fixed at 0, so n may be at most 65,533. Time constant 156 means 256 - 156 = 100
  // microseconds per sample.
  std::vector<uint8_t> b = {1, uint8_t(n + 2), uint8_t((n + 2) >> 8), 0, 156, 0};
  b.resize(b.size() + n, 0xC0);
  b.push_back(0);
  return b;
}
// Multiplies before dividing, so that the half dot in each period of 2,517.5 dots does not add up
// over many samples.
constexpr uint64_t at10k(uint64_t n) { return n * pc::DOT_CLOCK_HZ / 10000; }

TEST_F(VoiceDriver, StartAnswersByCardAddressAndLine) {
  struct Case {
    bool card;
    uint16_t port;
    uint8_t irq;
    uint16_t answer;
  };
  for (const Case c :
       {Case{true, 0x220, 7, drv::START_OK}, Case{true, 0x220, 5, drv::START_WRONG_IRQ},
        Case{true, 0x240, 7, drv::START_NO_CARD}, Case{false, 0x220, 7, drv::START_NO_CARD}}) {
    // Set before the reset, so each case starts on a machine reset with its own card setting.
    host.audio = c.card;
    pc::machine_reset();
    std::vector<uint8_t> image = drv::make_image(c.port);
    image[drv::IRQ_OFFSET] = c.irq;
    EXPECT_EQ(call(load(image), drv::START), c.answer) << c.port << " " << int(c.irq);
    EXPECT_EQ(drv::installed(), c.answer == drv::START_OK);
  }
}

TEST_F(VoiceDriver, ImageTooShortForItsSettingsDoesNotStart) {
  std::vector<uint8_t> image = drv::make_image(drv::CARD_PORT);
  image.resize(drv::IRQ_OFFSET);  // a block of 0x40 bytes, zero past the file
  EXPECT_EQ(call(load(image), drv::START), drv::START_WRONG_IRQ);
  image.resize(drv::PORT_OFFSET);
  // One paragraph ends before the port setting, and a missing port is answered before a missing
  // interrupt line.
  EXPECT_EQ(call(load({image.begin(), image.begin() + 16}), drv::START), drv::START_NO_CARD);
  EXPECT_EQ(call({0x9000, 0}, drv::START), drv::START_NO_CARD);  // no block there
}

TEST_F(VoiceDriver, StatusWordFollowsTheOutputUntilItsEnd) {
  const pc::FarPtr image = started_driver();
  EXPECT_EQ(status, 0);
  const pc::FarPtr data = load(sample(100));
  const uint64_t t0 = pc::clock_now();
  call(image, drv::OUTPUT, data);
  EXPECT_NE(status, 0);
  // 100 samples last 251,750 dots; the word must hold until the very last of them and clear
  // exactly at the end.
  pc::clock_advance_to(t0 + at10k(100) - 1);
  EXPECT_NE(status, 0);
  pc::clock_advance_to(t0 + at10k(100));
  EXPECT_EQ(status, 0);
  call(image, drv::OUTPUT, data);  // again from the start
  EXPECT_NE(status, 0);
}

TEST_F(VoiceDriver, OutputReadsOnlyTheBlockThatHoldsIt) {
  const pc::FarPtr image = started_driver();
  std::vector<uint8_t> cut = sample(100);
  // 40 bytes get a block of 48, while the sound block needs 4 + 102. Nothing of it is played, not
  // even the part that is there.
  cut.resize(40);  // the sound block claims more than its DOS block holds
  call(image, drv::OUTPUT, load(cut));
  EXPECT_EQ(status, 0);
  call(image, drv::OUTPUT, {0x9000, 0});  // not in any block
  EXPECT_EQ(status, 0);
}

TEST_F(VoiceDriver, UninstallStopsOutputAndLaterCallsAreIgnored) {
  const pc::FarPtr image = started_driver();
  // A full second of sound, so it is UNINSTALL and not the end of the data that clears the word.
  const pc::FarPtr data = load(sample(10000));
  call(image, drv::OUTPUT, data);
  ASSERT_NE(status, 0);
  call(image, drv::UNINSTALL);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(drv::installed());
  call(image, drv::OUTPUT, data);
  EXPECT_EQ(status, 0);
}

TEST_F(VoiceDriver, CallsBeforeStartOrToAnotherImageDoNothing) {
  const pc::FarPtr other = load(drv::make_image(drv::CARD_PORT));
  call(other, drv::STATUS_WORD, status_at);
  EXPECT_EQ(status, 0x1234);
  started_driver();
  const pc::FarPtr data = load(sample(100));
  call(other, drv::OUTPUT, data);
  EXPECT_EQ(status, 0);
  // The log also keeps calls that had no effect: the first entry came before any START and the
  // last went to the image that was not started.
  const std::vector<drv::CallRecord> want = {{drv::STATUS_WORD, drv::CARD_IRQ},
                                             {drv::START, drv::CARD_IRQ},
                                             {drv::STATUS_WORD, drv::CARD_IRQ},
                                             {drv::OUTPUT, drv::CARD_IRQ}};
  EXPECT_EQ(drv::call_log(), want);
}

}  // namespace
