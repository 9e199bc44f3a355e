/*
 * Plays clips on a fixed pool of voices, through OpenAL when a device opens and by counting down
 * time otherwise. Play records the request, picks a slot, starts the OpenAL source of the same
 * index and returns an id made of slot and generation. Later calls look that id up with Find and
 * do nothing when it is stale. Voices end through Release, called from Stop, StopAll, Update or a
 * Play that takes over a busy slot. Update has to run regularly, since it returns finished voices
 * to the pool.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <unordered_map>

namespace es {
namespace {

AudioEngine* g_current = nullptr;
constexpr int MAX_VOICES = 256;

// The world is left-handed (z forward), OpenAL right-handed (-z forward): flip z.
void ToAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Two-way choices: a channel count other than 1 is sent as stereo and a depth other than 8 as 16
// bits, so the clip must hold one of those four layouts.
ALenum FormatOf(const AudioClip& clip) {
    if (clip.Channels() == 1) return clip.BitsPerSample() == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return clip.BitsPerSample() == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

bool ValidGain(float g) {
    return std::isfinite(g) && g >= 0.0f;
}
// Unlike a gain, a pitch of zero is refused, because Play and SetPitch divide by it.
bool ValidPitch(float p) {
    return std::isfinite(p) && p > 0.0f;
}

} // namespace

struct AudioEngine::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Index i here belongs to _voices[i]; the constructor sizes the voice pool to this list to
    // keep the two in step.
    std::vector<ALuint> sources; // one per voice
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    std::unordered_map<std::uint64_t, Buffer> buffers; // by clip serial

    // Tears down in dependency order: OpenAL will not delete a buffer still attached to a source,
    // the al calls need the context current, and the device can close only after its context is
    // destroyed. Each step checks what exists, so a half-opened device is cleaned up too.
    ~Device() {
        if (!sources.empty()) {
            for (ALuint s : sources) {
                alSourceStop(s);
                alSourcei(s, AL_BUFFER, 0);
            }
            alDeleteSources(ALsizei(sources.size()), sources.data());
        }
        for (auto& [serial, b] : buffers)
            alDeleteBuffers(1, &b.id);
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // The device copy of `clip`, made on first use. Returns 0 when the device refuses it.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip->Serial());
        if (it != buffers.end()) return it->second.id;
        // Clips that are gone are no longer attached to any voice (voices keep theirs alive).
        for (auto i = buffers.begin(); i != buffers.end();) {
            if (i->second.clip.expired()) {
                alDeleteBuffers(1, &i->second.id);
                i = buffers.erase(i);
            } else {
                ++i;
            }
        }
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        alBufferData(id, FormatOf(*clip), clip->Samples().data(), ALsizei(clip->Samples().size()),
                     ALsizei(clip->Frequency()));
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip->Serial()] = {clip, id};
        return id;
    }

    bool IsStopped(int slot) const {
        ALint state = AL_STOPPED;
        alGetSourcei(sources[size_t(slot)], AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }
};

AudioEngine::AudioEngine(const AudioSettings& settings) {
    ES_ASSERT(g_current == nullptr, "an AudioEngine was created while another is open; the program has one");
    ES_ASSERT(settings.voices >= 1 && settings.voices <= MAX_VOICES, "AudioSettings::voices must be 1..256");
    int voices = settings.voices;
    _record.reserve(MAX_RECORD);
    if (!settings.headless) {
        auto d = std::make_unique<Device>();
        d->device = alcOpenDevice(nullptr);
        if (d->device) d->context = alcCreateContext(d->device, nullptr);
        // Each step runs only if the one before it worked; on failure d goes out of scope and its
        // destructor closes whatever was opened.
        if (d->context && alcMakeContextCurrent(d->context)) {
            alGetError();
            for (int i = 0; i < voices; ++i) {
                ALuint s = 0;
                alGenSources(1, &s);
                // The sources already made are kept: asking for 32 and getting 20 gives a pool of
                // 20.
                if (alGetError() != AL_NO_ERROR) break;
                // A relative source at the default position, the origin, sits on the listener and
                // so is heard without direction.
                alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
                d->sources.push_back(s);
            }
            if (d->sources.empty()) {
                Log::Warning("audio: the sound device gave no voices; playing silently");
            } else {
                if (int(d->sources.size()) < voices)
                    Log::Warning("audio: the sound device gave " + std::to_string(d->sources.size()) +
                                 " of " + std::to_string(voices) + " voices");
                voices = int(d->sources.size());
                const ALCchar* name = alcGetString(d->device, ALC_DEVICE_SPECIFIER);
                Log::Info(std::string("audio: playing on '") + (name ? name : "?") + "' with " +
                          std::to_string(voices) + " voices");
                _device = std::move(d);
            }
        } else {
            Log::Warning("audio: no sound device could be opened; playing silently");
        }
    }
    _voices.resize(size_t(voices));
    g_current = this;
}

AudioEngine::~AudioEngine() {
    _device.reset();
    if (g_current == this) g_current = nullptr;
}

AudioEngine* AudioEngine::Current() {
    return g_current;
}

bool AudioEngine::HasDevice() const {
    return _device != nullptr;
}

int AudioEngine::ActiveVoiceCount() const {
    int n = 0;
    for (const Voice& v : _voices)
        n += v.inUse ? 1 : 0;
    return n;
}

// An id matches only while its slot is in use under the same generation. If slot 3 was played at
// generation 5 and then released, the slot moves to 6 and the old id finds nothing.
AudioEngine::Voice* AudioEngine::Find(VoiceId id) {
    if (!id || id.slot >= _voices.size()) return nullptr;
    Voice& v = _voices[id.slot];
    return v.inUse && v.generation == id.generation ? &v : nullptr;
}

const AudioEngine::Voice* AudioEngine::Find(VoiceId id) const {
    return const_cast<AudioEngine*>(this)->Find(id);
}

// Takes the first free slot, else the non-looping voice with the lowest order, paused ones
// included, else -1. With slot 0 looping at order 7 and slots 1 and 2 at orders 9 and 8, slot 2 is
// chosen.
int AudioEngine::ChooseSlot() const {
    int oldest = -1;
    for (int i = 0; i < int(_voices.size()); ++i) {
        const Voice& v = _voices[size_t(i)];
        if (!v.inUse) return i;
        if (!v.loop && (oldest < 0 || v.order < _voices[size_t(oldest)].order)) oldest = i;
    }
    return oldest;
}

void AudioEngine::Release(int slot) {
    Voice& v = _voices[size_t(slot)];
    if (_device) {
        ALuint s = _device->sources[size_t(slot)];
        alSourceStop(s);
        // Detached before the clip is let go, because BufferFor deletes the buffers of expired
        // clips and OpenAL refuses that while a source holds them.
        alSourcei(s, AL_BUFFER, 0);
    }
    v.clip.reset();
    v.inUse = false;
    v.pausedByGame = v.pausedByAll = false;
    // Makes the id handed out for this use stale. Zero is skipped on wrap-around because it means
    // no voice.
    if (++v.generation == 0) v.generation = 1;
}

// The two flags are independent and either one keeps the source paused: Resume during a PauseAll
// clears only pausedByGame, so the sound waits for ResumeAll.
void AudioEngine::ApplyPaused(int slot) {
    if (!_device) return;
    const Voice& v = _voices[size_t(slot)];
    ALuint s = _device->sources[size_t(slot)];
    if (v.pausedByGame || v.pausedByAll)
        alSourcePause(s);
    else
        alSourcePlay(s); // resumes a paused source where it stopped
}

VoiceId AudioEngine::Play(const std::shared_ptr<const AudioClip>& clip, float gain, float pitch, bool loop) {
    ES_ASSERT(clip != nullptr,
              "AudioEngine::Play was given no clip (use AudioClip::Silent for a missing sound)");
    ES_ASSERT(ValidGain(gain), "AudioEngine::Play needs a gain of 0 or more");
    ES_ASSERT(ValidPitch(pitch), "AudioEngine::Play needs a pitch above 0");

    if (_record.size() >= MAX_RECORD) _record.erase(_record.begin(), _record.begin() + MAX_RECORD / 2);
    // Recorded before a slot is looked for, so requests that fail are kept too; started is turned
    // false below, both when only loops are left and when the device refuses.
    _record.push_back({clip, clip->Name(), gain, pitch, loop, _frame, _time, true});

    const int slot = ChooseSlot();
    if (slot < 0) {
        _record.back().started = false;
        Log::Warning("audio: '" + clip->Name() + "' not played: all " + std::to_string(_voices.size()) +
                     " voices are looping");
        return {};
    }
    if (_voices[size_t(slot)].inUse) Release(slot);

    Voice& v = _voices[size_t(slot)];
    if (_device) {
        const ALuint buffer = _device->BufferFor(clip);
        const ALuint s = _device->sources[size_t(slot)];
        if (buffer != 0) {
            // OpenAL holds the first error until it is read, so clearing it here lets one check
            // after alSourcePlay cover all the calls between.
            alGetError();
            alSourcei(s, AL_BUFFER, ALint(buffer));
            alSourcef(s, AL_GAIN, gain);
            alSourcef(s, AL_PITCH, pitch);
            alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            // The source may still carry a world position from the sound it played before; this
            // puts it back on the listener.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcePlay(s);
        }
        if (buffer == 0 || alGetError() != AL_NO_ERROR) {
            alSourcei(s, AL_BUFFER, 0);
            _record.back().started = false;
            Log::Warning("audio: the sound device refused to play '" + clip->Name() + "'");
            return {};
        }
    }
    v.clip = clip;
    v.inUse = true;
    v.loop = loop;
    v.gain = gain;
    v.pitch = pitch;
    v.order = _nextOrder++;
    // Pitch also sets speed: a 3 second clip at pitch 1.5 lasts 2 seconds.
    v.remaining = double(clip->Length()) / double(pitch);
    return {std::uint32_t(slot), v.generation};
}

void AudioEngine::Stop(VoiceId id) {
    if (Find(id)) Release(int(id.slot));
}

void AudioEngine::StopAll() {
    for (int i = 0; i < int(_voices.size()); ++i)
        if (_voices[size_t(i)].inUse) Release(i);
}

void AudioEngine::Pause(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->pausedByGame = true;
        ApplyPaused(int(id.slot));
    }
}

void AudioEngine::Resume(VoiceId id) {
    if (Voice* v = Find(id)) {
        v->pausedByGame = false;
        ApplyPaused(int(id.slot));
    }
}

void AudioEngine::PauseAll() {
    for (int i = 0; i < int(_voices.size()); ++i) {
        Voice& v = _voices[size_t(i)];
        if (v.inUse && !v.pausedByGame && !v.pausedByAll) {
            v.pausedByAll = true;
            ApplyPaused(i);
        }
    }
}

void AudioEngine::ResumeAll() {
    for (int i = 0; i < int(_voices.size()); ++i) {
        Voice& v = _voices[size_t(i)];
        if (v.inUse && v.pausedByAll) {
            v.pausedByAll = false;
            ApplyPaused(i);
        }
    }
}

bool AudioEngine::IsPlaying(VoiceId id) const {
    const Voice* v = Find(id);
    if (!v || v->pausedByGame || v->pausedByAll) return false;
    // With a device the source itself is asked, so a sound that ended since the last Update
    // already reads false; without one, the voice counts as playing until Update releases it.
    return !_device || !_device->IsStopped(int(id.slot));
}

bool AudioEngine::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && (v->pausedByGame || v->pausedByAll);
}

void AudioEngine::SetGain(VoiceId id, float gain) {
    ES_ASSERT(ValidGain(gain), "AudioEngine::SetGain needs a gain of 0 or more");
    if (Voice* v = Find(id)) {
        v->gain = gain;
        if (_device) alSourcef(_device->sources[id.slot], AL_GAIN, gain);
    }
}

void AudioEngine::SetPitch(VoiceId id, float pitch) {
    ES_ASSERT(ValidPitch(pitch), "AudioEngine::SetPitch needs a pitch above 0");
    if (Voice* v = Find(id)) {
        // What is left of the sound plays out at the new rate.
        v->remaining = v->remaining * double(v->pitch) / double(pitch);
        // Replaced only after the line above has used the old value: 2 seconds left at pitch 1
        // become 1 second at pitch 2.
        v->pitch = pitch;
        if (_device) alSourcef(_device->sources[id.slot], AL_PITCH, pitch);
    }
}

void AudioEngine::SetPosition(VoiceId id, Vec3 worldPosition) {
    if (!Find(id) || !_device) return;
    ALfloat p[3];
    ToAl(worldPosition, p);
    const ALuint s = _device->sources[id.slot];
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(s, AL_POSITION, p);
}

void AudioEngine::SetListener(Vec3 position, Vec3 forward, Vec3 up) {
    _listenerPosition = position;
    if (!_device) return;
    ALfloat p[3], o[6];
    ToAl(position, p);
    ToAl(Normalized(forward), o);
    ToAl(Normalized(up), o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
}

void AudioEngine::SetMasterGain(float gain) {
    ES_ASSERT(ValidGain(gain), "AudioEngine::SetMasterGain needs a gain of 0 or more");
    _masterGain = gain;
    if (_device) alListenerf(AL_GAIN, gain);
}

void AudioEngine::Update(float deltaSeconds) {
    // A negative, NaN or infinite frame time counts as zero, so the clock never runs back.
    const double dt = std::isfinite(deltaSeconds) && deltaSeconds > 0 ? double(deltaSeconds) : 0.0;
    for (int i = 0; i < int(_voices.size()); ++i) {
        Voice& v = _voices[size_t(i)];
        if (!v.inUse || v.pausedByGame || v.pausedByAll) continue;
        if (_device) {
            if (_device->IsStopped(i)) Release(i);
        } else if (!v.loop) {
            // At 0.02 per frame, 0.05 seconds left goes to 0.03, 0.01, then below zero, and the
            // third Update frees the voice. Loops never reach this and last until stopped.
            v.remaining -= dt;
            if (v.remaining <= 0) Release(i);
        }
    }
    ++_frame;
    _time += dt;
}

} // namespace es
