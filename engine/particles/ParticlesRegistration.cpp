/*
 * Registers the particle setting structs and the two particle components by name, so that the type
 * system knows them; it has to run before content that uses these types is read.
 */
#include "engine/particles/ParticlesRegistration.h"

#include "engine/core/TypeInfo.h"
#include "engine/particles/MinMaxCurve.h"
#include "engine/particles/ParticleModules.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"

namespace es {

void RegisterParticlesTypes() {
    RegisterStruct<CurveKey>("CurveKey");
    RegisterStruct<GradientKey>("GradientKey");
    RegisterStruct<ParticleBurst>("ParticleBurst");
    RegisterStruct<EmissionModule>("EmissionModule");
    RegisterStruct<ShapeModule>("ShapeModule");
    RegisterStruct<ColorOverLifetimeModule>("ColorOverLifetimeModule");
    RegisterStruct<SizeOverLifetimeModule>("SizeOverLifetimeModule");
    RegisterStruct<VelocityOverLifetimeModule>("VelocityOverLifetimeModule");
    RegisterStruct<CollisionModule>("CollisionModule");
    // The string is the "type" value written in content, so renaming it breaks existing files.
    RegisterComponent<ParticleSystem, Behaviour>("ParticleSystem");
    RegisterComponent<ParticleSystemRenderer, Behaviour>("ParticleSystemRenderer");
}

} // namespace es
