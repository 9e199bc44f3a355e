/*
 * Four words of process-wide state feed each draw: NextUInt advances them, value and the Range
 * overloads scale its output, and the sphere, circle and rotation helpers build on those. The
 * rejection loops use a varying number of draws, so one extra call anywhere shifts every later
 * result of a seeded run.
 */
#include "engine/core/Random.h"

namespace es::Random {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same on every platform.
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void InitState(uint64_t seed) {
    for (auto& w : s) {
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        w = static_cast<uint32_t>(z ^ (z >> 31));
    }
    // An all-zero state would stay zero for good, as shifts, xors and rotations of zero give zero.
    if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
}

uint32_t NextUInt() {
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // The top 32 bits of draw * span lie in 0..span-1. Range(2, 5) has span 3, so a draw of
    // 0x80000000 gives 1 and returns 3.
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(NextUInt()) * span) >> 32));
}

float value() {
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Range(float a, float b) {
    return a + (b - a) * value();
}

Vec3 insideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
Vec3 onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float m = glm::length(p);
        if (m > 1e-4f) return p / m;
    }
}
Vec2 insideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
Quat rotation() {
    Vec3 a = onUnitSphere();
    return Q::AngleAxis(Range(0.f, 360.f), a);
}

} // namespace es::Random
