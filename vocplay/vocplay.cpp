#include "vocplay/vocplay.h"

namespace DEMO_NS {

uint16_t VOICESTATUSWORD = 0;

bool EXIST(std::string_view) { return false; }
uint8_t VOCINITDRIVER() { return 4; }
void VOCSETSPEAKER(bool) {}
void VOCOUTPUT(pc::FarPtr) {}
void VOCUNINSTALLDRIVER() {}
void VOCPLAYSTARTUP() { VOICESTATUSWORD = 0; }
bool LOADVOCTOMEM(std::string_view, pc::FarPtr&) { return false; }
void vocplay_reset() { VOICESTATUSWORD = 0; }

}  // namespace DEMO_NS
