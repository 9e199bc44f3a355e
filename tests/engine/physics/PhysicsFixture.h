// Small scenes for the physics tests: a test world stepped one physics step per frame.
#pragma once

#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace es::test {

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.02f; // one frame = one physics step

    TestWorld tw;
    PhysicsWorld& physics() { return tw.world.Service<PhysicsWorld>(); }
    void Steps(int n) { tw.Step(n, DT); }

    // The box is centred on its object, so the object goes half a height below the wanted surface.
    // With top y 0 and size.y 1 it sits at y -0.5 and the walkable face is at y 0.
    GameObject* Ground(Vec3 top = Vec3(0), Vec3 size = Vec3(20, 1, 20)) {
        auto* g = tw.Create("Ground");
        g->transform()->position(top - Vec3(0, size.y * 0.5f, 0));
        g->AddComponent<BoxCollider>()->size(size);
        return g;
    }
    // The Rigidbody is what makes this sphere move when the world steps. Pass gravity as false for
    // a ball that should not fall.
    GameObject* Ball(const std::string& name, Vec3 at, float radius = 0.5f, bool gravity = true) {
        auto* b = tw.Create(name);
        b->transform()->position(at);
        b->AddComponent<SphereCollider>()->radius(radius);
        b->AddComponent<Rigidbody>()->useGravity(gravity);
        return b;
    }
    // Without a Rigidbody the collider is static, and hits on it report a null rigidbody.
    GameObject* StaticSphere(const std::string& name, Vec3 at, float radius = 0.5f, bool trigger = false) {
        auto* s = tw.Create(name);
        s->transform()->position(at);
        auto* c = s->AddComponent<SphereCollider>();
        c->radius(radius);
        c->isTrigger(trigger);
        return s;
    }
};

} // namespace es::test
