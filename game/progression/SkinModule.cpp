/*
 * Loads the skins and keeps the worn key and the unlock flags in saved data, read afresh at each
 * query instead of cached.
 */
#include "game/progression/SkinModule.h"

#include "engine/core/Random.h"
#include "game/frame/SingletonHandler.h"

namespace Orvel {

void SkinModule::Awake() {
    Module::Awake();
    _onSelect.RemoveAllListeners();
    _skins = Load<Skin>(PATH);
    const std::string first = std::string(PATH) + "0";
    // Cuts "Skins/Skin0" down to "Skin0", the default key while nothing is saved.
    _firstName = first.substr(first.rfind('/') + 1);
    SingletonHandler::Add(this);
}

std::string SkinModule::GetCurrentSkinKey() const {
    return GetString(SKIN, _firstName);
}

Skin* SkinModule::GetSkin() const {
    if (_skins.empty()) return nullptr;
    const std::string current = GetCurrentSkinKey();
    for (const auto& skin : _skins)
        if (skin->key == current) return skin.Get();
    return _skins.front().Get();
}

void SkinModule::SetSkin(const std::string& key) {
    // Saved before the event is raised, because GetSkin looks the skin up by the saved key.
    SetString(SKIN, key);
    UnlockSkin(key);
    _onSelect.Invoke(GetSkin());
}

void SkinModule::UnlockSkin(const std::string& key) {
    SetInt(SKIN + key, 1);
}

bool SkinModule::IsSkinUnlocked(const std::string& key) {
    // This query also writes, so the first skin counts as unlocked even on a fresh save.
    if (!_skins.empty()) UnlockSkin(_skins.front()->key);
    return GetInt(SKIN + key, 0) == 1;
}

Skin* SkinModule::GetFirstLockedSkin() {
    for (const auto& skin : _skins)
        if (!IsSkinUnlocked(skin->key)) return skin.Get();
    return nullptr;
}

Skin* SkinModule::GetRandomLockedSkin() {
    std::vector<Skin*> locked;
    for (const auto& skin : _skins)
        if (!IsSkinUnlocked(skin->key)) locked.push_back(skin.Get());
    // Leaves before the draw, which needs at least one candidate.
    if (locked.empty()) return nullptr;
    return locked[size_t(es::Random::Range(0, int(locked.size())))];
}

} // namespace Orvel
