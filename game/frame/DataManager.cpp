/*
 * Gives the saved progress typed getters and setters over the base class's keyed store. The level
 * is clamped to at least 1 when read, so the steps up and down start from a valid number. Skills
 * and characters are stored as given.
 */
#include "game/frame/DataManager.h"

#include "engine/content/Reflect.h"
#include "engine/platform/PrefsStore.h"

#include <algorithm>
#include <limits>

namespace Orvel {

void DataManager::Reflect(es::Reflector<DataManager>&) {}

void DataManager::SaveLevel(int level) {
    // A static call has no instance to supply the prefix and version, so the key is built from the
    // same constants the constructor passes on.
    es::Prefs::Get().SetInt(KeyOf(PREFIX, LEVEL, VERSION), std::max(level, 1));
}

int DataManager::GetLevel() const {
    // A damaged or edited save may hold anything: levels start at 1.
    return std::max(GetInt(LEVEL, DEFAULT_LEVEL), 1);
}

int DataManager::NextLevel() {
    int level = GetLevel();
    // Incrementing the largest int would overflow, which is undefined for signed numbers.
    if (level < std::numeric_limits<int>::max()) ++level; // the last level is played again and again
    SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    // At level 1 this is max(0, 1), so the level stays 1.
    int level = std::max(GetLevel() - 1, 1);
    SetInt(LEVEL, level);
    return level;
}

std::string DataManager::GetPseudo() const {
    return GetString(PSEUDO, "Player");
}
void DataManager::SetPseudo(const std::string& pseudo) {
    SetString(PSEUDO, pseudo);
}
int DataManager::GetNumCharacter() const {
    return GetInt(NUMCHARACTER, -1);
}
void DataManager::SetNumCharacter(int num) {
    SetInt(NUMCHARACTER, num);
}
void DataManager::UnlockNumCharacter(int num) {
    SetInt(NUMCHARACTER + std::to_string(num), 1);
}

bool DataManager::IsUnlockNumCharacter(int num) {
    // This writes to the store on every query, whatever number is asked for, so the method cannot
    // be const.
    UnlockNumCharacter(0);
    return GetInt(NUMCHARACTER + std::to_string(num), DEFAULT_VALUE) == 1;
}

int DataManager::GetSkillLevel(const std::string& skill) const {
    return GetInt(skill, DEFAULT_VALUE);
}
void DataManager::SetSkillLevel(const std::string& skill, int value) {
    SetInt(skill, value);
}
void DataManager::UpgradeSkillLevel(const std::string& skill) {
    SetSkillLevel(skill, GetSkillLevel(skill) + 1);
}

} // namespace Orvel
