// Each fuzz target defines the libFuzzer entry point; SeedRunner.cpp replays saved inputs through
// the same function with any compiler, so the inputs that once crashed stay tests.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
