// The WAV reader on arbitrary bytes: it parses or refuses, and what it accepts is self-consistent.
#include "FuzzTarget.h"

#include "engine/audio/WavFile.h"

#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto wav = es::WavFile::Parse(std::span<const uint8_t>(data, size), &error);
    if (!wav) {
        if (error.empty()) std::abort(); // a refusal always says why
        return 0;
    }
    bool shape = (wav->channels == 1 || wav->channels == 2) &&
                 (wav->bitsPerSample == 8 || wav->bitsPerSample == 16) && wav->frequency > 0 &&
                 wav->samples.size() <= size;
    if (!shape) std::abort();
    size_t frame = size_t(wav->channels) * size_t(wav->bitsPerSample / 8);
    if (wav->samples.size() % frame != 0 || size_t(wav->FrameCount()) != wav->samples.size() / frame)
        std::abort();
    return 0;
}
