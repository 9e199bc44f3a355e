// Outline: a highlight around the object's meshes (the MeshRenderers on this object), switched on
// and off with `enabled`.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace es {

class Outline : public Behaviour {
public:
    Color outlineColor{1, 0.85f, 0.2f, 1};
    float outlineWidth = 0.04f; // world units

    static void Reflect(Reflector<Outline>& r);
};

} // namespace es
