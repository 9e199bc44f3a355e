// The one seedable random generator of the game. The same seed and the same inputs give the same run.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace es::Random {

void InitState(uint64_t seed);
// Draws from a to b - 1 (b exclusive); returns a when b <= a.
int Range(int a, int b);
// Draws from [a, b].
float Range(float a, float b);
// Draws from [0, 1].
float value();
Vec3 insideUnitSphere();
Vec3 onUnitSphere();
Vec2 insideUnitCircle();
Quat rotation();
uint32_t NextUInt();

} // namespace es::Random
