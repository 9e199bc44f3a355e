/*
 * Pairs each surface value of PhysicMaterial with its field name, so a Reflector can reach it.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/Reflect.h"

namespace es {

void PhysicMaterial::Reflect(Reflector<PhysicMaterial>& r) {
    r.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    r.Field("staticFriction", &PhysicMaterial::staticFriction);
    r.Field("bounciness", &PhysicMaterial::bounciness);
}

} // namespace es
