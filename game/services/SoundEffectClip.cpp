/*
 * Wraps a WAV file's audio in a shared asset. A failed load throws with the resource path, so a
 * returned asset has its clip.
 */
#include "game/services/SoundEffectClip.h"

#include "engine/content/ContentError.h"

namespace Orvel::Ambit {

std::shared_ptr<SoundEffectClip> SoundEffectClip::LoadAsset(const std::string& file, const std::string& resourcePath) {
    auto clip = es::AudioClip::LoadFile(file);
    if (!clip) throw es::ContentError(resourcePath, "", "a WAV file the audio engine plays");
    auto asset = std::make_shared<SoundEffectClip>();
    asset->clip = std::move(clip);
    return asset;
}

} // namespace Orvel::Ambit
