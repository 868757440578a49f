// The port map: after power-on every port is attached to the device the map names for it,
// and to nothing else; a second device on a taken port is refused, naming both.
#include <gtest/gtest.h>

#include <string>

#include "platform/hardware/port_map.h"
#include "platform/hardware/ports.h"
#include "tests/support/powered_pc.h"

namespace {

class PortMap : public testing_support::PoweredPc {};

TEST_F(PortMap, EveryAttachedPortIsTheMapsAndOnlyThose) {
  for (bool card : {false, true}) {
    host.audio = card;
    pc::power_on(host);
    for (unsigned port = 0; port <= 0xFFFF; ++port) {
      const char* attached = pc::port_device(static_cast<uint16_t>(port));
      const char* mapped = pc::port_map_device(static_cast<uint16_t>(port));
      ASSERT_EQ(std::string(attached ? attached : "none"), std::string(mapped ? mapped : "none"))
          << std::hex << "port " << port << (card ? " with" : " without") << " the card";
    }
  }
}

// The PC's devices as the hardware's documentation places them.
TEST_F(PortMap, NamesThePortsOfTheDevices) {
  const struct {
    uint16_t port;
    const char* device;
  } ports[] = {{0x21, "interrupt controller"},
               {0x40, "timer chip"},
               {0x43, "timer chip"},
               {0x61, "timer chip"},
               {0x22C, "Sound Blaster"},
               {0x3C8, "VGA"},
               {0x3DA, "VGA"},
               {0x60, nullptr},
               {0x378, nullptr}};
  for (const auto& p : ports) {
    const char* mapped = pc::port_map_device(p.port);
    EXPECT_EQ(std::string(mapped ? mapped : "none"), std::string(p.device ? p.device : "none"))
        << std::hex << p.port;
  }
}

TEST_F(PortMap, ATakenPortIsRefusedNamingBothDevices) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(pc::port_attach(0x3C8, "printer port", nullptr, nullptr),
               "port 3C8h: printer port attaches a port VGA has already taken");
  EXPECT_EQ(pc::inb(0x378), 0xFF) << "a port nothing attached";
  pc::port_attach(
      0x378, "printer port", [] { return uint8_t{0x42}; }, nullptr);
  EXPECT_EQ(pc::inb(0x378), 0x42) << "a free port may be attached";
}

}  // namespace
