// The scan lines at which the bouncing scroller's band starts, entry 0..19, as the demo's
// description lists them: the tests' own copy, to check the program's table against.
#pragma once
#include <array>
#include <cstdint>

inline constexpr std::array<uint16_t, 20> BOUNCE_LINES = {383, 382, 381, 379, 377, 374, 372,
                                                          370, 368, 367, 367, 367, 368, 370,
                                                          372, 374, 377, 379, 381, 382};
