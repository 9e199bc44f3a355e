// A sound effect file ("Sounds/Effects/Win.wav") as a loadable resource holding its audio clip.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"

#include <memory>
#include <string>

namespace Orvel::Ambit {

class SoundEffectClip : public es::Asset {
public:
    static constexpr const char* EXTENSION = ".wav";
    // Throws ContentError when the file is not a WAV file the audio engine plays.
    static std::shared_ptr<SoundEffectClip> LoadAsset(const std::string& file, const std::string& resourcePath);

    std::shared_ptr<const es::AudioClip> clip;
};

} // namespace Orvel::Ambit
