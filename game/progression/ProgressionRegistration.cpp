#include "game/progression/ProgressionRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/frame/AMenu.h"
#include "game/frame/Module.h"
#include "game/progression/SMUnlockRandom.h"
#include "game/progression/Skin.h"
#include "game/progression/SkinButton.h"
#include "game/progression/SkinMenu.h"
#include "game/progression/SkinModule.h"
#include "game/progression/SkinWearer.h"

namespace Orvel {

void RegisterProgressionTypes() {
    es::RegisterComponent<Skin, OvBehaviour>("Skin");
    es::RegisterComponent<SkinModule, Module>("SkinModule");
    es::RegisterComponent<SkinMenu, AMenu>("SkinMenu");
    es::RegisterComponent<SkinButton, OvBehaviour>("SkinButton");
    es::RegisterComponent<SMUnlockRandom, SkinMenu>("SMUnlockRandom");
    es::RegisterComponent<SkinWearer, OvBehaviour>("SkinWearer");
}

} // namespace Orvel
