// The skin catalogue and the saved choice. On creation it loads "Skins/Skin0", "Skins/Skin1" ...
// (catalogue order; the first is the default skin) and registers with the SingletonHandler. Saved
// keys, raw (no prefix, no version): "SKIN" holds the key of the skin worn (absent: the first
// skin's resource name), "SKIN" + key holds 1 once that skin is unlocked. The first skin is always
// unlocked.
#pragma once

#include "game/frame/Module.h"
#include "game/progression/Skin.h"

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace Orvel {

class SkinModule : public Module {
public:
    static constexpr const char* SKIN = "SKIN";
    static constexpr const char* PATH = "Skins/Skin"; // + 0, 1, 2 ...

    using SkinEvent = es::Event<Skin*>;

    const std::vector<es::Ref<Skin>>& skins() const { return _skins; }
    // Raised with the skin worn whenever one is chosen.
    SkinEvent& onSelect() { return _onSelect; }

    void Awake() override;

    std::string GetCurrentSkinKey() const;
    // The skin whose key is the current key; the first skin when none matches (nullptr with an
    // empty catalogue).
    Skin* GetSkin() const;
    // Wears `key`: saves it as the current skin, unlocks it, raises onSelect.
    void SetSkin(const std::string& key);
    void UnlockSkin(const std::string& key);
    // Unlocks the first skin, then answers for `key`.
    bool IsSkinUnlocked(const std::string& key);
    Skin* GetFirstLockedSkin();
    // Drawn uniformly among the locked skins; nullptr when every skin is unlocked.
    Skin* GetRandomLockedSkin();

private:
    std::vector<es::Ref<Skin>> _skins;
    std::string _firstName; // resource name of the first skin ("Skin0")
    SkinEvent _onSelect;
};

} // namespace Orvel
