// The screen's memory in the 256-colour mode.
#pragma once
#include <cstdint>

#include "demo/build.h"
#include "platform/hardware/memory.h"

namespace DEMO_NS {

constexpr uint16_t SCRSEG = pc::SCRSEG;
constexpr uint16_t STARSCREEN = 5120;  // offset of row 16, the start of the drawing area

// Video memory as bytes by offset.
inline uint8_t* SCREENMEM() { return pc::video(); }

}  // namespace DEMO_NS
