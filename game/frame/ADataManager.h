// Typed access to the saved store with every key formed as prefix + key + version, so the game's
// keys and the services' keys never meet and a new save format can move to a new version.
#pragma once

#include "game/frame/OvBehaviour.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Orvel {

class ADataManager : public OvBehaviour {
public:
    // Room kept for a stored key: longer keys only grow the buffer once.
    static constexpr size_t KEY_ROOM = 64;
    ADataManager(std::string p, int v) : _version(v), _prefix(std::move(p)) { _key.reserve(KEY_ROOM); }

    std::string GetKey(const std::string& key) const { return KeyOf(_prefix, key, _version); }
    static std::string KeyOf(const std::string& prefix, const std::string& key, int version) {
        return prefix + key + std::to_string(version);
    }
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    // Empties the whole store (every owner's keys) when `forceDeletion` is true; else does nothing.
    void DeleteAll(bool forceDeletion);
    void ForceSave();

    // A key that is absent, or holds a value of another type, reads as the default.
    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float defaultValue) const;
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& value) const;
    void SetString(const std::string& key, const std::string& value);
    // Stored as 1 or 0; only 1 reads as true.
    bool GetBool(const std::string& key, bool defaultValue) const;
    void SetBool(const std::string& key, bool value);

private:
    // The stored key of `key`, formed in a kept buffer: the store is read every frame.
    std::string_view KeyView(std::string_view key) const;

    int _version = 1;
    std::string _prefix;
    mutable std::string _key;
};

} // namespace Orvel
