// Base of the optional feature modules (skins, bonuses): a loader with raw access to the saved
// store under exactly the given names (no prefix, no version, unlike ADataManager).
#pragma once

#include "game/frame/AResourcesManager.h"

#include <string>
#include <vector>

namespace Orvel {

class Module : public AResourcesManager {
public:
    // path + "0", path + "1" ... up to the first gap.
    template <class T> std::vector<Loaded<T>> Load(const std::string& path) {
        return LoadIterator<T>(path, 0);
    }

protected:
    int GetInt(const std::string& name, int def) const;
    void SetInt(const std::string& name, int value);
    float GetFloat(const std::string& name, float def) const;
    void SetFloat(const std::string& name, float value);
    std::string GetString(const std::string& name, const std::string& def) const;
    void SetString(const std::string& name, const std::string& value);
};

} // namespace Orvel
