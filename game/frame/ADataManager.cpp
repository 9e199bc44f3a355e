/*
 * Forwards typed reads and writes to the preference store under composed keys. Reads build the key
 * in a reused buffer through KeyView, while writes and deletions build a fresh string with GetKey;
 * both must spell a key identically or saved values would no longer be found.
 */
#include "game/frame/ADataManager.h"

#include "engine/platform/PrefsStore.h"

#include <charconv>

namespace Orvel {

bool ADataManager::HasKey(const std::string& key) const {
    return es::Prefs::Get().HasKey(KeyView(key));
}
void ADataManager::DeleteKey(const std::string& key) {
    es::Prefs::Get().DeleteKey(GetKey(key));
}
void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) es::Prefs::Get().DeleteAll();
}
void ADataManager::ForceSave() {
    es::Prefs::Get().Save();
}

// The view points into `_key` and holds only until the next call, which overwrites the buffer.
// Prefix "ab", key "Coins" and version 3 give "abCoins3".
std::string_view ADataManager::KeyView(std::string_view key) const {
    // Sixteen characters are enough for a 32-bit int with its sign, eleven at most.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, _version).ptr;
    _key.assign(_prefix);
    _key.append(key);
    _key.append(digits, end);
    return _key;
}

int ADataManager::GetInt(const std::string& key, int defaultValue) const {
    return es::Prefs::Get().GetInt(KeyView(key), defaultValue);
}
void ADataManager::SetInt(const std::string& key, int value) {
    es::Prefs::Get().SetInt(GetKey(key), value);
}
float ADataManager::GetFloat(const std::string& key, float defaultValue) const {
    return es::Prefs::Get().GetFloat(KeyView(key), defaultValue);
}
void ADataManager::SetFloat(const std::string& key, float value) {
    es::Prefs::Get().SetFloat(GetKey(key), value);
}
std::string ADataManager::GetString(const std::string& key, const std::string& value) const {
    return es::Prefs::Get().GetString(KeyView(key), value);
}
void ADataManager::SetString(const std::string& key, const std::string& value) {
    es::Prefs::Get().SetString(GetKey(key), value);
}
// A stored 2 reads as false even when the default is true.
bool ADataManager::GetBool(const std::string& key, bool defaultValue) const {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}
void ADataManager::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

} // namespace Orvel
