// Sound effects by name over the engine's audio. The library is every clip in "Sounds/Effects",
// keyed by its file name. Each song + key is one channel: a request less than `delta` game
// seconds after the channel's last accepted one is dropped. A looping request replaces the
// channel's looping voice; PauseEffect pauses it. Nothing plays while the sound setting is off.
//
//   soundManager->PlayEffect("Win", 1, "", 0.03f);
//   soundManager->PlayEffect("Hit2", 1, Random::Range(0.8f, 1.2f), "", 0.03f);
//   soundManager->PlayEffect("FlamethrowerLoop", 0.5f, 1, true, "", 0.03f);
#pragma once

#include "engine/audio/AudioEngine.h"
#include "game/frame/AResourcesManager.h"
#include "game/services/SoundEffectClip.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Orvel::Ambit {

class SoundManager : public AResourcesManager {
public:
    static constexpr const char* PATH = "Sounds/Effects";

    // The background music loop and the interface click (every button click of the world's UI).
    static constexpr const char* MUSIC = "Music";
    static constexpr const char* CLICK = "Click";
    static constexpr float MUSIC_VOLUME = 0.35f;
    static constexpr float CLICK_VOLUME = 0.6f;

    void Awake() override;
    void Start() override;
    // Starts the music loop (nothing while the sound setting is off, or when it already plays).
    void PlayMusic();

    // volume 0..1; pitch > 0, 1 = as recorded; delta in game seconds.
    // Names are views: a request forms no string.
    void PlayEffect(std::string_view song, float volume = 1.0f, std::string_view key = "",
                    float delta = 0.03f);
    void PlayEffect(std::string_view song, float volume, float pitch, std::string_view key = "",
                    float delta = 0.03f);
    // `key` has no default here so that a text in the fourth place can never be read as `loop`.
    void PlayEffect(std::string_view song, float volume, float pitch, bool loop, std::string_view key,
                    float delta = 0.03f);
    // Pauses the looping channel `song`.
    void PauseEffect(std::string_view song);
    // Stops every looping voice (the sound setting was switched off).
    void StopAllLoops();

    bool HasEffect(const std::string& song) const { return _library.contains(song); }
    // The voice of the looping channel `song` (key ""); no voice when it never looped.
    es::VoiceId LoopVoice(const std::string& song) const;
    size_t EffectCount() const { return _library.size(); }

    static void Reflect(es::Reflector<SoundManager>& r);

private:
    struct Channel {
        // Game time of the last accepted request; none yet lets the first one through.
        double lastTime = -std::numeric_limits<double>::infinity();
        es::VoiceId loopVoice;
        bool looping = false;
        bool used = false; // a request came through it
    };
    void Play(std::string_view song, float volume, float pitch, bool loop, std::string_view key, float delta);
    static std::string ChannelKey(const std::string& song, const std::string& key) {
        return song + '\x1f' + key;
    }
    // ChannelKey formed in a kept buffer, for the look-ups of every request.
    const std::string& ChannelKeyOf(std::string_view song, std::string_view key);

    std::map<std::string, std::shared_ptr<SoundEffectClip>, std::less<>> _library;
    // Every song's channel of key "" exists from the start: a first request allocates nothing.
    std::unordered_map<std::string, Channel> _channels;
    std::string _channelKey;
};

} // namespace Orvel::Ambit
