// Shared by the fuzz targets: a headless machine powered on afresh for every input, and a
// working directory of the fuzzer's own where the input is written as a data file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/hosts/host/host_headless.h"

namespace fuzzing {

// Powers on the emulated PC on a fresh headless host, with or without a sound card.
pc::HeadlessHost& power_on(bool sound_card);

// For readers that touch no device: powers on once, and afterwards only clears the text
// screen and video memory, which is many times faster.
void warm_machine();

// Writes the input bytes as `name` in the working directory.
void write_input(const std::string& name, const uint8_t* data, size_t size);

// Runs `body` with the working directory as the current directory (restored afterwards,
// also when it throws), as the programs read their files from there.
void in_workdir(const std::function<void()>& body);

// Stops the fuzzer with a message when a property of the reader does not hold.
void require(bool ok, const char* what);

}  // namespace fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
