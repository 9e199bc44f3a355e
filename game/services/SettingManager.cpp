#include "game/services/SettingManager.h"

#include "engine/content/Reflect.h"
#include "game/services/OvDataManager.h"
#include "game/services/OvManager.h"
#include "game/services/SoundManager.h"

namespace Orvel::Ambit {

void SettingManager::Reflect(es::Reflector<SettingManager>&) {}
ES_REGISTER_COMPONENT(SettingManager, OvBehaviour)

bool SettingManager::GetSound() const { return OvManager::instance->dataManager->GetSound(); }

void SettingManager::SetSound(bool on) {
    OvManager& root = *OvManager::instance;
    root.dataManager->SetSound(on);
    if (!on && root.soundManager) root.soundManager->StopAllLoops();
}

bool SettingManager::GetVibration() const { return OvManager::instance->dataManager->GetVibration(); }
void SettingManager::SetVibration(bool on) { OvManager::instance->dataManager->SetVibration(on); }

} // namespace Orvel::Ambit
