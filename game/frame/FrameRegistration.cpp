/*
 * Registers the frame's component types with the engine, each under its class name without the
 * namespace and together with its direct base. A class whose base changes needs the same change
 * here, since the pair is written out by hand.
 */
#include "game/frame/FrameRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/frame/ADataManager.h"
#include "game/frame/AMap.h"
#include "game/frame/AMenuHome.h"
#include "game/frame/AResourcesManager.h"
#include "game/frame/DataManager.h"
#include "game/frame/FacticeGame.h"
#include "game/frame/FxManager.h"
#include "game/frame/Game.h"
#include "game/frame/Module.h"
#include "game/frame/OvBehaviour.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/Shortcut.h"
#include "game/frame/SingletonHandler.h"

namespace Orvel {

void RegisterFrameTypes() {
    es::RegisterComponent<ADataManager, OvBehaviour>("ADataManager");
    es::RegisterComponent<AMap, OvBehaviour>("AMap");
    es::RegisterComponent<AMenu, OvBehaviour>("AMenu");
    // This class has a pure virtual method, so no object can be created from it directly, only
    // from a class that implements it.
    es::RegisterComponent<AMenuHome, AMenu>("AMenuHome");
    es::RegisterComponent<AResourcesManager, OvBehaviour>("AResourcesManager");
    es::RegisterComponent<DataManager, ADataManager>("DataManager");
    es::RegisterComponent<FacticeGame, OvBehaviour>("FacticeGame");
    es::RegisterComponent<FxManager, OvBehaviour>("FxManager");
    es::RegisterComponent<Game, OvBehaviour>("Game");
    es::RegisterComponent<Module, AResourcesManager>("Module");
    // Comes after types that derive from it: the list follows the alphabet, not the inheritance.
    es::RegisterComponent<OvBehaviour, es::Behaviour>("OvBehaviour");
    es::RegisterComponent<ResourcesManager, AResourcesManager>("ResourcesManager");
    es::RegisterComponent<Shortcut, OvBehaviour>("Shortcut");
    es::RegisterComponent<SingletonHandler, OvBehaviour>("SingletonHandler");
}

} // namespace Orvel
