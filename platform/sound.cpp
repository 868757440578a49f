/*
 * Keeps only the Sound Blaster's presence flag; output calls do nothing, and reset leaves the flag
 * as it was.
 */
#include "platform/sound.h"

namespace pc::sound {

namespace {
bool g_sb_present = false;
}

void sb_dac(uint64_t, uint8_t) {}
bool sb_present() { return g_sb_present; }
void set_sb_present(bool present) { g_sb_present = present; }
void render_to(uint64_t) {}
void record_into(std::vector<int16_t>*) {}
void reset() {}

}  // namespace pc::sound
