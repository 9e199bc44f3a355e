// Audio: the program's sound output. One AudioEngine per program plays AudioClips on a fixed pool
// of voices, each with its own gain, pitch and loop flag, heard by one listener. It runs on OpenAL
// Soft; headless runs (and machines where no device opens) get a silent device that keeps the same
// voices and timing from the frame clock, so game code behaves the same either way. Every play
// request is written to a record that tests read to see which sounds were asked for.
//
//   AudioEngine audio({.headless = true});
//   VoiceId v = audio.Play(clip, 0.5f, 1.2f);
//   ... each frame: audio.Update(unscaledDeltaTime);
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace es {

struct AudioSettings {
    bool headless = false; // true: never touch a sound device (tests, bots, benchmarks)
    int voices = 32;       // size of the voice pool, 1..256
};

// Names one use of one voice. It goes stale when that sound ends or its voice is reused, after
// which every call with it does nothing and IsPlaying reads false. The default value is no voice.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: no voice
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

// One play request as the game made it.
struct PlayRecord {
    std::shared_ptr<const AudioClip> source; // keeps the name below alive
    std::string_view clip;                   // clip name
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    std::uint64_t frame = 0; // Update() calls made before the request
    double time = 0;         // seconds of Update() time before the request
    bool started = true;     // false when every voice was busy with a loop and the request was dropped
};

class AudioEngine {
public:
    explicit AudioEngine(const AudioSettings& settings = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine that is open now, or nullptr.
    static AudioEngine* Current();

    // True when sound goes to a real OpenAL device (which may itself be OpenAL's null or wave driver).
    bool HasDevice() const;
    int VoiceCount() const { return int(_voices.size()); }
    int ActiveVoiceCount() const; // playing or paused

    // gain >= 0 (1 = as recorded), pitch > 0 (2 = an octave up and twice as fast). When every
    // voice is busy, the oldest non-looping one is cut off; looping voices are never taken, and
    // when only loops are left the request is recorded as not started and no voice is returned.
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float gain = 1.0f, float pitch = 1.0f,
                 bool loop = false);
    void Stop(VoiceId voice);
    void StopAll();
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    // Pauses every voice playing now (on focus loss). ResumeAll restarts exactly those, so a voice
    // the game paused itself stays paused. Voices started in between play normally.
    void PauseAll();
    void ResumeAll();
    bool IsPlaying(VoiceId voice) const; // false when paused, finished, stopped or stale
    bool IsPaused(VoiceId voice) const;
    void SetGain(VoiceId voice, float gain);
    void SetPitch(VoiceId voice, float pitch);
    // Places the voice in the world (it is then heard from there); voices start non-spatial.
    void SetPosition(VoiceId voice, Vec3 worldPosition);

    // World position and orientation of the ear (usually the camera).
    void SetListener(Vec3 position, Vec3 forward, Vec3 up);
    Vec3 ListenerPosition() const { return _listenerPosition; }
    void SetMasterGain(float gain); // >= 0, multiplies every voice
    float MasterGain() const { return _masterGain; }

    // Once per frame with the real (unscaled) frame time in seconds: ends finished voices and frees
    // them for reuse; on the silent device it is also what moves sounds along.
    void Update(float deltaSeconds);
    std::uint64_t Frame() const { return _frame; }
    double Time() const { return _time; }

    // Every play request in order, the newest MAX_RECORD at most (the oldest half is dropped when full).
    // Its room is taken when the engine opens, so recording never allocates.
    const std::vector<PlayRecord>& Record() const { return _record; }
    void ClearRecord() { _record.clear(); }
    static constexpr size_t MAX_RECORD = 10000;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::uint32_t generation = 1;
        bool inUse = false;
        bool loop = false;
        bool pausedByGame = false;
        bool pausedByAll = false;
        std::uint64_t order = 0; // when it started, for choosing which voice to cut off
        float gain = 1;
        float pitch = 1;
        double remaining = 0; // silent device: seconds of sound left at this pitch
    };
    struct Device; // the OpenAL side, in the .cpp

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    int ChooseSlot() const;
    void Release(int slot);
    void ApplyPaused(int slot);

    std::unique_ptr<Device> _device;
    std::vector<Voice> _voices;
    std::vector<PlayRecord> _record;
    std::uint64_t _nextOrder = 1;
    std::uint64_t _frame = 0;
    double _time = 0;
    float _masterGain = 1;
    Vec3 _listenerPosition{0};
};

} // namespace es
