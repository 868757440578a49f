// Voice driver control and the sample file.
#pragma once
#include <cstdint>
#include <string_view>

#include "demo/build.h"
#include "platform/hardware/memory.h"

namespace DEMO_NS {

extern uint16_t VOICESTATUSWORD;  // written by the driver, read once per frame
extern pc::FarPtr PTRTODRIVER;    // the driver image and its entry point; nil until loaded
extern bool VOCDRVINSTALLED;      // the copy at PTRTODRIVER is started

bool EXIST(std::string_view FILENAME);
uint8_t VOCINITDRIVER();
void VOCSETSPEAKER(bool ONOFF);
void VOCOUTPUT(pc::FarPtr ADRTOPLAY);
void VOCUNINSTALLDRIVER();
void VOCPLAYSTARTUP();  // library start-up: exit procedure, status word, first driver start
bool LOADVOCTOMEM(std::string_view DATEINAME, pc::FarPtr& VOCMEM);
void vocplay_reset();  // the unit's variables as at program start

}  // namespace DEMO_NS
