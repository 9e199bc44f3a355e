/*
 * Binds the content field names of the particle modules to their struct members. ParticleCodecs.h
 * supplies the readers for the range and enum members, so it has to be included here. Nothing is
 * range-checked at this point: ParticleSystem::Validate clamps the emission settings, while most
 * shape and collision limits are applied where the values are used.
 */
#include "engine/particles/ParticleModules.h"

#include "engine/particles/ParticleCodecs.h"

namespace es {

void ParticleBurst::Reflect(Reflector<ParticleBurst>& r) {
    r.Field("time", &ParticleBurst::time);
    // Accepts 30 as well as {"min": 20, "max": 40}.
    r.Field("count", &ParticleBurst::count);
    r.Field("cycles", &ParticleBurst::cycles);
    r.Field("interval", &ParticleBurst::interval);
}

void EmissionModule::Reflect(Reflector<EmissionModule>& r) {
    r.Field("enabled", &EmissionModule::enabled);
    r.Field("rateOverTime", &EmissionModule::rateOverTime);
    r.Field("bursts", &EmissionModule::bursts);
}

void ShapeModule::Reflect(Reflector<ShapeModule>& r) {
    r.Field("enabled", &ShapeModule::enabled);
    r.Field("shapeType", &ShapeModule::shapeType);
    r.Field("angle", &ShapeModule::angle);
    r.Field("radius", &ShapeModule::radius);
    r.Field("radiusThickness", &ShapeModule::radiusThickness);
    r.Field("scale", &ShapeModule::scale);
    r.Field("position", &ShapeModule::position);
    r.Field("rotation", &ShapeModule::rotation);
    r.Field("randomDirectionAmount", &ShapeModule::randomDirectionAmount);
}

void ColorOverLifetimeModule::Reflect(Reflector<ColorOverLifetimeModule>& r) {
    r.Field("enabled", &ColorOverLifetimeModule::enabled);
    r.Field("keys", &ColorOverLifetimeModule::keys);
}

void SizeOverLifetimeModule::Reflect(Reflector<SizeOverLifetimeModule>& r) {
    r.Field("enabled", &SizeOverLifetimeModule::enabled);
    r.Field("keys", &SizeOverLifetimeModule::keys);
    // These two only serve as the fallback for an empty key list. With the defaults 1 and 0, a
    // particle at a quarter of its life has 0.75 of its start size.
    r.Field("from", &SizeOverLifetimeModule::from);
    r.Field("to", &SizeOverLifetimeModule::to);
}

void VelocityOverLifetimeModule::Reflect(Reflector<VelocityOverLifetimeModule>& r) {
    r.Field("enabled", &VelocityOverLifetimeModule::enabled);
    r.Field("velocity", &VelocityOverLifetimeModule::velocity);
    // May differ from the system's simulationSpace; UpdateParticles then rotates the velocity into
    // the simulation frame.
    r.Field("space", &VelocityOverLifetimeModule::space);
}

void CollisionModule::Reflect(Reflector<CollisionModule>& r) {
    r.Field("enabled", &CollisionModule::enabled);
    r.Field("collidesWith", &CollisionModule::collidesWith);
    r.Field("bounce", &CollisionModule::bounce);
    r.Field("dampen", &CollisionModule::dampen);
    r.Field("lifetimeLoss", &CollisionModule::lifetimeLoss);
    r.Field("radiusScale", &CollisionModule::radiusScale);
    r.Field("minKillSpeed", &CollisionModule::minKillSpeed);
    r.Field("collidesWithTriggers", &CollisionModule::collidesWithTriggers);
    r.Field("sendCollisionMessages", &CollisionModule::sendCollisionMessages);
}

} // namespace es
