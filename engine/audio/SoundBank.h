// Sound effects by name: "Jump" is the clip in <folder>/Jump.wav (the game's folder is
// Src/Resources/Sounds/Effects). Clips are loaded on first use and kept. A name with no usable file
// gives a silent clip of that name, logged once, so the game and the audio record go on as if
// it played.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace es {

class SoundBank {
public:
    explicit SoundBank(std::string folder);

    // Never null. Names are plain file stems: a name holding a path separator or ".." is refused
    // (it would reach outside the folder) and gets the silent clip.
    std::shared_ptr<const AudioClip> Get(const std::string& name);
    // True when `name` was found as a real file (not the silent stand-in).
    bool Has(const std::string& name);
    const std::string& Folder() const { return _folder; }

private:
    struct Entry {
        std::shared_ptr<const AudioClip> clip;
        bool found = false;
    };
    Entry& Load(const std::string& name);

    std::string _folder;
    std::unordered_map<std::string, Entry> _clips;
};

} // namespace es
