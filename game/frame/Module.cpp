/*
 * Forwards each typed read and write to the store that es::Prefs::Get() returns. The name goes
 * through unchanged, so modules that use the same name reach the same entry. Reads pass the
 * caller's default along, and nothing is cached here.
 */
#include "game/frame/Module.h"

#include "engine/platform/PrefsStore.h"

namespace Orvel {

int Module::GetInt(const std::string& name, int def) const {
    return es::Prefs::Get().GetInt(name, def);
}
void Module::SetInt(const std::string& name, int value) {
    es::Prefs::Get().SetInt(name, value);
}
float Module::GetFloat(const std::string& name, float def) const {
    return es::Prefs::Get().GetFloat(name, def);
}
void Module::SetFloat(const std::string& name, float value) {
    es::Prefs::Get().SetFloat(name, value);
}
std::string Module::GetString(const std::string& name, const std::string& def) const {
    return es::Prefs::Get().GetString(name, def);
}
void Module::SetString(const std::string& name, const std::string& value) {
    es::Prefs::Get().SetString(name, value);
}

} // namespace Orvel
