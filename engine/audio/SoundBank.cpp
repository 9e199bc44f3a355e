/*
 * Maps sound names to clips: Get and Has both go through Load, which reads the file on the first
 * request and answers from the map afterwards, so even Has can touch the disk and add an entry.
 */
#include "engine/audio/SoundBank.h"

#include "engine/core/Log.h"

namespace es {
namespace {
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}
} // namespace

SoundBank::SoundBank(std::string folder) : _folder(std::move(folder)) {}

SoundBank::Entry& SoundBank::Load(const std::string& name) {
    auto it = _clips.find(name);
    if (it != _clips.end()) return it->second;
    Entry e;
    if (!IsPlainName(name)) {
        Log::Warning("audio: sound name '" + name + "' is not a plain name in " + _folder +
                     "; playing silence");
    } else if (auto clip = AudioClip::LoadFile(_folder + "/" + name + ".wav")) {
        e = {std::move(clip), true};
    } else {
        Log::Warning("audio: sound '" + name + "' has no usable file in " + _folder + "; playing silence");
    }
    // Failures are cached too, with found left false, so a missing file is tried and logged once
    // and is not looked for again.
    if (!e.clip) e.clip = AudioClip::Silent(name);
    return _clips.emplace(name, std::move(e)).first->second;
}

std::shared_ptr<const AudioClip> SoundBank::Get(const std::string& name) {
    return Load(name).clip;
}

bool SoundBank::Has(const std::string& name) {
    return Load(name).found;
}

} // namespace es
