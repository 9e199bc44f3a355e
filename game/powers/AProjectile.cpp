/*
 * Supplies the defaults a projectile starts from: a launch that does nothing and an ending that
 * destroys the scene object, both open to overriding.
 */
#include "game/powers/AProjectile.h"

#include "engine/content/Reflect.h"
#include "engine/core/World.h"

namespace Orvel {

AProjectile::~AProjectile() = default;

void AProjectile::OnShoot(es::Transform*) {}

void AProjectile::DestroyBehaviour() {
    es::Destroy(gameObject());
}

void AProjectile::Reflect(es::Reflector<AProjectile>& r) {
    r.Field("powerType", &AProjectile::powerType);
    r.Field("fireRate", &AProjectile::fireRate);
}

} // namespace Orvel
