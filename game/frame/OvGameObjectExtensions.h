// Small helpers on scene objects: recursive layer setting and child lookup by name.
#pragma once

#include <string>

namespace es {
class GameObject;
}

namespace Orvel {

class OvGameObjectExtensions {
public:
    // Sets the physics layer of `go` and of all its descendants.
    static void SetLayerRec(es::GameObject* go, int layer);
    // The first direct child named `n`, or nullptr; with `assert` a miss logs
    // "<name> do not have object <n>".
    static es::GameObject* GetChild(es::GameObject* go, const std::string& n, bool assert = false);
    // The first descendant named `n`, depth first (a child before its own descendants), or nullptr;
    // `assert` as for GetChild.
    static es::GameObject* GetChildRec(es::GameObject* go, const std::string& n, bool assert = false);
};

} // namespace Orvel
