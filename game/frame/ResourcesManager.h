// The level catalogue: maps the saved level number to a level template ("NewMaps/Map" + index),
// loads templates lazily and keeps them, draws a random template once the numbered ones are used
// up, and remembers the template handed out last so that a lost level is rebuilt identically.
#pragma once

#include "game/frame/AResourcesManager.h"
#include "game/frame/TypedRef.h"

#include <vector>

namespace Orvel {

class AMap;
class Map;
class PlayerCharacter;

class ResourcesManager : public AResourcesManager {
public:
    static constexpr const char* PATH_MAP = "Maps/";
    static constexpr const char* PATH_NEWMAP = "NewMaps/";

    // Scene settings.
    TypedRef<PlayerCharacter, OvBehaviour>
        pfPlayerCharacter;        // template the player instantiates on every reset
    TypedRef<Map, AMap> forceMap; // not read at run time
    int ignoreFirstMapRandom = 0; // lowest template index the random choice may return
    int numberMaps = 0;           // templates under PATH_MAP; not read at run time
    int numberNewMaps = 0;        // templates under PATH_NEWMAP, numbered 0.. without gaps

    TypedRef<Map, AMap> mapLast() const { return _mapLast; }
    void mapLast(TypedRef<Map, AMap> map) { _mapLast = map; }

    void Awake() override;

    // The template of the current level: the last one handed out while it is set; otherwise
    // template (level - 1) for the numbered levels, then a random one from ignoreFirstMapRandom on.
    TypedRef<Map, AMap> GetMap();

    static void Reflect(es::Reflector<ResourcesManager>& r);

private:
    TypedRef<Map, AMap> _GetMap(int num);

    TypedRef<Map, AMap> _mapLast;
    std::vector<TypedRef<Map, AMap>> _maps;
};

} // namespace Orvel
