/*
 * Plays effects by name and keeps track of one loop per channel. Awake loads the clips and
 * prepares their channels; each PlayEffect overload ends in Play, which checks the setting, the
 * name and the interval before it turns to the audio engine. PauseEffect, LoopVoice and
 * StopAllLoops reach a loop through the voice stored in its channel. Awake has to come before
 * Start, since music can begin only once its clip is in the library.
 */
#include "game/services/SoundManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"

#include <algorithm>

namespace Orvel::Ambit {

void SoundManager::Reflect(es::Reflector<SoundManager>&) {}

void SoundManager::Awake() {
    AResourcesManager::Awake();
    auto library = LoadDictionary<SoundEffectClip>(PATH);
    _library.clear();
    for (auto& [song, clip] : library)
        _library.emplace(song, std::move(clip));
    size_t longest = 0;
    for (const auto& [song, clip] : _library) {
        _channels.try_emplace(ChannelKey(song, ""));
        longest = std::max(longest, song.size());
    }
    // Leaves room for the separator and a key of up to 31 characters: a longest name of 16
    // reserves 48, which is 16 + 1 + 31.
    _channelKey.reserve(longest + 32);
}

// The separator keeps "ab" with key "c" apart from "a" with key "bc". The result refers to the one
// shared buffer, so the next call overwrites it.
const std::string& SoundManager::ChannelKeyOf(std::string_view song, std::string_view key) {
    _channelKey.assign(song);
    _channelKey += '\x1f';
    _channelKey += key;
    return _channelKey;
}

void SoundManager::Start() {
    AResourcesManager::Start();
    // With a delta of 0, two clicks in the same frame both sound: their distance of 0 is not below
    // 0.
    gameObject()->world()->Service<es::ui::EventSystem>().onButtonClick.AddListener(
        this, [this](es::ui::Button*) { PlayEffect(CLICK, CLICK_VOLUME, "", 0); });
    PlayMusic();
}

void SoundManager::PlayMusic() {
    if (!HasEffect(MUSIC)) return;
    es::VoiceId voice = LoopVoice(MUSIC);
    // A looping request replaces the channel's voice, so without this check a repeated call would
    // restart music that is already playing.
    if (auto* audio = es::AudioEngine::Current(); audio && voice && audio->IsPlaying(voice)) return;
    PlayEffect(MUSIC, MUSIC_VOLUME, 1.0f, true, "", 0);
}

void SoundManager::PlayEffect(std::string_view song, float volume, std::string_view key, float delta) {
    Play(song, volume, 1.0f, false, key, delta);
}

void SoundManager::PlayEffect(std::string_view song, float volume, float pitch, std::string_view key,
                              float delta) {
    Play(song, volume, pitch, false, key, delta);
}

void SoundManager::PlayEffect(std::string_view song, float volume, float pitch, bool loop,
                              std::string_view key, float delta) {
    Play(song, volume, pitch, loop, key, delta);
}

void SoundManager::Play(std::string_view song, float volume, float pitch, bool loop, std::string_view key,
                        float delta) {
    OvManager* root = OvManager::instance.Get();
    // Without a root or its dataManager, sound counts as on.
    if (root && root->dataManager && !root->dataManager->GetSound()) return;
    auto found = _library.find(song);
    if (found == _library.end()) {
        es::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + std::string(song));
        return;
    }
    const std::string& channelKey = ChannelKeyOf(song, key);
    auto it = _channels.find(channelKey);
    // With a delta of 0.03 and the last request accepted at 10.00, one at 10.02 is dropped and one
    // at 10.04 passes. A dropped request leaves lastTime alone, so a steady stream is thinned out
    // and not silenced.
    if (it != _channels.end() && es::Time::time - it->second.lastTime < delta) return;
    Channel& channel = it != _channels.end() ? it->second : _channels[channelKey];
    channel.lastTime = es::Time::time;
    channel.used = true;

    es::AudioEngine* audio = es::AudioEngine::Current();
    if (!audio) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    pitch = std::max(pitch, 0.01f);
    if (loop) {
        // Stop the old loop before its voice is overwritten; afterwards nothing here could reach
        // it.
        audio->Stop(channel.loopVoice);
        channel.loopVoice = audio->Play(found->second->clip, volume, pitch, true);
        channel.looping = true;
    } else {
        // The voice is not kept, so one-shots may overlap, and neither PauseEffect nor
        // StopAllLoops affects them.
        audio->Play(found->second->clip, volume, pitch, false);
    }
}

void SoundManager::PauseEffect(std::string_view song) {
    // Only the channel of key "" is looked up; a loop started under another key plays on.
    auto it = _channels.find(ChannelKeyOf(song, ""));
    if (it == _channels.end() || !it->second.used) return;
    if (!it->second.looping) {
        es::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + std::string(song));
        return;
    }
    if (es::AudioEngine* audio = es::AudioEngine::Current()) audio->Pause(it->second.loopVoice);
}

es::VoiceId SoundManager::LoopVoice(const std::string& song) const {
    auto it = _channels.find(ChannelKey(song, ""));
    return it == _channels.end() ? es::VoiceId{} : it->second.loopVoice;
}

void SoundManager::StopAllLoops() {
    es::AudioEngine* audio = es::AudioEngine::Current();
    for (auto& [name, channel] : _channels) {
        if (audio && channel.loopVoice) audio->Stop(channel.loopVoice);
        // With the voice cleared, PlayMusic finds nothing playing and starts the music afresh.
        channel.loopVoice = {};
    }
}

} // namespace Orvel::Ambit
