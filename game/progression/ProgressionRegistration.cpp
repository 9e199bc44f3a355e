/*
 * Registers the skin and bonus components under text names, each with its direct base class. The
 * calls run one after another in a single function, with bases from this group placed ahead of the
 * types derived from them.
 */
#include "game/progression/ProgressionRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/frame/AMenu.h"
#include "game/frame/Module.h"
#include "game/progression/AllElementBonus.h"
#include "game/progression/BMReward.h"
#include "game/progression/Bonus.h"
#include "game/progression/BonusButton.h"
#include "game/progression/BonusMenu.h"
#include "game/progression/BonusMetalElement.h"
#include "game/progression/BonusModule.h"
#include "game/progression/BonusPet.h"
#include "game/progression/BonusTornado.h"
#include "game/progression/BonusUpgradePower.h"
#include "game/progression/CloneBonus.h"
#include "game/progression/ExcludeBonus.h"
#include "game/progression/SMUnlockRandom.h"
#include "game/progression/Skin.h"
#include "game/progression/SkinButton.h"
#include "game/progression/SkinMenu.h"
#include "game/progression/SkinModule.h"
#include "game/progression/SkinWearer.h"

namespace Orvel {

// A new progression component needs its own line here, with its header included above, because the
// template argument must be a complete type.
void RegisterProgressionTypes() {
    es::RegisterComponent<Skin, OvBehaviour>("Skin");
    es::RegisterComponent<SkinModule, Module>("SkinModule");
    es::RegisterComponent<SkinMenu, AMenu>("SkinMenu");
    es::RegisterComponent<SkinButton, OvBehaviour>("SkinButton");
    // The base given is SkinMenu, the immediate parent, not AMenu further up; it has to agree with
    // the class declaration.
    es::RegisterComponent<SMUnlockRandom, SkinMenu>("SMUnlockRandom");
    es::RegisterComponent<SkinWearer, OvBehaviour>("SkinWearer");
    // Bonus itself comes before its kinds, which all name it as their base.
    es::RegisterComponent<Bonus, OvBehaviour>("Bonus");
    es::RegisterComponent<AllElementBonus, Bonus>("AllElementBonus");
    es::RegisterComponent<BonusMetalElement, Bonus>("BonusMetalElement");
    es::RegisterComponent<BonusPet, Bonus>("BonusPet");
    es::RegisterComponent<BonusTornado, Bonus>("BonusTornado");
    es::RegisterComponent<BonusUpgradePower, Bonus>("BonusUpgradePower");
    es::RegisterComponent<CloneBonus, Bonus>("CloneBonus");
    es::RegisterComponent<BonusModule, Module>("BonusModule");
    es::RegisterComponent<ExcludeBonus, OvBehaviour>("ExcludeBonus");
    es::RegisterComponent<BonusButton, OvBehaviour>("BonusButton");
    es::RegisterComponent<BonusMenu, AMenu>("BonusMenu");
    // BMReward extends BonusMenu, so it follows that line.
    es::RegisterComponent<BMReward, BonusMenu>("BMReward");
}

} // namespace Orvel
