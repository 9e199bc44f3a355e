// The player's saved progress: level number, skill level per element and a few profile values,
// read from the store on every call. Stored keys are the
// names below followed by "1" (prefix "", version 1): "LEVEL1", "Fire1", "PSEUDO1", "NUMCHARACTER1",
// "NUMCHARACTER<n>1".
#pragma once

#include "game/frame/ADataManager.h"

#include <string>

namespace Orvel {

class DataManager : public ADataManager {
public:
    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr int DEFAULT_LEVEL = 1;
    static constexpr int DEFAULT_VALUE = 0;
    static constexpr const char* PREFIX = "";
    static constexpr int VERSION = 1;

    DataManager() : ADataManager(PREFIX, VERSION) {}
    // Writes the saved level straight to the store, before any scene is loaded (a tester's level
    // select); `level` >= 1.
    static void SaveLevel(int level);

    // Counted from 1 with no upper bound; a damaged save may hold anything and is returned as it is.
    int GetLevel() const;
    int NextLevel();
    // Never below 1.
    int PrevLevel();
    std::string GetPseudo() const;
    void SetPseudo(const std::string& pseudo);
    int GetNumCharacter() const;
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    // Character 0 is unlocked by asking.
    bool IsUnlockNumCharacter(int num);
    // `skill` is the element's name ("Fire", "Water", "Rock", "Thunder"); 0 when never upgraded.
    int GetSkillLevel(const std::string& skill) const;
    void SetSkillLevel(const std::string& skill, int value);
    void UpgradeSkillLevel(const std::string& skill);

    static void Reflect(es::Reflector<DataManager>& r);
};

} // namespace Orvel
