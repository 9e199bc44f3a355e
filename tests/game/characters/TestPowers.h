// A power source and a projectile for the figures' tests: the source counts its uses and reloads.
#pragma once

#include "game/powers/APowerSource.h"
#include "game/powers/AProjectile.h"

namespace chars_test {

class CountingSource : public Orvel::APowerSource {
public:
    int uses = 0;
    void OnUse(Orvel::Character* by) override {
        APowerSource::OnUse(by);
        ++uses;
    }
};

class TestProjectile : public Orvel::AProjectile {};

// Registers the two types above (the figures' fixture does, before each test).
void RegisterTestPowers();

} // namespace chars_test
