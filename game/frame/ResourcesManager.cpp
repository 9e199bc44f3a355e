/*
 * Chooses a level template and loads it on first use. GetMap turns the saved level into an index
 * and _GetMap turns the index into a cached template. The choice stays in _mapLast, so a new level
 * is picked only after mapLast has been given an empty reference.
 */
#include "game/frame/ResourcesManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/AMap.h"
#include "game/frame/DataManager.h"
#include "game/frame/TypedRefCodec.h"

#include <algorithm>

namespace Orvel {

void ResourcesManager::Reflect(es::Reflector<ResourcesManager>& r) {
    r.Field("pfPlayerCharacter", &ResourcesManager::pfPlayerCharacter);
    r.Field("forceMap", &ResourcesManager::forceMap);
    r.Field("ignoreFirstMapRandom", &ResourcesManager::ignoreFirstMapRandom);
    r.Field("numberMaps", &ResourcesManager::numberMaps);
    r.Field("numberNewMaps", &ResourcesManager::numberNewMaps);
}

void ResourcesManager::Awake() {
    AResourcesManager::Awake();
    // One empty slot per template. _GetMap wraps by this size, so numberNewMaps must be set before
    // this step; a negative setting gives an empty catalogue.
    _maps.assign(static_cast<size_t>(std::max(numberNewMaps, 0)), TypedRef<Map, AMap>());
}

TypedRef<Map, AMap> ResourcesManager::GetMap() {
    if (_mapLast) return _mapLast;
    int n = DATAMANAGER->GetLevel() - 1;
    // With 10 templates, level 3 gives n = 2 and loads "NewMaps/Map2", while level 11 gives n = 10
    // and draws at random.
    if (n >= numberNewMaps) n = es::Random::Range(ignoreFirstMapRandom, numberNewMaps);
    _mapLast = _GetMap(n);
    return _mapLast;
}

TypedRef<Map, AMap> ResourcesManager::_GetMap(int num) {
    if (_maps.empty()) {
        es::Log::Error(gameObject()->Path() + ": ResourcesManager has no level templates (numberNewMaps is " +
                       std::to_string(numberNewMaps) + ")");
        return nullptr;
    }
    // Levels beyond the catalogue wrap into it (the saved level is at least 1, so num >= 0).
    int count = static_cast<int>(_maps.size());
    int i = std::max(num, 0) % count;
    if (!_maps[i])
        _maps[i] = TypedRef<Map, AMap>::On(
            Load<es::GameObject>(std::string(PATH_NEWMAP) + "Map" + std::to_string(i)).Get());
    return _maps[i];
}

} // namespace Orvel
