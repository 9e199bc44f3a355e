/*
 * Collects the end walls below the manager on the first enable and has each one with a fitting ID
 * colour itself from the gradient.
 */
#include "game/finale/WallEndManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/finale/Wall_End.h"

namespace Orvel {

void WallEndManager::Reflect(es::Reflector<WallEndManager>& r) {
    r.Field("_gradient", &WallEndManager::_gradient);
}

void WallEndManager::OnEnable() {
    if (_enabledOnce) return;
    _enabledOnce = true;
    InitWall();
}

void WallEndManager::InitWall() {
    std::vector<Wall_End*> found;
    GetComponentsInChildren(found, false);
    _walls.assign(found.begin(), found.end());
    const int n = static_cast<int>(found.size());
    // With four walls, ID 1 samples the gradient at 0.25 and ID 4 at 1. Walls sharing an ID all
    // get the same colour.
    for (int i = 1; i <= n; ++i)
        for (Wall_End* wall : found)
            if (wall->ID == i) {
                wall->gameObject()->SetActive(true);
                wall->SetWall(es::EvaluateGradient(_gradient, static_cast<float>(i) / static_cast<float>(n)));
            }
}

} // namespace Orvel
