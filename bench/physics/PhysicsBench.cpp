// Physics step through our components against raw Bullet with the same bodies (compare the two
// figures of one run: ours / raw is the cost of the component layer), and batches of queries
// against a level-sized scene.
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace es;

namespace {

constexpr float DT = 0.02f;

Vec3 Spot(int i) {
    return {(i % 10) * 1.5f - 7, 1 + (i / 100) * 1.5f, ((i / 10) % 10) * 1.5f - 7};
}

void BM_StepComponents(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    TestWorld tw(ES_RESOURCES_DIR);
    auto* g = tw.Create("Ground");
    g->transform()->position({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size({40, 1, 40});
    for (int i = 0; i < n; ++i) {
        auto* o = tw.Create("Body");
        o->transform()->position(Spot(i));
        if (i % 2)
            o->AddComponent<BoxCollider>()->size({0.8f, 0.8f, 0.8f});
        else
            o->AddComponent<SphereCollider>()->radius(0.4f);
        o->AddComponent<Rigidbody>();
    }
    auto& physics = tw.world.Service<PhysicsWorld>();
    for (int i = 0; i < 25; ++i)
        physics.Step(DT); // falling, first contacts
    for (auto _ : state)
        physics.Step(DT);
    state.counters["bodies"] = n;
}

struct RawScene {
    std::unique_ptr<btDefaultCollisionConfiguration> config =
        std::make_unique<btDefaultCollisionConfiguration>();
    std::unique_ptr<btCollisionDispatcher> dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver =
        std::make_unique<btSequentialImpulseConstraintSolver>();
    std::unique_ptr<btDiscreteDynamicsWorld> world = std::make_unique<btDiscreteDynamicsWorld>(
        dispatcher.get(), broadphase.get(), solver.get(), config.get());
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    ~RawScene() {
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
    }
};

void BM_StepRawBullet(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    RawScene s;
    s.world->setGravity(btVector3(0, -9.81f, 0));
    auto add = [&](btCollisionShape* shape, float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto b = std::make_unique<btRigidBody>(info);
        // The same settings our Rigidbody gives a default body.
        b->setSleepingThresholds(0.05f, 0.05f);
        b->setDamping(0, 1.0f - std::pow(1.0f - 0.05f * DT, 1.0f / DT));
        s.world->addRigidBody(b.get());
        s.bodies.push_back(std::move(b));
    };
    s.shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
    add(s.shapes.back().get(), 0, btVector3(0, -0.5f, 0));
    s.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)));
    btCollisionShape* box = s.shapes.back().get();
    s.shapes.push_back(std::make_unique<btSphereShape>(0.4f));
    btCollisionShape* ball = s.shapes.back().get();
    for (int i = 0; i < n; ++i) {
        Vec3 p = Spot(i);
        add(i % 2 ? box : ball, 1, btVector3(p.x, p.y, p.z));
    }
    for (int i = 0; i < 25; ++i)
        s.world->stepSimulation(DT, 0, DT);
    for (auto _ : state)
        s.world->stepSimulation(DT, 0, DT);
    state.counters["bodies"] = n;
}

// A level: a ground, 100 static boxes (steps and walls), 30 bodies.
void BuildLevel(TestWorld& tw) {
    auto* g = tw.Create("Ground");
    g->transform()->position({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size({60, 1, 200});
    for (int i = 0; i < 100; ++i) {
        auto* s = tw.Create("Step");
        s->transform()->position({(i % 5) * 8.0f - 16, (i % 7) * 0.5f + 0.5f, (i / 5) * 9.0f - 90});
        s->transform()->rotation(Q::Euler(0, i * 11.0f, 0));
        s->AddComponent<BoxCollider>()->size({3, 1, 3});
        if (i % 10 == 0) s->layer = LayerMask::NameToLayer("Decors");
    }
    for (int i = 0; i < 30; ++i) {
        auto* b = tw.Create("Body");
        b->transform()->position({(i % 6) * 6.0f - 15, 3, (i / 6) * 30.0f - 70});
        auto* c = b->AddComponent<CapsuleCollider>();
        c->center({0, 1, 0});
        b->AddComponent<Rigidbody>()->constraints(RigidbodyConstraints::FreezeRotation);
        if (i % 5 == 0) {
            auto* zone = tw.Create("Zone", b->transform());
            auto* z = zone->AddComponent<SphereCollider>();
            z->radius(3);
            z->isTrigger(true);
        }
    }
    tw.Step(50, DT);
}

void BM_OverlapSphere1000(benchmark::State& state) {
    TestWorld tw(ES_RESOURCES_DIR);
    BuildLevel(tw);
    auto& physics = tw.world.Service<PhysicsWorld>();
    Collider* buf[32];
    LayerMask mask(~(1u << LayerMask::NameToLayer("Decors")));
    int found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Vec3 c{(i % 17) * 3.0f - 24, 1.0f + (i % 3), (i % 97) * 2.0f - 95};
            found += physics.OverlapSphereNonAlloc(c, 2.5f, buf, 32, mask, QueryTriggerInteraction::Ignore);
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Raycast1000(benchmark::State& state) {
    TestWorld tw(ES_RESOURCES_DIR);
    BuildLevel(tw);
    auto& physics = tw.world.Service<PhysicsWorld>();
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Vec3 o{(i % 17) * 3.0f - 24, 6, (i % 97) * 2.0f - 95};
            Vec3 d = glm::normalize(Vec3((i % 5) - 2.0f, -3, (i % 7) - 3.0f));
            hits += physics.Raycast(o, d, hit, 50) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

BENCHMARK(BM_StepComponents)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRawBullet)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
