/*
 * Gathers the registration of the game's folders into one call, then ties classes of the upper
 * folders to the bases by which the frame refers to them. The binding sits here because this code
 * may include both the frame and the folders above it.
 */
#include "game/GameRegistration.h"

#include "game/characters/CharactersRegistration.h"
#include "game/characters/PlayerCharacter.h"
#include "game/finale/FinaleRegistration.h"
#include "game/frame/FrameRegistration.h"
#include "game/frame/TypedRef.h"
#include "game/levels/LevelsRegistration.h"
#include "game/levels/Map.h"
#include "game/menus/MenuGame.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuUpgrade.h"
#include "game/menus/MenuWin.h"
#include "game/menus/MenusRegistration.h"
#include "game/powers/PowersRegistration.h"
#include "game/progression/ProgressionRegistration.h"
#include "game/quality/QualityRegistration.h"
#include "game/services/ServicesRegistration.h"

namespace Orvel {

namespace {

// The classes of the upper folders that the frame holds by their frame bases (Game's screens and
// level, the level catalogue's templates).
void BindFrameReferences() {
    // The concrete class comes first, then the base the frame holds it by. MenuHome has a base of
    // its own, while the other four menus share AMenu.
    TypedRef<MenuHome, AMenuHome>::Bind();
    TypedRef<MenuGame, AMenu>::Bind();
    TypedRef<MenuLose, AMenu>::Bind();
    TypedRef<MenuWin, AMenu>::Bind();
    TypedRef<MenuUpgrade, AMenu>::Bind();
    TypedRef<Map, AMap>::Bind();
    TypedRef<PlayerCharacter, OvBehaviour>::Bind();
}

} // namespace

void RegisterGameTypes() {
    RegisterFrameTypes();
    RegisterServicesTypes();
    RegisterLevelsTypes();
    RegisterCharactersTypes();
    RegisterPowersTypes();
    RegisterMenusTypes();
    RegisterFinaleTypes();
    RegisterProgressionTypes();
    RegisterQualityTypes();
    // Comes after the nine folder registrations, so the bindings are made once those have run.
    BindFrameReferences();
}

} // namespace Orvel
