// CanvasGroup: fades and switches off a whole subtree of widgets at once. Groups nest: alphas
// multiply, and any group that is not interactable or does not block raycasts turns that off below it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace es::ui {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1;            // 0..1, multiplies every graphic's alpha below
    bool interactable = true;   // false: buttons below act as disabled
    bool blocksRaycasts = true; // false: touches pass through the graphics below

    static void Reflect(Reflector<CanvasGroup>& r);
};

} // namespace es::ui
