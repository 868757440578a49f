// The platform tests' fixture: the emulated PC powered on with the headless host, with the
// sound card (and the host's audio) when the test asks for it.
#pragma once
#include <gtest/gtest.h>

#include "platform/hosts/host/headless_run.h"

namespace testing_support {

class PoweredPc : public ::testing::Test {
 protected:
  explicit PoweredPc(bool sound_card = false) { host.audio = sound_card; }
  void SetUp() override { pc::power_on(host); }

  pc::HeadlessHost host;
};

}  // namespace testing_support
