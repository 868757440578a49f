#include "platform/hardware/pic.h"

#include "platform/hardware/ports.h"

namespace pc {

namespace {
uint8_t g_mask = PIC_POWER_ON_MASK;
}

bool irq_enabled(unsigned line) { return (g_mask & (1u << line)) == 0; }

void pic_reset() {
  g_mask = PIC_POWER_ON_MASK;
  port_attach(
      PIC_MASK_PORT, "interrupt controller", [] { return g_mask; }, [](uint8_t v) { g_mask = v; });
}

}  // namespace pc
